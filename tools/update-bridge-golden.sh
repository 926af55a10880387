#!/usr/bin/env bash
# Rewrites the golden texts of the WebAssembly bridge under
# tests/golden/bridge/ from the current build; review the result with
# `git diff tests/golden/bridge`.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
cmake --build "$build" -j4 --target codegen_wasm_tests
NORVA_UPDATE_GOLDEN=1 "$build/tests/codegen_wasm/codegen_wasm_tests" --gtest_filter='BridgeGolden.*'
