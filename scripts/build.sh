#!/usr/bin/env bash
# Configures and builds one preset (default: relwithdebinfo, as test.sh and run.sh use) on every core;
# targets named after the preset are built alone (run.sh builds only the programs it starts).
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-relwithdebinfo}"
shift || true
cmake --preset "$preset" >/dev/null
if [ "$#" -gt 0 ]; then
    cmake --build --preset "$preset" -j "$(nproc)" --target "$@"
else
    cmake --build --preset "$preset" -j "$(nproc)"
fi
