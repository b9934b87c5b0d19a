#!/usr/bin/env bash
# Builds Recast, Detour and DetourCrowd for the web from Debian's source package recastnavigation,
# into a cache folder that later runs reuse:
#   tools/web/build-recast.sh [CACHE_DIR]        (default: build-web/deps)
# Leaves CACHE_DIR/recast-install/{include,lib} and a stamp file. Exits 1 when the source package
# cannot be fetched or built; the web build then drives its agents without Recast.
set -euo pipefail
cd "$(dirname "$0")/../.."
cache="$(realpath -m "${1:-build-web/deps}")"
install_dir="$cache/recast-install"
stamp="$install_dir/.built"
if [ -f "$stamp" ]; then
    exit 0
fi
export NODE_PATH=/usr/share/nodejs

tools/web/enable-source-index.sh recastnavigation

mkdir -p "$cache"
source_root="$cache/recast-source"
if [ ! -f "$source_root/.fetched" ]; then
    rm -rf "$source_root"
    mkdir -p "$source_root"
    (cd "$source_root" && apt-get source -qq recastnavigation >&2) ||
        { echo "apt-get source recastnavigation failed" >&2; exit 1; }
    touch "$source_root/.fetched"
fi
src="$(find "$source_root" -mindepth 1 -maxdepth 1 -type d -name 'recastnavigation-*' | head -n 1)"
[ -n "$src" ] || { echo "apt-get source recastnavigation left no source folder in $source_root" >&2; exit 1; }

jobs=$(nproc 2>/dev/null || echo 2)
build="$cache/recast-build"
emcmake cmake -S "$src" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF \
    -DRECASTNAVIGATION_DEMO=OFF -DRECASTNAVIGATION_TESTS=OFF -DRECASTNAVIGATION_EXAMPLES=OFF \
    -DCMAKE_CXX_FLAGS="-O2" > "$cache/recast-configure.log" 2>&1 ||
    { cat "$cache/recast-configure.log" >&2; exit 1; }
cmake --build "$build" -j "$jobs" --target Recast Detour DetourCrowd > "$cache/recast-build.log" 2>&1 ||
    { tail -n 60 "$cache/recast-build.log" >&2; exit 1; }

rm -rf "$install_dir"
mkdir -p "$install_dir/lib" "$install_dir/include"
for library in Recast Detour DetourCrowd; do
    file="$(find "$build" -name "lib${library}.a" | head -n 1)"
    [ -n "$file" ] || { echo "lib${library}.a was not built" >&2; exit 1; }
    cp "$file" "$install_dir/lib/"
    cp "$src/$library/Include/"*.h "$install_dir/include/"
done
touch "$stamp"
echo "Recast for the web: $install_dir" >&2
