#!/usr/bin/env bash
# Installs the Debian packages that KESTRAVON needs.
# Usage: scripts/install-deps.sh [--tests] [--windows]
#   (none)     building and running the Linux program: compiler, CMake, freeglut, GLEW,
#              Mesa, Xlib and the console font the text screen is drawn with
#   --tests    also the tests: GoogleTest, Xvfb, openbox, xdotool, ImageMagick, Python,
#              clang-format and the benchmark library
#   --windows  also the Windows build and its tests: MinGW-w64, Wine and the tools to
#              fetch Debian's freeglut and GLEW sources
set -euo pipefail
export DEBIAN_FRONTEND=noninteractive
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"

pkgs=(cmake g++ make freeglut3-dev libglew-dev libgl1-mesa-dri libx11-dev console-data)
for option in "$@"; do
  case "$option" in
    --tests)
      pkgs+=(libxtst-dev xvfb xauth xdotool x11-utils imagemagick openbox wmctrl
             libgtest-dev libgmock-dev libbenchmark-dev clang-format procps python3) ;;
    --windows)
      pkgs+=(mingw-w64 g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix wine64 dpkg-dev) ;;
    *)
      echo "usage: $0 [--tests] [--windows]" >&2
      exit 2 ;;
  esac
done

missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
