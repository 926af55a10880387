#!/usr/bin/env bash
# Rewrites the expected declaration files under tests/golden/dts from the
# current writer; review the result with `git diff tests/golden/dts`.
set -euo pipefail
build="${1:-build}"
cmake --build "$build" --target codegen_dts_tests
NORVA_UPDATE_GOLDEN=1 "$build/tests/codegen_dts/codegen_dts_tests" --gtest_filter='DeclarationsCorpus.MatchesGoldenFiles'
