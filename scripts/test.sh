#!/usr/bin/env bash
# Installs what the tests need, builds everything and runs every test, headless:
#   1. the Linux build: unit tests, the command runner and interpreter tests, and the
#      end-to-end tests of the real window under Xvfb;
#   2. the same tests again on builds with AddressSanitizer+UBSan and with
#      ThreadSanitizer;
#   3. the Windows build (MinGW-w64) and its end-to-end tests under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

scripts/install-deps.sh --tests --windows

build() {  # build DIR [cmake options...]
  local dir=$1
  shift
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKESTRAVON_TESTS=ON \
    -DKESTRAVON_TEST_PROGRAMS=ON "$@" >/dev/null
  cmake --build "$dir" -j"$jobs"
}

build build -DKESTRAVON_WINE_TESTS=ON
build build-asan -DKESTRAVON_SANITIZE=address,undefined
build build-tsan -DKESTRAVON_SANITIZE=thread
scripts/build-windows.sh

export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export TSAN_OPTIONS=halt_on_error=1
status=0
(cd build-asan && ctest -j"$jobs" --output-on-failure) || status=1
(cd build-tsan && ctest -j"$jobs" --output-on-failure) || status=1
# Last, so that its summary closes the output: every test of the plain build.
(cd build && ctest -j"$jobs" --output-on-failure) || status=1
exit $status
