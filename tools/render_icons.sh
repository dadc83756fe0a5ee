#!/bin/sh
# Renders the app icon SVG to the PNG sizes that desktops and stores ask for.
# Needs rsvg-convert (Debian package librsvg2-bin).
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
src="$here/assets/icon/contrail.svg"
for size in 16 32 48 64 128 192 256 512; do
  rsvg-convert --width "$size" --height "$size" \
    --output "$here/assets/icon/contrail-$size.png" "$src"
  echo "assets/icon/contrail-$size.png"
done
