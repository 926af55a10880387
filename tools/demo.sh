#!/usr/bin/env bash
# Runs real examples with the freshly built norva binary: one program run
# with `norva run` (its output compared with CPython's when python3 is
# there), one clean type check and one type check that finds a fault.
set -euo pipefail
norva="$1"
cd "$(dirname "$0")/.."
echo "\$ norva --version"
"$norva" --version
echo
echo "\$ norva run examples/word_stats.nv"
out=$("$norva" run examples/word_stats.nv)
printf '%s\n' "$out"
if command -v python3 >/dev/null; then
  if [ "$out" != "$(python3 examples/word_stats.nv)" ]; then
    echo "demo: norva run printed something else than python3" >&2
    exit 1
  fi
  echo "(python3 examples/word_stats.nv prints the same)"
fi
echo
echo "\$ norva check examples/shapes.nv"
"$norva" check examples/shapes.nv
echo
echo "\$ norva check examples/type_error.nv    # reports the fault, exits 1"
if "$norva" check examples/type_error.nv; then
  echo "demo: expected a type error" >&2
  exit 1
fi
