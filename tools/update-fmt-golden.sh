#!/usr/bin/env bash
# Rewrites the expected texts under tests/golden/fmt/ with the current
# build's `norva fmt`; review the result with `git diff tests/golden/fmt`.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
cmake --build "$build" -j2 --target norva nvdump
python3 tests/golden/fmt/check.py "$build/norva" "$build/nvdump" --update
