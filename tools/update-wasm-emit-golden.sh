#!/usr/bin/env bash
# Rewrites the expected module texts under tests/golden/codegen_wasm/ from the
# current build's `nvdump wasm`; review the result with
# `git diff tests/golden/codegen_wasm`.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
cmake --build "$build" -j4 --target nvdump
python3 tests/golden/codegen_wasm/check.py "$build/nvdump" --update
