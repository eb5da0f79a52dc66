#!/usr/bin/env bash
# Regenerates the PNG icons from the SVG. Run by hand after changing the SVG
# and commit the results: the build does not need rsvg-convert
# (Debian package librsvg2-bin).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
for size in 48 256; do
  rsvg-convert --width "$size" --height "$size" --format png \
    --output "com.corvane.Zelbrix-$size.png" com.corvane.Zelbrix.svg
done
