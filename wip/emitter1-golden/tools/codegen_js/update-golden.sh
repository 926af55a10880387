#!/usr/bin/env bash
# Regenerates the expected JavaScript of the emitter's golden cases
# (tests/golden/codegen_js/*.mjs) from their .nv sources, then checks every
# file with `node --check`. Review the diff before committing.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$root/build}"
cmake --build "$build" --target codegen_js_tests >/dev/null
NORVA_UPDATE_GOLDEN=1 "$build/tests/codegen_js/codegen_js_tests" --gtest_filter='Golden.*' >/dev/null
bash "$root/tests/codegen_js/node_check.sh" "$root/tests/golden/codegen_js"
git -C "$root" status --short tests/golden/codegen_js
