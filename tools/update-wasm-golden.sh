#!/usr/bin/env bash
# Rewrites the expected outputs under tests/golden/wasm/ from the current
# build's `nvdump admission`; review the result with `git diff tests/golden/wasm`.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
cmake --build "$build" -j4 --target nvdump
python3 tests/golden/wasm/check.py "$build/nvdump" --update
