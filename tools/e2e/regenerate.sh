#!/usr/bin/env bash
# Rewrites the expected output of every end-to-end program (the conformance
# suite and the real programs) with what CPython prints for it: standard
# output in <name>.out, and standard error in <name>.err when the program
# writes any. Review the change with `git diff`.
set -euo pipefail
cd "$(dirname "$0")/../../tests/e2e"
python3 --version
for folder in conformance real_programs; do
  [ -d "$folder" ] || continue
  for program in "$folder"/*.nv; do
    base="${program%.nv}"
    python3 "$program" > "$base.out" 2> "$base.err"
    [ -s "$base.err" ] || rm -f "$base.err"
  done
done
