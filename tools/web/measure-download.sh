#!/usr/bin/env bash
# Prints the web build's download as ./bench figures: every file the page loads, raw, gzip -9 and
# brotli (the forms tools/web/serve.py sends), and the part the first frame waits for (the page,
# script, wasm and first data pack, as brotli) with the background pack apart.
#   web_download_raw_bytes / web_download_gzip_bytes / web_download_brotli_bytes: N bytes
#   web_first_frame_brotli_bytes / web_background_brotli_bytes: N bytes
#   tools/web/measure-download.sh [SITE_DIR]      (default: build-web/site)
set -euo pipefail
cd "$(dirname "$0")/../.."
site="${1:-build-web/site}"
first=(index.html paraglider.js paraglider.wasm paraglider.data)
background=(paraglider-later.json paraglider-later.data)
# The installable page's files, where the build has them.
extra=()
for file in manifest.webmanifest service-worker.js; do
    [ -f "$site/$file" ] && extra+=("$file")
done
for file in "${first[@]}" "${background[@]}"; do
    [ -f "$site/$file" ] || { echo "measure-download: $site/$file is missing (build with ./play --web --no-serve)" >&2; exit 1; }
done
size() { wc -c < "$1"; }
gzip_size() { gzip -9 -n -c "$1" | wc -c; }
brotli_size() { brotli -q 11 -c "$1" | wc -c; }
sum() {
    local measure="$1" total=0 file
    shift
    for file in "$@"; do total=$((total + $("$measure" "$site/$file"))); done
    echo "$total"
}
all=("${first[@]}" "${background[@]}" "${extra[@]}")
echo "web_download_raw_bytes: $(sum size "${all[@]}") bytes"
echo "web_download_gzip_bytes: $(sum gzip_size "${all[@]}") bytes"
echo "web_download_brotli_bytes: $(sum brotli_size "${all[@]}") bytes"
echo "web_first_frame_brotli_bytes: $(sum brotli_size "${first[@]}") bytes"
echo "web_background_brotli_bytes: $(sum brotli_size "${background[@]}") bytes"
