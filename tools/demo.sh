#!/usr/bin/env bash
# Runs real examples with the freshly built norva binary. `norva run` is not
# built yet, so the demo type-checks: one clean program, one with a fault.
set -euo pipefail
norva="$1"
cd "$(dirname "$0")/.."
echo "\$ norva --version"
"$norva" --version
echo
echo "\$ norva check examples/shapes.nv"
"$norva" check examples/shapes.nv
echo
echo "\$ norva check examples/type_error.nv    # reports the fault, exits 1"
if "$norva" check examples/type_error.nv; then
  echo "demo: expected a type error" >&2
  exit 1
fi
