#!/usr/bin/env bash
# Builds the Windows executable build-windows/KESTRAVON.EXE on Linux with MinGW-w64,
# and for the Wine tests the test build KESTRAVON-ERRORTEST.EXE beside it and their
# small console programs in build-windows/tests/e2e/wine/ (leave both out with
# KESTRAVON_TEST_PROGRAMS=OFF).
#
# freeglut and GLEW are built once as static libraries for x86_64-w64-mingw32 from
# Debian's source packages and kept in a cache folder, so that a rebuild only
# compiles the program. Nothing of theirs goes into the repository.
#
# Usage: scripts/build-windows.sh
# Environment:
#   KESTRAVON_DEPS_CACHE  cache folder of the sources and built libraries
#                         (default: ~/.cache/kestravon/windows)
#   KESTRAVON_BUILD_DIR   build folder (default: build-windows in the source tree)
#   KESTRAVON_NO_INSTALL  set to 1 to skip installing missing Debian packages
#   KESTRAVON_TEST_PROGRAMS  OFF to build KESTRAVON.EXE alone (default ON)
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${KESTRAVON_BUILD_DIR:-$root/build-windows}"
cache="${KESTRAVON_DEPS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/kestravon/windows}"
toolchain="$root/cmake/mingw-w64-x86_64.cmake"
triple=x86_64-w64-mingw32
prefix="$cache/$triple"
jobs="$(nproc 2>/dev/null || echo 2)"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"

log() { printf '[build-windows] %s\n' "$*" >&2; }

if [ "${KESTRAVON_NO_INSTALL:-0}" != 1 ]; then
  "$root/scripts/install-deps.sh" --windows
fi

# The deb-src twin of Debian's own package sources, in a file of our own.
ensure_source_entries() {
  if apt-get source --print-uris freeglut >/dev/null 2>&1; then return; fi
  local list=/etc/apt/sources.list.d/debian.sources
  local ours=/etc/apt/sources.list.d/kestravon-deb-src.sources
  [ -f "$list" ] || { echo "no $list to mirror for the source packages" >&2; exit 1; }
  log "adding deb-src entries in $ours"
  sed -e 's/^Types:.*$/Types: deb-src/' "$list" | $sudo tee "$ours" >/dev/null
  $sudo apt-get update -qq
}

# Fetches the source package (once) and unpacks its .orig tarball; prints the folder.
unpack_orig() {
  local package="$1"
  local src="$cache/src"
  mkdir -p "$src"
  if ! compgen -G "$src/${package}_*.orig.tar.*" >/dev/null; then
    ensure_source_entries
    log "downloading the source package $package"
    (cd "$src" && apt-get source --download-only -qq "$package" >&2)
  fi
  local tarball
  tarball="$(ls "$src/${package}"_*.orig.tar.* | head -n1)"
  local work="$cache/work/$package"
  rm -rf "$work"
  mkdir -p "$work"
  tar -xf "$tarball" -C "$work" --strip-components=1
  echo "$work"
}

build_freeglut() {
  local work
  work="$(unpack_orig freeglut)"
  log "building freeglut (static)"
  cmake -S "$work" -B "$work/build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DFREEGLUT_BUILD_SHARED_LIBS=OFF -DFREEGLUT_BUILD_STATIC_LIBS=ON \
    -DFREEGLUT_BUILD_DEMOS=OFF -DFREEGLUT_REPLACE_GLUT=OFF -DCMAKE_C_FLAGS=-w >/dev/null
  cmake --build "$work/build" -j "$jobs" >/dev/null
  cmake --install "$work/build" >/dev/null
}

build_glew() {
  local work
  work="$(unpack_orig glew)"
  log "building GLEW (static)"
  mkdir -p "$prefix/lib" "$prefix/include/GL"
  "$triple-gcc-posix" -O2 -DGLEW_STATIC -DGLEW_NO_GLU -I"$work/include" \
    -c "$work/src/glew.c" -o "$work/glew.o"
  rm -f "$prefix/lib/libglew32.a"
  "$triple-gcc-ar-posix" rcs "$prefix/lib/libglew32.a" "$work/glew.o"
  cp "$work"/include/GL/{glew.h,wglew.h} "$prefix/include/GL/"
}

# The source tarballs the libraries are built from, by name (and so by version):
# fetched once and kept in the cache.
source_tarballs() {
  local package
  for package in freeglut glew; do
    compgen -G "$cache/src/${package}_*.orig.tar.*" >/dev/null || unpack_orig "$package" >/dev/null
    basename "$(ls "$cache/src/${package}"_*.orig.tar.* | head -n1)"
  done
}

# The libraries are built once. The stamp, written only after both succeeded, names
# the tarballs they were built from: other versions of freeglut or GLEW rebuild them.
stamp="$prefix/.built-from"
built_from="$(source_tarballs)"
if [ ! -f "$stamp" ] || [ "$(cat "$stamp")" != "$built_from" ]; then
  rm -rf "$prefix"
  build_freeglut
  build_glew
  rm -rf "$cache/work"
  printf '%s\n' "$built_from" >"$stamp"
else
  log "using the cached libraries in $prefix, built from: $(echo $built_from)"
fi

log "building the program"
cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
  -DKESTRAVON_WINDOWS_DEPS="$prefix" -DKESTRAVON_TESTS=OFF \
  -DKESTRAVON_TEST_PROGRAMS="${KESTRAVON_TEST_PROGRAMS:-ON}" >/dev/null
cmake --build "$build" -j "$jobs"
log "done: $build/KESTRAVON.EXE"
