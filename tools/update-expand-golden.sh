#!/usr/bin/env bash
# Rewrites the expected .nv texts under tests/golden/expand/ from the
# current build; review the result with `git diff tests/golden/expand`.
# every_shorthand.nv was written by hand from the shorthand tables: a change
# to it is a change to a table and needs a reason.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
cmake --build "$build" -j3 --target expand_tests
NORVA_UPDATE_GOLDEN=1 "$build/tests/expand/expand_tests" --gtest_filter='ExpandGolden.*'
