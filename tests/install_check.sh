#!/usr/bin/env bash
# Installs a built tree into a scratch prefix and checks what a desktop makes
# of it: every file in its place, the launcher and AppStream data valid, .232
# and .IR files recognised as images, and the installed command line working.
#
# usage: tests/install_check.sh BUILD_DIR SOURCE_DIR
set -euo pipefail

if [ $# -ne 2 ]; then
  echo "usage: $0 BUILD_DIR SOURCE_DIR" >&2
  exit 2
fi
build_dir=$(cd "$1" && pwd)
source_dir=$(cd "$2" && pwd)
# shellcheck source=tests/check_common.sh
source "$(dirname "${BASH_SOURCE[0]}")/check_common.sh"
image_type=application/x-zelbrix-image

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
root=$scratch/root
prefix=$root/usr
files=$scratch/files
mkdir -p "$files" "$scratch/data-home"

need_tool desktop-file-validate desktop-file-utils
need_tool appstreamcli appstream
need_tool update-mime-database shared-mime-info
need_tool xdg-mime xdg-utils
# Without it xdg-mime falls back to file(1), which knows no glob of ours.
need_tool mimetype libfile-mimeinfo-perl

# --- install -------------------------------------------------------------
# Every file is in the default component; installing it by name writes its
# own manifest (install_manifest_Unspecified.txt), so that the package check
# can install the same tree at the same time.
if ! cmake --install "$build_dir" --prefix "$prefix" --component Unspecified >"$scratch/install.log" 2>&1; then
  cat "$scratch/install.log" >&2
  fail "cmake --install $build_dir failed"
fi
pass "cmake --install into a scratch prefix"

for program in "${installed_programs[@]}"; do
  [ -x "$prefix/bin/$program" ] || fail "bin/$program is missing or not executable"
done
pass "bin/zelbrix, bin/zelbrix-cli, bin/zelbrix-sim installed"

maintainer=$(sed -n 's/^ZELBRIX_MAINTAINER:STRING=//p' "$build_dir/CMakeCache.txt")
[ -n "$maintainer" ] || fail "no ZELBRIX_MAINTAINER in $build_dir/CMakeCache.txt"
for ((i = 0; i < ${#installed_data[@]}; i += 2)); do
  installed=${installed_data[i]}
  source=${installed_data[i + 1]}
  [ -f "$prefix/$installed" ] || fail "$installed is missing"
  expected=$source_dir/$source
  if [[ "$source" == *.in ]]; then
    expected=$scratch/expected
    sed "s|@ZELBRIX_MAINTAINER@|$maintainer|g" "$source_dir/$source" >"$expected"
  fi
  if [[ "$installed" == *.gz ]]; then
    gzip -dc "$prefix/$installed" | cmp -s - "$expected" ||
      fail "$installed does not unpack to $source"
  else
    cmp -s "$prefix/$installed" "$expected" || fail "$installed differs from $source"
  fi
done
pass "desktop entry, MIME package, metainfo, icons, man pages, copyright and changelog installed"
for library_file in "$source_dir"/data/library/*.json; do
  installed=share/zelbrix/library/$(basename "$library_file")
  cmp -s "$prefix/$installed" "$library_file" || fail "$installed is missing or differs from data/library"
done
pass "the shipped command library installed"

# --- validators ----------------------------------------------------------
desktop_entry=$prefix/share/applications/$app_id.desktop
if ! out=$(desktop-file-validate "$desktop_entry" 2>&1); then
  echo "$out" >&2
  fail "desktop-file-validate rejects the desktop entry"
fi
# It exits 0 on warnings; those count too.
if grep -Eq 'error:|warning:' <<<"$out"; then
  echo "$out" >&2
  fail "desktop-file-validate complains about the desktop entry"
fi
pass "desktop-file-validate $app_id.desktop"

metainfo=$prefix/share/metainfo/$app_id.metainfo.xml
if ! out=$(appstreamcli validate --no-net "$metainfo" 2>&1); then
  echo "$out" >&2
  fail "appstreamcli validate rejects the metainfo"
fi
pass "appstreamcli validate $app_id.metainfo.xml"
# The tree check also sees that the launchable names an installed entry.
if ! out=$(appstreamcli validate-tree --no-net "$root" 2>&1); then
  echo "$out" >&2
  fail "appstreamcli validate-tree rejects the installed tree"
fi
pass "appstreamcli validate-tree on the installed tree"

# --- file type -----------------------------------------------------------
if ! out=$(update-mime-database "$prefix/share/mime" 2>&1); then
  echo "$out" >&2
  fail "update-mime-database rejects the MIME package"
fi
pass "update-mime-database"

head -c 2048 /dev/zero >"$files/sample.232"
cp "$files/sample.232" "$files/sample.IR"
cp "$files/sample.232" "$files/sample.ir"
# Arbitrary bytes, as a real image holds; a fixed seed keeps the run repeatable.
RANDOM=2048
for ((i = 0; i < 2048; i++)); do
  printf '%b' "\\x$(printf %02x $((RANDOM % 256)))"
done >"$files/noise.232"
[ "$(stat -c %s "$files/noise.232")" -eq 2048 ] || fail "could not make a 2048-byte sample"
echo 'plain text, not an image' >"$files/other.txt"

# The generic lookup only: no desktop session, no user database.
filetype() {
  env -u XDG_CURRENT_DESKTOP -u DESKTOP_SESSION -u KDE_FULL_SESSION \
    -u GNOME_DESKTOP_SESSION_ID -u MATE_DESKTOP_SESSION_ID -u LXQT_SESSION_CONFIG \
    -u DESKTOP -u DISPLAY -u WAYLAND_DISPLAY -u DBUS_SESSION_BUS_ADDRESS \
    XDG_DATA_DIRS="$prefix/share:/usr/share" XDG_DATA_HOME="$scratch/data-home" \
    xdg-mime query filetype "$1"
}
for name in sample.232 sample.IR sample.ir noise.232; do
  type=$(filetype "$files/$name") || fail "xdg-mime query filetype $name failed"
  [ "$type" = "$image_type" ] || fail "$name is reported as '$type', not $image_type"
  pass "xdg-mime: $name is $image_type"
done
type=$(filetype "$files/other.txt") || fail "xdg-mime query filetype other.txt failed"
[ "$type" != "$image_type" ] || fail "other.txt is reported as $image_type"
pass "xdg-mime: other.txt is $type, not ours"

# --- the installed command line --------------------------------------------
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build_dir/CMakeCache.txt")
check_installed_cli "$prefix/bin" "$version" "$files/sample.232" "$files/noise.232"

# The installed editor answers --version without a display, as from a shell.
out=$(env -u QT_QPA_PLATFORM -u DISPLAY -u WAYLAND_DISPLAY "$prefix/bin/zelbrix" --version 2>&1) ||
  fail "zelbrix --version exits non-zero: $out"
[[ "$out" == "zelbrix "* ]] || fail "zelbrix --version prints '$out'"
pass "zelbrix --version: $out"

echo "install check passed"
