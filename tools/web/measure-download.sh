#!/usr/bin/env bash
# Prints the web build's download, every file the page loads (index.html, paraglider.js, .wasm and
# .data) compressed with gzip -9, as a ./bench figure:
#   web_download_gzip_bytes: N bytes
#   tools/web/measure-download.sh [SITE_DIR]      (default: build-web/site)
set -euo pipefail
cd "$(dirname "$0")/../.."
site="${1:-build-web/site}"
total=0
for file in index.html paraglider.js paraglider.wasm paraglider.data; do
    [ -f "$site/$file" ] || { echo "measure-download: $site/$file is missing (build with ./play --web --no-serve)" >&2; exit 1; }
    bytes=$(gzip -9 -c "$site/$file" | wc -c)
    total=$((total + bytes))
done
echo "web_download_gzip_bytes: $total bytes"
