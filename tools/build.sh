#!/usr/bin/env bash
# Configures and builds the native tree in build/ (after installing what is missing).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
jobs=${PARAGLIDER_JOBS:-$(nproc 2>/dev/null || echo 2)}
if [ ! -f build/CMakeCache.txt ]; then
    launcher=()
    # A compiler cache, where one is installed, lets several checkouts share their object files.
    if command -v ccache > /dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
    cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" > build-configure.log 2>&1 || { cat build-configure.log; exit 1; }
    rm -f build-configure.log
fi
cmake --build build -j "$jobs" "$@"
