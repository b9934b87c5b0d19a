#!/usr/bin/env bash
# Builds the game for the browser into build-web/ (the page in build-web/site/), after installing
# what is missing: Debian's emscripten, and Bullet (and Recast, when its source can be fetched)
# built for the web from Debian's source packages into build-web/deps/ (kept for later builds).
#   tools/web/build-web.sh [BUILD_DIR]      (default: build-web)
set -euo pipefail
cd "$(dirname "$0")/../.."
root="$(pwd)"
build="$(realpath -m "${1:-build-web}")"

tools/web/install-web-deps.sh
# Emscripten's optimiser runs on node and needs Debian's node modules (acorn).
export NODE_PATH=/usr/share/nodejs

tools/web/build-deps.sh bullet "$build/deps"
# Path-finding: without Recast's source the agents drive straight to their targets.
recast_dir=""
if tools/web/build-deps.sh recast "$build/deps"; then
    recast_dir="$build/deps/recast-install"
else
    echo "Recast is not available for the web build: its agents drive straight to their targets" >&2
fi

# glm and nlohmann-json from Debian, without the rest of /usr/include.
include="$build/deps/include"
mkdir -p "$include"
for header in glm nlohmann; do
    [ -d "/usr/include/$header" ] || { echo "/usr/include/$header is missing" >&2; exit 1; }
    ln -sfn "/usr/include/$header" "$include/$header"
done

jobs=${PARAGLIDER_JOBS:-$(nproc 2>/dev/null || echo 2)}
if [ ! -f "$build/CMakeCache.txt" ]; then
    emcmake cmake -S "$root" -B "$build" \
        -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_PROJECT_INCLUDE="$root/tools/web/cmake/WebProjectSetup.cmake" \
        -DPARAGLIDER_WEB_INCLUDE_DIR="$include" \
        -DPARAGLIDER_WEB_BULLET_DIR="$build/deps/bullet-install" \
        -DPARAGLIDER_WEB_RECAST_DIR="$recast_dir" \
        -DPARAGLIDER_BUILD_TESTS=OFF -DPARAGLIDER_BUILD_BENCH=OFF \
        -DCMAKE_CROSSCOMPILING_EMULATOR="/usr/bin/node;--no-experimental-fetch" \
        > "$build/configure.log" 2>&1 || { cat "$build/configure.log" >&2; rm -f "$build/CMakeCache.txt"; exit 1; }
fi
cmake --build "$build" -j "$jobs" --target paraglider_web
echo "Web build: $build/site/index.html" >&2
