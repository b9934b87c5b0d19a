#!/usr/bin/env bash
# Writes NAME.gz (gzip -9) and NAME.br (brotli, best) beside every file of the page in SITE_DIR that
# compresses (the script, wasm, data packs, HTML, JSON, the manifest), so a server can send the
# smaller form a browser accepts (tools/web/serve.py). Files whose compressed forms are newer than
# they are kept as they are.
#   tools/web/precompress.sh SITE_DIR
set -euo pipefail
site="${1:?usage: precompress.sh SITE_DIR}"
command -v brotli >/dev/null || { echo "precompress: brotli is missing (apt-get install brotli)" >&2; exit 1; }
shopt -s nullglob
for file in "$site"/*.html "$site"/*.js "$site"/*.wasm "$site"/*.data "$site"/*.json "$site"/*.webmanifest \
            "$site"/*.svg; do
    if [ ! "$file.gz" -nt "$file" ]; then
        gzip -9 -n -c "$file" > "$file.gz.tmp" && mv "$file.gz.tmp" "$file.gz"
    fi
    if [ ! "$file.br" -nt "$file" ]; then
        brotli -q 11 -c "$file" > "$file.br.tmp" && mv "$file.br.tmp" "$file.br"
    fi
done
