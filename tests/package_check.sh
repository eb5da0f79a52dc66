#!/usr/bin/env bash
# Builds the Debian package from a built tree and checks it: its control
# fields (Depends as dpkg-shlibdeps computed it), that every file lands in its
# place under /usr, and that the command line works once the package is
# installed into a throw-away root.
#
# usage: tests/package_check.sh BUILD_DIR
set -euo pipefail

if [ $# -ne 1 ]; then
  echo "usage: $0 BUILD_DIR" >&2
  exit 2
fi
build_dir=$(cd "$1" && pwd)
app_id=com.corvane.Zelbrix

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}
pass() {
  echo "ok: $*"
}
need_tool() {
  command -v "$1" >/dev/null 2>&1 || fail "$1 is missing (Debian package $2)"
}

need_tool cpack cmake
need_tool dpkg-deb dpkg
need_tool dpkg-shlibdeps dpkg-dev
need_tool file file

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build_dir/CMakeCache.txt")
[ -n "$version" ] || fail "no project version in $build_dir/CMakeCache.txt"

# --- build the package -----------------------------------------------------
if ! (cd "$build_dir" && cpack -G DEB -B "$scratch/out") >"$scratch/cpack.log" 2>&1; then
  cat "$scratch/cpack.log" >&2
  fail "cpack -G DEB failed"
fi
debs=("$scratch"/out/*.deb)
if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then
  fail "cpack made no single .deb: ${debs[*]}"
fi
deb=${debs[0]}
pass "cpack -G DEB made $(basename "$deb")"

# --- control fields --------------------------------------------------------
field() {
  dpkg-deb -f "$deb" "$1"
}
[ "$(field Package)" = zelbrix ] || fail "Package is '$(field Package)', not zelbrix"
[ "$(field Version)" = "$version" ] || fail "Version is '$(field Version)', not $version"
[ "$(field Section)" = electronics ] || fail "Section is '$(field Section)', not electronics"
[[ "$(field Maintainer)" =~ ^[^\<]+\ \<[^\>@]+@[^\>]+\>$ ]] ||
  fail "Maintainer '$(field Maintainer)' is not 'Name <address>'"
description=$(field Description)
summary=${description%%$'\n'*}
if [ -z "$summary" ] || [ "$summary" = "$description" ]; then
  fail "Description lacks a summary line or a long description"
fi
pass "Package zelbrix $version, Section electronics, Maintainer and Description set"

depends=$(field Depends)
# dpkg-shlibdeps names the library packages the binaries really load.
for library in libqt6serialport6 libqt6core6 libqt6widgets6; do
  [[ ", $depends," =~ ,\ ${library}[\ ,] ]] || fail "Depends lacks $library: '$depends'"
done
pass "Depends (computed): $depends"
[[ "$(field Recommends)" == *fonts-noto-cjk* ]] || fail "Recommends lacks fonts-noto-cjk"
pass "Recommends: $(field Recommends)"

# --- contents --------------------------------------------------------------
dpkg-deb -c "$deb" >"$scratch/contents.txt" || fail "dpkg-deb -c cannot list the package"
# The last field of each line is the path ("./usr/bin/zelbrix").
awk '{ print $NF }' "$scratch/contents.txt" | sed 's|^\./||; s|/$||' | grep -v '^$' \
  >"$scratch/paths.txt"
outside=$(grep -v -e '^usr$' -e '^usr/' "$scratch/paths.txt" || true)
[ -z "$outside" ] || fail "files outside /usr: $outside"
expected_paths=(
  usr/bin/zelbrix
  usr/bin/zelbrix-cli
  usr/bin/zelbrix-sim
  "usr/share/applications/$app_id.desktop"
  "usr/share/mime/packages/$app_id.xml"
  "usr/share/metainfo/$app_id.metainfo.xml"
  "usr/share/icons/hicolor/scalable/apps/$app_id.svg"
  "usr/share/icons/hicolor/48x48/apps/$app_id.png"
  "usr/share/icons/hicolor/256x256/apps/$app_id.png"
  usr/share/man/man1/zelbrix.1.gz
  usr/share/man/man1/zelbrix-cli.1.gz
)
for path in "${expected_paths[@]}"; do
  grep -qx -F "$path" "$scratch/paths.txt" || fail "the package lacks /$path"
done
pass "all $((${#expected_paths[@]})) expected paths present, nothing outside /usr"

# --- install into a throw-away root ----------------------------------------
root=$scratch/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
: >"$root/var/lib/dpkg/status"
if dpkg --root="$root" --admindir="$root/var/lib/dpkg" --force-depends --force-not-root \
  --log=/dev/null -i "$deb" >"$scratch/dpkg.log" 2>&1; then
  status=$(dpkg-query --admindir="$root/var/lib/dpkg" -W -f='${Status}' zelbrix)
  [ "$status" = "install ok installed" ] || fail "dpkg reports zelbrix as '$status'"
  pass "dpkg -i into a throw-away root: $status"
else
  cat "$scratch/dpkg.log"
  echo "note: dpkg -i into a throw-away root is not possible here; unpacking with dpkg-deb -x instead"
  rm -rf "$root"
  mkdir -p "$root"
  dpkg-deb -x "$deb" "$root" || fail "dpkg-deb -x failed"
  pass "dpkg-deb -x into a throw-away root"
fi

cli=$root/usr/bin/zelbrix-cli
out=$("$cli" --version 2>&1) || fail "installed zelbrix-cli --version exits non-zero: $out"
[[ "$out" == *"$version"* ]] || fail "installed zelbrix-cli --version says '$out', not $version"
pass "installed zelbrix-cli --version: $out"
head -c 2048 /dev/zero >"$scratch/sample.232"
out=$("$cli" info "$scratch/sample.232" 2>&1) || {
  echo "$out" >&2
  fail "installed zelbrix-cli info exits non-zero"
}
[ -n "$out" ] || fail "installed zelbrix-cli info prints nothing"
pass "installed zelbrix-cli info on a 2048-byte image"

echo "package check passed"
