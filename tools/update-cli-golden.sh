#!/usr/bin/env bash
# Rewrites tests/cli/golden/ from the current norva binary. Review the diff
# (git diff tests/cli/golden) before committing.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
cmake --build "$build" --target norva cli_tests
NORVA_BIN="$build/norva" NORVA_UPDATE_GOLDEN=1 "$build/tests/cli/cli_tests" --gtest_filter='Binary.VersionAndHelp'
git status --short tests/cli/golden
