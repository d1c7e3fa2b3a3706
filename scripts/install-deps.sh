#!/usr/bin/env bash
# Installs every Debian package that building and testing KESTRAVON needs.
# Usage: scripts/install-deps.sh [--windows]   (--windows adds MinGW-w64 and Wine)
set -euo pipefail
export DEBIAN_FRONTEND=noninteractive
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"

pkgs=(cmake g++ clang make freeglut3-dev libglew-dev libgl1-mesa-dri libx11-dev libxtst-dev console-data
      xvfb xauth xdotool x11-utils imagemagick openbox wmctrl libgtest-dev libgmock-dev
      libbenchmark-dev clang-format procps python3)
if [ "${1:-}" = "--windows" ]; then
  pkgs+=(mingw-w64 g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix wine64 dpkg-dev)
fi

missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
