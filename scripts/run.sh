#!/usr/bin/env bash
# Builds KESTRAVON for Linux and starts it (needs a desktop: an X display). Installs
# only what building and running need; the tests are not built.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build-run -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKESTRAVON_TESTS=OFF \
  -DKESTRAVON_TEST_PROGRAMS=OFF >/dev/null
cmake --build build-run -j"$(nproc)" --target kestravon cmd
exec ./build-run/kestravon
