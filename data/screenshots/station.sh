#!/usr/bin/env bash
# Renders the production station's screenshot for the README
# (data/screenshots/station.png): sixteen slots on simulated devices, shown
# as on a 1366×768 screen. Builds what it needs; needs no display. Run by
# hand after changing the station's looks and commit the PNG (about 20 s).
set -euo pipefail
ZELBRIX_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
source "$ZELBRIX_ROOT/scripts/setup.sh"
ensure_packages
tree=${ZELBRIX_SHOT_TREE:-release}
cmake -S "$ZELBRIX_ROOT" -B "$ZELBRIX_ROOT/build/$tree" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$ZELBRIX_ROOT/build/$tree" -j "$(nproc)" --target zelbrix-station-shot
QT_QPA_PLATFORM=offscreen "$ZELBRIX_ROOT/build/$tree/data/screenshots/zelbrix-station-shot" \
  "$ZELBRIX_ROOT/data/screenshots/station.png"
echo "wrote data/screenshots/station.png"
