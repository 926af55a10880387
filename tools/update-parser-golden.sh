#!/usr/bin/env bash
# Rewrites the expected outputs under tests/golden/parser/ from the current
# build's `nvdump ast`; review the result with `git diff tests/golden/parser`.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
cmake --build "$build" -j4 --target nvdump
python3 tests/golden/parser/check.py "$build/nvdump" --update
