# Shared set-up for scripts/run and scripts/test: install what is missing,
# then configure and build a Release build into build/.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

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
# cairo, FreeType and the DejaVu font; the paper size libpaper; CUPS queues
# libcups.
need_build_packages() {
  need_packages g++ cmake make libncurses-dev
  need_packages libpugixml-dev  # Moodle XML for export and import
  need_packages pkg-config libcairo2-dev libfreetype-dev fonts-dejavu-core libpaper-dev libcups2-dev
}

# Builds quietly; on failure the build's output is shown.
build_testbank() {
  local tests="$1" log="$ROOT/build/build.log"
  mkdir -p "$ROOT/build"
  if ! { cmake -S "$ROOT" -B "$ROOT/build" -DCMAKE_BUILD_TYPE=Release \
           -DTESTBANK_TESTS="$tests" -DTESTBANK_BENCH="$tests" &&
         cmake --build "$ROOT/build" -j"$(nproc)"; } >"$log" 2>&1; then
    cat "$log" >&2
    echo "Build failed (log: $log)" >&2
    exit 1
  fi
}
