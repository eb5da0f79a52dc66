#!/usr/bin/env bash
# Renders the first page of the example image's configuration sheet for the
# guides (data/screenshots/sheet.png): the PDF the editor exports in its
# designed language (File › Export Sheet as PDF…; zelbrix-cli info --pdf
# writes the same sheet in English), turned into a PNG by pdftoppm
# (poppler-utils). Builds what it needs; needs no display. Run after
# editor.sh (which writes the example image) and commit the PNG.
set -euo pipefail
ZELBRIX_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
source "$ZELBRIX_ROOT/scripts/setup.sh"
ensure_packages poppler-utils
tree=${ZELBRIX_SHOT_TREE:-release}
# A tree that exists already (ZELBRIX_SHOT_TREE=dev) is built as it is configured.
[ -f "$ZELBRIX_ROOT/build/$tree/CMakeCache.txt" ] ||
  cmake -S "$ZELBRIX_ROOT" -B "$ZELBRIX_ROOT/build/$tree" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$ZELBRIX_ROOT/build/$tree" -j "$(nproc)" --target zelbrix-editor-shot
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The sheet names the file, its folder and the date: a temporary folder keeps
# this checkout's path out of the picture.
cp "$ZELBRIX_ROOT/docs/examples/lobby-panel.232" "$work/lobby-panel.232"
(cd "$work" && QT_QPA_PLATFORM=offscreen "$ZELBRIX_ROOT/build/$tree/data/screenshots/zelbrix-editor-shot" \
  --sheet sheet.pdf lobby-panel.232)
pdftoppm -png -r 80 -f 1 -l 1 -singlefile "$work/sheet.pdf" "$work/sheet"
cp "$work/sheet.png" "$ZELBRIX_ROOT/data/screenshots/sheet.png"
echo "wrote data/screenshots/sheet.png"
