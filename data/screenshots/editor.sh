#!/usr/bin/env bash
# Renders the editor's pictures for the guides in its designed language
# (data/screenshots/editor.png: K1's command filled in; editor-verify-failed.png:
# a failed verification with the differing cells marked), the first again in
# English (editor-english.png), and writes the example image the README's
# quick start opens (docs/examples/lobby-panel.232, with its text form
# lobby-panel.json). Builds what it needs; needs no display. Run by hand
# after changing the editor's looks and commit what changed.
set -euo pipefail
ZELBRIX_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
source "$ZELBRIX_ROOT/scripts/setup.sh"
ensure_packages
tree=${ZELBRIX_SHOT_TREE:-release}
# A tree that exists already (ZELBRIX_SHOT_TREE=dev) is built as it is configured.
[ -f "$ZELBRIX_ROOT/build/$tree/CMakeCache.txt" ] ||
  cmake -S "$ZELBRIX_ROOT" -B "$ZELBRIX_ROOT/build/$tree" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$ZELBRIX_ROOT/build/$tree" -j "$(nproc)" --target zelbrix-editor-shot zelbrix-cli
shots="$ZELBRIX_ROOT/data/screenshots"
examples="$ZELBRIX_ROOT/docs/examples"
mkdir -p "$examples"
QT_QPA_PLATFORM=offscreen "$ZELBRIX_ROOT/build/$tree/data/screenshots/zelbrix-editor-shot" \
  "$shots/editor.png" "$shots/editor-verify-failed.png" "$shots/editor-english.png" "$examples/lobby-panel.232"
# The keys' commands are found in the starter library; its file is named
# from the repository's top, not from this checkout's place on disk.
"$ZELBRIX_ROOT/build/$tree/src/zelbrix-cli" info "$examples/lobby-panel.232" --json |
  sed "s|\"$ZELBRIX_ROOT/|\"|" >"$examples/lobby-panel.json"
echo "wrote data/screenshots/editor.png, editor-verify-failed.png and editor-english.png, docs/examples/lobby-panel.232 and .json"
