# shellcheck shell=bash
# Shared by scripts/run and scripts/test: installs the Debian packages the
# project needs when they are missing. Sourced, not run.

# qt6-tools-dev gives CMake its LinguistTools, qt6-l10n-tools their lupdate
# and lrelease (the window's translations are compiled at build time);
# qt6-translations-l10n is Qt's own, for its dialogs in the designed language.
# qt6-base-dev brings Qt SQL; libqt6sql6-psql is its PostgreSQL driver, a
# plugin loaded when the plant's database is used; libpq-dev lets the
# shipper break off a statement under way.
ZELBRIX_PACKAGES=(cmake make g++ qt6-base-dev qt6-serialport-dev qt6-tools-dev qt6-l10n-tools qt6-translations-l10n fonts-noto-cjk
                  libqt6sql6-psql libpq-dev)
# What the install and package checks use besides the build: the desktop
# validators, the MIME database and its lookup, dpkg-shlibdeps and lintian;
# pdftotext and its siblings read the printable sheet back; postgresql is the
# server the database tests and benchmarks start in a temporary folder;
# ccache keeps a second run's builds short, mold links the tests' forty-odd
# programs in a fraction of ld's time.
# shellcheck disable=SC2034 # used by scripts/test
ZELBRIX_TEST_PACKAGES=(desktop-file-utils appstream shared-mime-info xdg-utils libfile-mimeinfo-perl dpkg-dev file lintian poppler-utils
                       postgresql ccache mold)
# The sanitizer build (scripts/test's second round, and scripts/fuzz): clang
# with its libFuzzer and sanitizer runtimes, and llvm-symbolizer for readable
# stack traces.
# shellcheck disable=SC2034 # used by scripts/test and scripts/fuzz
ZELBRIX_FUZZ_PACKAGES=(clang-14 libclang-rt-14-dev llvm-14)

# The sanitizer tree, build/sanitize: clang under ASan and UBSan, everything
# instrumented for libFuzzer's coverage, with Q_ASSERT on. scripts/test runs
# every test in it; scripts/fuzz links the fuzz targets in the same tree.
# Unoptimised and with line tables only: it compiles in half the time of -O1
# with full debug information, the tests take a few seconds longer, and a
# sanitizer's report still names every file and line.
# shellcheck disable=SC2034 # used by scripts/test and scripts/fuzz
ZELBRIX_SANITIZE_OPTIONS=(-DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-gline-tables-only -O0"
                          -DCMAKE_CXX_COMPILER=clang++-14 -DZELBRIX_FUZZ=ON -DZELBRIX_BENCHMARKS=OFF)

# Where ccache keeps what it compiled: inside build/, so that removing build/
# removes it, and sharing it between trees of this checkout.
use_ccache() {
  export CCACHE_DIR=${CCACHE_DIR:-$ZELBRIX_ROOT/build/ccache}
  export CCACHE_BASEDIR=$ZELBRIX_ROOT CCACHE_NOHASHDIR=1
  # Precompiled headers: their time stamps and predefined macros do not
  # decide what a file compiles to.
  export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
  export CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-4G}
}

ensure_packages() {
  local missing=()
  local pkg
  for pkg in "${ZELBRIX_PACKAGES[@]}" "$@"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$pkg")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0

  echo "Installing missing packages: ${missing[*]}"
  local as_root=()
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1; then
      as_root=(sudo)
    else
      echo "error: these packages are missing and this user cannot install them (no sudo): ${missing[*]}" >&2
      exit 1
    fi
  fi
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# build_tree NAME CMAKE_OPTIONS... [--target TARGET...]: builds into
# build/NAME with the given CMake options (everything, or the targets).
build_tree() {
  local name=$1 options=() targets=()
  shift
  while [ $# -gt 0 ]; do
    if [ "$1" = --target ]; then
      shift
      targets=(--target "$@")
      break
    fi
    options+=("$1")
    shift
  done
  # ccache, where installed, keeps rebuilds of a tree (and of a second tree
  # with the same flags) short.
  local launcher=()
  if command -v ccache >/dev/null; then
    use_ccache
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  fi
  cmake -S "$ZELBRIX_ROOT" -B "$ZELBRIX_ROOT/build/$name" "${launcher[@]}" "${options[@]}" >/dev/null
  cmake --build "$ZELBRIX_ROOT/build/$name" -j "$(nproc)" "${targets[@]}"
}
