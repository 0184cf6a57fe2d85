#!/usr/bin/env bash
# Configures and builds one preset (default: relwithdebinfo, as test.sh and run.sh use) on every core.
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-relwithdebinfo}"
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$(nproc)"
