#!/usr/bin/env bash
# Builds a library the web build links, for the web, from Debian's source package with emcmake,
# into a cache folder that later runs reuse:
#   tools/web/build-deps.sh bullet [CACHE_DIR]   BulletCollision, BulletDynamics, LinearMath
#   tools/web/build-deps.sh recast [CACHE_DIR]   Recast, Detour, DetourCrowd (package recastnavigation)
# CACHE_DIR defaults to build-web/deps. Leaves CACHE_DIR/NAME-install/{include,lib} and a stamp
# file. The source package comes from the same bookworm archives the machine installs from: their
# deb-src lines are added to /etc/apt/sources.list.d/ when no source index is enabled yet. Exits 1
# when the source cannot be fetched or built (without Recast the web build's agents drive straight
# to their targets).
set -euo pipefail
cd "$(dirname "$0")/../.."
name="${1:-}"
case "$name" in
    bullet)
        package=bullet
        targets=(BulletCollision BulletDynamics LinearMath)
        options=(-DUSE_DOUBLE_PRECISION=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF
                 -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_BULLET3=OFF
                 -DBUILD_PYBULLET=OFF -DINSTALL_LIBS=ON -DUSE_GRAPHICAL_BENCHMARK=OFF -DBUILD_ENET=OFF
                 -DBUILD_CLSOCKET=OFF -DBUILD_EGL=OFF)
        ;;
    recast)
        package=recastnavigation
        targets=(Recast Detour DetourCrowd)
        options=(-DRECASTNAVIGATION_DEMO=OFF -DRECASTNAVIGATION_TESTS=OFF -DRECASTNAVIGATION_EXAMPLES=OFF)
        ;;
    *)
        echo "usage: tools/web/build-deps.sh bullet|recast [CACHE_DIR]" >&2
        exit 2
        ;;
esac
cache="$(realpath -m "${2:-build-web/deps}")"
install_dir="$cache/$name-install"
# Optimised for size, like the game (tools/web/cmake/WebProjectSetup.cmake): the libraries are part of
# the download before the first frame. The stamp holds the settings, so a change of them rebuilds.
build_type=MinSizeRel
settings="$build_type ${options[*]}"
stamp="$install_dir/.built"
if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$settings" ]; then
    exit 0
fi
export NODE_PATH=/usr/share/nodejs

tools/web/enable-source-index.sh "$package"

mkdir -p "$cache"
source_root="$cache/$name-source"
if [ ! -f "$source_root/.fetched" ]; then
    rm -rf "$source_root"
    mkdir -p "$source_root"
    (cd "$source_root" && apt-get source -qq "$package" >&2) ||
        { echo "apt-get source $package failed" >&2; exit 1; }
    touch "$source_root/.fetched"
fi
src="$(find "$source_root" -mindepth 1 -maxdepth 1 -type d -name "$package-*" | head -n 1)"
[ -n "$src" ] || { echo "apt-get source $package left no source folder in $source_root" >&2; exit 1; }

jobs=$(nproc 2>/dev/null || echo 2)
build="$cache/$name-build"
rm -rf "$build"  # nothing kept from a build with other settings
emcmake cmake -S "$src" -B "$build" -DCMAKE_BUILD_TYPE="$build_type" -DCMAKE_INSTALL_PREFIX="$install_dir" \
    -DBUILD_SHARED_LIBS=OFF "${options[@]}" > "$cache/$name-configure.log" 2>&1 ||
    { cat "$cache/$name-configure.log" >&2; exit 1; }
cmake --build "$build" -j "$jobs" --target "${targets[@]}" > "$cache/$name-build.log" 2>&1 ||
    { tail -n 60 "$cache/$name-build.log" >&2; exit 1; }

# Only the libraries and their headers.
rm -rf "$install_dir"
mkdir -p "$install_dir/lib" "$install_dir/include"
for library in "${targets[@]}"; do
    file="$(find "$build" -name "lib${library}.a" | head -n 1)"
    [ -n "$file" ] || { echo "lib${library}.a was not built" >&2; exit 1; }
    cp "$file" "$install_dir/lib/"
done
case "$name" in
    bullet)
        mkdir -p "$install_dir/include/bullet"
        (cd "$src/src" && find . -name '*.h' \( -path './BulletCollision/*' -o -path './BulletDynamics/*' \
            -o -path './LinearMath/*' -o -name 'btBullet*Common.h' \) -exec cp --parents {} "$install_dir/include/bullet/" \;)
        ;;
    recast)
        for library in "${targets[@]}"; do
            cp "$src/$library/Include/"*.h "$install_dir/include/"
        done
        ;;
esac
echo "$settings" > "$stamp"
echo "$name for the web: $install_dir" >&2
