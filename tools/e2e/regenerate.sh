#!/usr/bin/env bash
# Rewrites the expected output of every conformance program with what
# CPython prints for it. Review the change with `git diff`.
set -euo pipefail
cd "$(dirname "$0")/../../tests/e2e/conformance"
python3 --version
for program in *.nv; do
  python3 "$program" > "${program%.nv}.out"
done
