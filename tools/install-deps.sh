#!/usr/bin/env bash
# Installs what building and testing norva needs, and nothing that is
# already there. Debian packages through apt, test-only npm packages
# through npm into this checkout's node_modules.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  cmake ninja-build g++ make pkg-config python3
  python3-numpy
  libgtest-dev libgmock-dev libbenchmark-dev libfmt-dev libtomlplusplus-dev
  wabt binaryen nodejs
  chromium
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if ((${#missing[@]})); then
  echo "install-deps: installing ${missing[*]}"
  SUDO=""
  if [ "$(id -u)" != 0 ]; then SUDO=sudo; fi
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}" >/dev/null
fi

node_major=$(node --version 2>/dev/null | sed -E 's/^v([0-9]+).*/\1/' || echo 0)
if [ "${node_major:-0}" -lt 20 ]; then
  echo "install-deps: Node.js 20 or newer is needed (found: $(node --version 2>/dev/null || echo none))" >&2
  exit 1
fi

# Test-only npm packages (TypeScript for .d.ts checks, source-map for maps,
# Deno to run the Deno loader the WebAssembly bridge writes, playwright-core
# to drive the system's chromium above: it never downloads a browser).
if [ -f package.json ]; then
  if [ ! -d node_modules ] || [ package-lock.json -nt node_modules/.package-lock.json ]; then
    npm ci --no-audit --no-fund --loglevel=error
  fi
fi
