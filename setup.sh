#!/usr/bin/env bash
# Set-up for a Debian 12 machine.
#   ./setup.sh run    install what is missing, build, and start the application
#   ./setup.sh test   install what is missing, build with sanitizers, and run every test
set -euo pipefail
cd "$(dirname "$0")"

packages=(
  g++ cmake ninja-build pkg-config git
  qt6-base-dev libgl-dev libsqlite3-dev libzip-dev libpugixml-dev
  libgtest-dev libgmock-dev libbenchmark-dev libxlsxwriter-dev libglpk-dev
  fonts-liberation2 fonts-noto-cjk fonts-arphic-ukai qt6-translations-l10n
  poppler-utils libreoffice-writer-nogui libreoffice-calc-nogui libreoffice-base-drivers
  xvfb xauth
)

install_missing() {
  local missing=()
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  if ((${#missing[@]})); then
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    "${sudo[@]}" apt-get update
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
  fi
}

jobs=$(nproc)
case "${1:-}" in
  run)
    install_missing
    cmake --preset release -DFM_BUILD_TESTS=OFF -DFM_BUILD_BENCH=OFF
    cmake --build --preset release -j "$jobs"
    shift
    exec ./build/release/app/feedmill "$@"
    ;;
  test)
    install_missing
    cmake --preset asan
    cmake --build --preset asan -j "$jobs"
    ctest --preset asan -j "$jobs"
    ;;
  *)
    echo "usage: $0 run|test" >&2
    exit 2
    ;;
esac
