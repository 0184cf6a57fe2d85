#!/usr/bin/env bash
# Renders the program's icon (data/icons/pl.orventa.Service.svg) to the PNG sizes the desktop's icon
# theme wants. Run after changing the SVG and commit the PNGs with it (needs rsvg-convert,
# Debian package librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")/../data/icons"
for size in 16 24 32 48 64 128 256; do
    rsvg-convert -w "$size" -h "$size" pl.orventa.Service.svg -o "pl.orventa.Service-$size.png"
done
