# Shared by install_check.sh and package_check.sh. Sourced, not run.
# shellcheck shell=bash

app_id=com.corvane.Zelbrix

# What an install holds besides bin/: the installed path under the prefix,
# then the source file it must be a copy of (a .gz must unpack to it; a .in
# is compared with the configured values put in).
# shellcheck disable=SC2034 # used by the scripts that source this
installed_data=(
  "share/applications/$app_id.desktop" "data/$app_id.desktop"
  "share/mime/packages/$app_id.xml" "data/$app_id.mime.xml"
  "share/metainfo/$app_id.metainfo.xml" "data/$app_id.metainfo.xml"
  "share/icons/hicolor/scalable/apps/$app_id.svg" "data/icons/$app_id.svg"
  "share/icons/hicolor/48x48/apps/$app_id.png" "data/icons/$app_id-48.png"
  "share/icons/hicolor/256x256/apps/$app_id.png" "data/icons/$app_id-256.png"
  "share/man/man1/zelbrix.1.gz" "data/zelbrix.1"
  "share/man/man1/zelbrix-cli.1.gz" "data/zelbrix-cli.1"
  "share/man/man1/zelbrix-sim.1.gz" "data/zelbrix-sim.1"
  "share/doc/zelbrix/copyright" "data/copyright"
  "share/doc/zelbrix/changelog.gz" "data/changelog.in"
  "share/zelbrix/command-library.schema.json" "docs/command-library.schema.json"
)
# shellcheck disable=SC2034
installed_programs=(zelbrix zelbrix-cli zelbrix-sim)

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

# The installed command line (BIN_DIR/zelbrix-cli) answers --version with
# VERSION and decodes each IMAGE given.
check_installed_cli() {
  local cli=$1/zelbrix-cli version=$2 out image
  shift 2
  out=$("$cli" --version 2>&1) || fail "installed zelbrix-cli --version exits non-zero: $out"
  [[ "$out" == *"$version"* ]] || fail "installed zelbrix-cli --version says '$out', not $version"
  pass "installed zelbrix-cli --version: $out"
  # The shipped command library is found beside the installed programs and reads whole.
  out=$("$cli" library check 2>&1) || {
    echo "$out" >&2
    fail "installed zelbrix-cli library check exits non-zero"
  }
  [[ "$out" == *" commands: no problems" && "$out" != *" 0 commands"* ]] ||
    fail "installed zelbrix-cli library check says '$out'"
  pass "installed zelbrix-cli library check: $out"
  for image in "$@"; do
    out=$("$cli" info "$image" 2>&1) || {
      echo "$out" >&2
      fail "installed zelbrix-cli info $(basename "$image") exits non-zero"
    }
    [ -n "$out" ] || fail "installed zelbrix-cli info $(basename "$image") prints nothing"
    pass "installed zelbrix-cli info $(basename "$image")"
  done
}
