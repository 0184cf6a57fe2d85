#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (unit, widget and end-to-end).
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
scripts/build.sh relwithdebinfo
ctest --preset relwithdebinfo -j "$(nproc)" "$@"
