#!/usr/bin/env bash
# `node --check` on every generated module of a folder: the emitter promises
# well-formed JavaScript even where it records a compile error.
set -uo pipefail
dir="$1"
status=0
count=0
for f in "$dir"/*.mjs; do
  [ -e "$f" ] || continue
  count=$((count + 1))
  if ! out=$(node --check "$f" 2>&1); then
    echo "node --check failed: $f" >&2
    echo "$out" >&2
    status=1
  fi
done
if [ "$count" -eq 0 ]; then
  echo "no .mjs files in $dir" >&2
  exit 1
fi
exit $status
