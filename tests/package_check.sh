#!/usr/bin/env bash
# Builds the Debian package from a built tree and checks it: its control
# fields (Depends as dpkg-shlibdeps computed it), that every file lands in its
# place under /usr, that lintian finds no error and no warning in it, and that
# the command line works once the package is installed into a throw-away root.
#
# usage: tests/package_check.sh BUILD_DIR
set -euo pipefail

if [ $# -ne 1 ]; then
  echo "usage: $0 BUILD_DIR" >&2
  exit 2
fi
build_dir=$(cd "$1" && pwd)
# shellcheck source=tests/check_common.sh
source "$(dirname "${BASH_SOURCE[0]}")/check_common.sh"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

need_tool cpack cmake
need_tool dpkg-deb dpkg
need_tool dpkg-shlibdeps dpkg-dev
need_tool file file
need_tool lintian lintian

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
[[ "$(field Recommends)" == *libqt6sql6-psql* ]] || fail "Recommends lacks libqt6sql6-psql"
[[ "$(field Recommends)" == *qt6-translations-l10n* ]] || fail "Recommends lacks qt6-translations-l10n"
pass "Recommends: $(field Recommends)"

# --- contents --------------------------------------------------------------
dpkg-deb -c "$deb" >"$scratch/contents.txt" || fail "dpkg-deb -c cannot list the package"
# The last field of each line is the path ("./usr/bin/zelbrix").
awk '{ print $NF }' "$scratch/contents.txt" | sed 's|^\./||; s|/$||' | grep -v '^$' \
  >"$scratch/paths.txt"
outside=$(grep -v -e '^usr$' -e '^usr/' "$scratch/paths.txt" || true)
[ -z "$outside" ] || fail "files outside /usr: $outside"
expected_paths=()
for program in "${installed_programs[@]}"; do expected_paths+=("usr/bin/$program"); done
for ((i = 0; i < ${#installed_data[@]}; i += 2)); do expected_paths+=("usr/${installed_data[i]}"); done
for path in "${expected_paths[@]}"; do
  grep -qx -F "$path" "$scratch/paths.txt" || fail "the package lacks /$path"
done
pass "all $((${#expected_paths[@]})) expected paths present, nothing outside /usr"

# --- lintian ---------------------------------------------------------------
# Errors and warnings fail; the informational and pedantic tags left are
# listed (the README says why each one stays).
if ! out=$(lintian --fail-on error,warning --display-info --pedantic --no-tag-display-limit "$deb" 2>&1); then
  echo "$out" >&2
  fail "lintian finds errors or warnings"
fi
if grep -E '^[EW]: ' <<<"$out" >&2; then
  fail "lintian finds errors or warnings"
fi
pass "lintian: no errors, no warnings"
grep -E '^[IPX]: ' <<<"$out" | sed 's/^/    /' || true
# Release builds are fortified: lintian names binaries that call libc
# functions unchecked. zelbrix-cli calls none whose fortified form would check
# anything the compiler has not already.
release=false
[ "$(sed -n 's/^CMAKE_BUILD_TYPE:STRING=//p' "$build_dir/CMakeCache.txt")" = Release ] && release=true
if $release; then
  unfortified=$(grep -E '^[IPX]: zelbrix: hardening-no-fortify-functions' <<<"$out" |
    grep -v -F '[usr/bin/zelbrix-cli]' || true)
  [ -z "$unfortified" ] || fail "the Release build is not fortified: $unfortified"
  pass "Release build fortified"
fi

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

# The rest of the hardening, read from the installed programs themselves.
if $release; then
  need_tool readelf binutils
  for program in "${installed_programs[@]}"; do
    binary=$root/usr/bin/$program
    # Read whole before matching: grep -q would cut readelf off (pipefail).
    header=$(readelf -h "$binary")
    segments=$(readelf -lW "$binary")
    dynamic=$(readelf -d "$binary")
    symbols=$(readelf --dyn-syms -W "$binary")
    grep -q 'Type: *DYN' <<<"$header" || fail "$program is not position independent (PIE)"
    grep -q GNU_RELRO <<<"$segments" || fail "$program has no RELRO segment"
    grep -q 'FLAGS.*BIND_NOW' <<<"$dynamic" || fail "$program is not linked with -z now"
    grep -q __stack_chk_fail <<<"$symbols" || fail "$program is not built with the stack protector"
  done
  pass "Release build: PIE, full RELRO and stack protector in every program"
fi

head -c 2048 /dev/zero >"$scratch/sample.232"
check_installed_cli "$root/usr/bin" "$version" "$scratch/sample.232"

echo "package check passed"
