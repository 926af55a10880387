#!/usr/bin/env bash
# Rewrites the golden files of the given test labels from the current build
# (every label when none is given), then runs the same tests again as they
# run in CI and lists the files that changed; review them with git diff.
#
#   tools/update-golden.sh codegen_js codegen_js_statements
#
# The tests do the rewriting themselves when NORVA_UPDATE_GOLDEN=1 is set;
# this only builds first and checks afterwards. A golden file that no test
# reads any more fails the `golden` label: delete it with git rm.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${NORVA_BUILD_DIR:-build}
cmake --build "$build" -j 4
labels=()
if [ $# -gt 0 ]; then
  joined=$(IFS='|'; echo "$*")
  labels=(-L "^(${joined})\$")
fi
# Tests that read what another test rewrites may fail in this first run;
# the second run is the verdict.
NORVA_UPDATE_GOLDEN=1 ctest --test-dir "$build" -j 4 "${labels[@]}" >/dev/null || true
ctest --test-dir "$build" -j 4 --output-on-failure "${labels[@]}"
ctest --test-dir "$build" --output-on-failure -L '^golden$'
git status --short -- tests
