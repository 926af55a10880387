#!/usr/bin/env bash
# Rewrites the expected texts under tests/golden/codegen_js/statements/ from
# the current build; review the result with
# `git diff tests/golden/codegen_js/statements`.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
cmake --build "$build" -j4 --target codegen_js_statements_tests
NORVA_UPDATE_GOLDEN=1 "$build/tests/codegen_js_statements/codegen_js_statements_tests" --gtest_filter='StatementGolden.LoweringMatchesExpectedText'
