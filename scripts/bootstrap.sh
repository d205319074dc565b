#!/usr/bin/env bash
# Installs the Debian packages the project needs (only those missing) and builds into build/:
# the named targets only, or everything (tests and benchmarks too) when none is named.
#   scripts/bootstrap.sh [target ...]
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(
  cmake g++ pkg-config make
  qt6-base-dev qt6-base-dev-tools qt6-serialport-dev qt6-svg-dev adwaita-icon-theme fonts-wqy-microhei
  libxcb1-dev libxcb-xinput-dev libxlsxwriter-dev libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xdotool openbox poppler-utils unzip shared-mime-info desktop-file-utils locales
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

BUILD_TYPE="${HALVEX_BUILD_TYPE:-RelWithDebInfo}"
cmake -S . -B build -DCMAKE_BUILD_TYPE="$BUILD_TYPE" >/dev/null
targets=()
for t in "$@"; do targets+=(--target "$t"); done
cmake --build build -j"$(nproc)" "${targets[@]}"
