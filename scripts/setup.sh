#!/usr/bin/env bash
# Installs every Debian package the build, the game and the tests need. Safe to run again:
# it only calls apt-get when something is missing, and only as root.
set -euo pipefail

packages=(
  cmake g++ make pkg-config clang-format clang-tidy
  clang libclang-rt-14-dev
  libbullet-dev
  libsdl2-dev libsdl2-mixer-dev
  libx11-dev  # the window asks the X server whether a window manager runs (fullscreen)
  libepoxy-dev libglm-dev libimgui-dev libfreetype-dev
  libsqlite3-dev nlohmann-json3-dev zlib1g-dev
  fonts-dejavu-core
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth libgl1-mesa-dri xdotool
  dpkg-dev file  # cpack -G DEB: dpkg-shlibdeps finds the package's dependencies
  appstream desktop-file-utils  # the install test validates the metadata and the desktop entry
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  echo "setup: these Debian packages are missing: ${missing[*]}" >&2
  echo "setup: install them as root (sudo apt-get install ${missing[*]}) or run this script as root" >&2
  exit 1
fi

export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
