#!/usr/bin/env bash
# Rewrites the expected canonical texts (tests/golden/canonical/*.out) from
# the current build; review the result with `git diff tests/golden/canonical`.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
cmake --build "$build" -j2 --target expand_tests
NORVA_UPDATE_GOLDEN=1 "$build/tests/expand/expand_tests" --gtest_filter='CanonicalGolden.*'
