#!/usr/bin/env bash
# Rewrites the expected texts under tests/golden/check/ and
# tests/golden/diagnostics/ from the current
# build; review the result with `git diff tests/golden`.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
cmake --build "$build" -j4 --target check_tests
NORVA_UPDATE_GOLDEN=1 "$build/tests/check/check_tests" --gtest_filter='*Golden*'
cmake --build "$build" -j4 --target diagnostics_tests
NORVA_UPDATE_GOLDEN=1 "$build/tests/diagnostics/diagnostics_tests" --gtest_filter='*Golden*'
