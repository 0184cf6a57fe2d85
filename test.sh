#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (unit, widget and end-to-end).
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
scripts/build.sh relwithdebinfo
# Two tests per core: the end-to-end tests spend most of their time waiting on a pseudo-terminal.
ctest --preset relwithdebinfo -j "$((2 * $(nproc)))" "$@"
