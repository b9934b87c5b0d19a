#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need, when any is missing.
# Uses sudo when not run as root. Safe to run again: it does nothing when all are present.
set -euo pipefail

PACKAGES=(
    cmake make g++ pkg-config clang-format
    libgtest-dev libgmock-dev googletest libbenchmark-dev
    nlohmann-json3-dev libglm-dev libbullet-dev librecast-dev
    libglfw3-dev libegl-dev libgles-dev libgl-dev libegl-mesa0
    libopenal-dev libstb-dev fonts-motoya-l-cedar
    libcurl4-openssl-dev libdbus-1-dev dbus-daemon dbus-bin
    xvfb xauth xdotool
    clang libclang-rt-14-dev
)

missing=()
for package in "${PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing packages: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
    SUDO="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
