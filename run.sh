#!/usr/bin/env bash
# Installs what is missing, builds, and starts ORVENTA Service on the built-in simulated controller.
# Without a display it says so and runs the terminal monitor instead.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
# Only the programs started here: the test suite is ./test.sh's.
scripts/build.sh relwithdebinfo orventa orventa-cli
bin=build/relwithdebinfo/apps
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -x "$bin/orventa/orventa" ]; then
    exec "$bin/orventa/orventa" --simulate --autodetect yes "$@"
fi
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    echo "No display found: starting the terminal monitor on the simulated controller (quit with q)."
else
    echo "The desktop program is not built: starting the terminal monitor (quit with q)."
fi
exec "$bin/orventa-cli/orventa-cli" --simulate monitor "$@"
