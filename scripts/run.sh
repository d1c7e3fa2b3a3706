#!/usr/bin/env bash
# Builds KESTRAVON for Linux and starts it (needs a desktop: an X display).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target kestravon cmd
exec ./build/kestravon
