#!/usr/bin/env bash
# Builds Bullet's BulletCollision, BulletDynamics and LinearMath for the web from Debian's source
# package, into a cache folder that later runs reuse:
#   tools/web/build-bullet.sh [CACHE_DIR]        (default: build-web/deps)
# Leaves CACHE_DIR/bullet-install/{include,lib} and a stamp file. Debian's source package comes from
# the same bookworm archives the machine installs from: their deb-src lines are added to
# /etc/apt/sources.list.d/ when no source index is enabled yet.
set -euo pipefail
cd "$(dirname "$0")/../.."
cache="$(realpath -m "${1:-build-web/deps}")"
install_dir="$cache/bullet-install"
stamp="$install_dir/.built"
if [ -f "$stamp" ]; then
    exit 0
fi
export NODE_PATH=/usr/share/nodejs

tools/web/enable-source-index.sh bullet

mkdir -p "$cache"
source_root="$cache/bullet-source"
if [ ! -f "$source_root/.fetched" ]; then
    rm -rf "$source_root"
    mkdir -p "$source_root"
    (cd "$source_root" && apt-get source -qq bullet >&2)
    touch "$source_root/.fetched"
fi
src="$(find "$source_root" -mindepth 1 -maxdepth 1 -type d -name 'bullet-*' | head -n 1)"
[ -n "$src" ] || { echo "apt-get source bullet left no source folder in $source_root" >&2; exit 1; }

jobs=$(nproc 2>/dev/null || echo 2)
build="$cache/bullet-build"
emcmake cmake -S "$src" -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$install_dir" \
    -DBUILD_SHARED_LIBS=OFF -DUSE_DOUBLE_PRECISION=OFF \
    -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_EXTRAS=OFF \
    -DBUILD_UNIT_TESTS=OFF -DBUILD_BULLET3=OFF -DBUILD_PYBULLET=OFF -DINSTALL_LIBS=ON \
    -DUSE_GRAPHICAL_BENCHMARK=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF -DBUILD_EGL=OFF \
    -DCMAKE_CXX_FLAGS="-O2" > "$cache/bullet-configure.log" 2>&1 ||
    { cat "$cache/bullet-configure.log" >&2; exit 1; }
cmake --build "$build" -j "$jobs" --target BulletCollision BulletDynamics LinearMath > "$cache/bullet-build.log" 2>&1 ||
    { tail -n 60 "$cache/bullet-build.log" >&2; exit 1; }

# Only the three libraries and their headers.
rm -rf "$install_dir"
mkdir -p "$install_dir/lib" "$install_dir/include/bullet"
for library in BulletCollision BulletDynamics LinearMath; do
    file="$(find "$build" -name "lib${library}.a" | head -n 1)"
    [ -n "$file" ] || { echo "lib${library}.a was not built" >&2; exit 1; }
    cp "$file" "$install_dir/lib/"
done
(cd "$src/src" && find . -name '*.h' \( -path './BulletCollision/*' -o -path './BulletDynamics/*' \
    -o -path './LinearMath/*' -o -name 'btBullet*Common.h' \) -exec cp --parents {} "$install_dir/include/bullet/" \;)
touch "$stamp"
echo "Bullet for the web: $install_dir" >&2
