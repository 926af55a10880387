#!/usr/bin/env bash
# Runs a real example with the freshly built norva binary.
set -euo pipefail
norva="$1"
echo "\$ norva --version"
"$norva" --version
echo "\$ norva --help"
"$norva" --help
