#!/usr/bin/env bash
# Rewrites the expected texts under tests/golden/codegen_js/core/ (expression,
# call, simple-statement and module lowering) from the current build; review
# the result with `git diff tests/golden/codegen_js/core`.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
cmake --build "$build" -j3 --target codegen_js_tests
NORVA_UPDATE_GOLDEN=1 "$build/tests/codegen_js/codegen_js_tests" --gtest_filter='EmitterGolden.LoweringMatchesExpectedText'
"$build/tests/codegen_js/codegen_js_tests" --gtest_filter='EmitterGolden.*'
