#!/usr/bin/env bash
# Makes Debian's source packages reachable for apt-get source: adds deb-src lines for the archives
# the machine already installs from (to /etc/apt/sources.list.d/) when no source index knows PACKAGE.
#   tools/web/enable-source-index.sh PACKAGE
set -euo pipefail
package="$1"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"

if ! apt-cache showsrc "$package" >/dev/null 2>&1 || [ -z "$(apt-cache showsrc "$package" 2>/dev/null)" ]; then
    list=/etc/apt/sources.list.d/paraglider-deb-src.sources
    tmp="$(mktemp)"
    if [ -f /etc/apt/sources.list.d/debian.sources ]; then
        # deb822 entries: the same stanzas with source types.
        sed -e 's/^Types:.*$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources > "$tmp"
    elif [ -f /etc/apt/sources.list ] && grep -q '^deb ' /etc/apt/sources.list; then
        list=/etc/apt/sources.list.d/paraglider-deb-src.list
        sed -n -e 's/^deb \(.*\)$/deb-src \1/p' /etc/apt/sources.list > "$tmp"
    else
        echo "No Debian archive found in /etc/apt/sources.list.d/debian.sources or /etc/apt/sources.list;" \
             "add deb-src lines for bookworm, bookworm-updates and bookworm-security, then run again" >&2
        rm -f "$tmp"
        exit 1
    fi
    echo "Adding source indexes: $list" >&2
    $SUDO install -m 0644 "$tmp" "$list"
    rm -f "$tmp"
    $SUDO apt-get update -qq
fi

