#!/usr/bin/env bash
# Configures and builds the native tree in build/ (after installing what is missing).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
jobs=${PARAGLIDER_JOBS:-$(nproc 2>/dev/null || echo 2)}
if [ ! -f build/CMakeCache.txt ]; then
    cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo > build-configure.log 2>&1 || { cat build-configure.log; exit 1; }
    rm -f build-configure.log
fi
cmake --build build -j "$jobs" "$@"
