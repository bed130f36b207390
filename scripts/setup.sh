#!/usr/bin/env bash
# Installs the Debian packages the reader needs (when missing), then
# configures and builds one build tree: setup.sh BUILD_DIR [cmake options...]
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  cmake g++ make pkg-config
  qt6-base-dev libgl-dev libfontconfig-dev libxcb1-dev qt6-translations-l10n
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  clang libclang-rt-14-dev
  culmus fonts-sil-ezra fonts-dejavu-core
  xvfb xauth xdotool xclip openbox x11-utils x11-xkb-utils python3 desktop-file-utils
  qt6-wayland sway wtype grim wl-clipboard
  at-spi2-core dbus python3-gi gir1.2-atspi-2.0 orca speech-dispatcher
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""; [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi

build_dir=$1; shift
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
cmake --build "$build_dir" -j "$(nproc)"
