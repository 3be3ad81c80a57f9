# Shared set-up for scripts/run and scripts/test: install what is missing,
# then configure and build a Release build into build/.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
JOBS="${TESTBANK_JOBS:-$(nproc)}"  # parallel build and test jobs

# need_packages PKG... : installs the Debian packages that are not installed.
need_packages() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -eq 0 ] && command -v apt-get >/dev/null; then
    echo "Installing: ${missing[*]}" >&2
    DEBIAN_FRONTEND=noninteractive apt-get update -qq >&2
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >&2
  else
    echo "Missing packages. Install them with:" >&2
    echo "  sudo apt-get install ${missing[*]}" >&2
    exit 1
  fi
}

# The Debian packages the program itself needs to build (scripts/run,
# scripts/package; scripts/test adds what the tests need). PDF pages use
# zlib and the DejaVu font, which HarfBuzz's font subsetter cuts at build
# time; the paper size libpaper; CUPS queues libcups.
need_build_packages() {
  need_packages g++ cmake make libncurses-dev
  need_packages libpugixml-dev  # Moodle XML for export and import
  need_packages libcli11-dev  # the command line of the program and its commands
  # Import: question HTML (gumbo), NFC (utf8proc), character names (libunistring).
  need_packages libgumbo-dev libutf8proc-dev libunistring-dev
  need_packages pkg-config libharfbuzz-dev zlib1g-dev fonts-dejavu-core libpaper-dev libcups2-dev
  need_packages libcsv-dev      # the CSV files of grade
  need_packages libcairo2-dev libfreetype-dev  # the grade report, drawn in the printed font
}

# build_tree DIR CMAKE_ARGS... : configures and builds DIR quietly; on
# failure the build's output is shown. With BUILD_PROGRESS=1 the build's
# output is shown as it goes (on stderr), and kept in the log too.
build_tree() {
  local dir="$1"; shift
  local log="$dir/build.log"
  mkdir -p "$dir"
  local shown=/dev/null
  [ "${BUILD_PROGRESS:-0}" = 1 ] && shown=/dev/stderr
  if ! { cmake -S "$ROOT" -B "$dir" "$@" &&
         cmake --build "$dir" -j"$JOBS"; } 2>&1 | tee "$log" >"$shown"; then
    cat "$log" >&2
    echo "Build failed (log: $log)" >&2
    exit 1
  fi
}

# The Release build into build/, with or without the tests and benchmarks.
build_testbank() {
  local tests="$1"
  build_tree "$ROOT/build" -DCMAKE_BUILD_TYPE=Release \
    -DTESTBANK_TESTS="$tests" -DTESTBANK_BENCH="$tests"
}

# Flags of the sanitized builds: AddressSanitizer and UndefinedBehaviorSanitizer,
# stopping at the first report.
SANITIZE_FLAGS="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
export ASAN_OPTIONS="${ASAN_OPTIONS:-halt_on_error=1:detect_leaks=1:abort_on_error=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}"

# The clang++ that builds the fuzz targets (libFuzzer comes with clang).
clang_cxx() {
  command -v clang++ || command -v clang++-14 || { echo "clang++ not found" >&2; exit 1; }
}
