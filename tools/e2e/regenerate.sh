#!/usr/bin/env bash
# Rewrites the expected output of every end-to-end program (the conformance
# suite and the real programs) with what CPython prints for it: standard
# output in <name>.out, and standard error in <name>.err when the program
# writes any, and the exit status in <name>.status when it is not 0 (a
# program ending in sys.exit). Review the change with `git diff`.
set -euo pipefail
cd "$(dirname "$0")/../../tests/e2e"
python3 --version
for folder in conformance real_programs; do
  [ -d "$folder" ] || continue
  for program in "$folder"/*.nv; do
    base="${program%.nv}"
    status=0
    python3 "$program" > "$base.out" 2> "$base.err" || status=$?
    [ -s "$base.err" ] || rm -f "$base.err"
    if [ "$status" -ne 0 ]; then echo "$status" > "$base.status"; else rm -f "$base.status"; fi
  done
done
