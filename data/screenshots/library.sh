#!/usr/bin/env bash
# Renders the command library's picture for its guide
# (data/screenshots/library.png: the three steps, numbered, in English, over
# the shipped library). Builds what it needs; needs no display. Run by hand
# after changing the window's looks or the NEC file and commit the PNG.
set -euo pipefail
ZELBRIX_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
source "$ZELBRIX_ROOT/scripts/setup.sh"
ensure_packages
tree=${ZELBRIX_SHOT_TREE:-release}
# A tree that exists already (ZELBRIX_SHOT_TREE=dev) is built as it is configured.
[ -f "$ZELBRIX_ROOT/build/$tree/CMakeCache.txt" ] ||
  cmake -S "$ZELBRIX_ROOT" -B "$ZELBRIX_ROOT/build/$tree" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$ZELBRIX_ROOT/build/$tree" -j "$(nproc)" --target zelbrix-library-shot
QT_QPA_PLATFORM=offscreen "$ZELBRIX_ROOT/build/$tree/data/screenshots/zelbrix-library-shot" \
  "$ZELBRIX_ROOT/data/screenshots/library.png"
echo "wrote data/screenshots/library.png"
