#!/usr/bin/env bash
# Installs the Debian packages the web build needs, when any is missing; with "--test" also those the
# browser test needs. Uses sudo when not run as root. Safe to run again: it does nothing when all are
# present.
#   build: emscripten (Debian's 3.1.6), cmake, make, fonttools (pyftsubset), dpkg-dev (apt-get source),
#          the glm and nlohmann-json headers, the Japanese font, python3 for the local web server, and
#          the packers of the web data: oggenc (vorbis-tools), pngquant, gzip and brotli.
#   test:  chromium, and node with npm for Playwright.
set -euo pipefail

want_test=0
[ "${1:-}" = "--test" ] && want_test=1

PACKAGES=(emscripten cmake make fonttools dpkg-dev nlohmann-json3-dev libglm-dev libstb-dev
          fonts-motoya-l-cedar python3 gzip vorbis-tools pngquant brotli)
[ "$want_test" -eq 1 ] && PACKAGES+=(chromium)

missing=()
for package in "${PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done
# node and npm: a machine may carry a node build that already bundles npm (and conflicts with
# Debian's npm package), so only the missing commands are installed.
if [ "$want_test" -eq 1 ]; then
    command -v node >/dev/null 2>&1 || missing+=(nodejs)
    command -v npm >/dev/null 2>&1 || missing+=(npm)
fi
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing packages for the web build: ${missing[*]}" >&2
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
    SUDO="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
