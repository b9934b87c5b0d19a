#!/usr/bin/env bash
# Runs the browser test on a web build: installs Chromium, node and npm when missing, and
# playwright-core from package-lock.json into tests/browser/node_modules when it is not there yet.
#   tests/browser/run.sh [SITE_DIR [TEST_FILE]]   (default: build-web/site, web-game.test.mjs)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
site="$(realpath -m "${1:-$root/build-web/site}")"

"$root/tools/web/install-web-deps.sh" --test
cd "$here"
if [ ! -f node_modules/.package-lock.json ] || [ package-lock.json -nt node_modules/.package-lock.json ]; then
    npm ci --no-audit --no-fund --loglevel=error
fi
exec node "${2:-web-game.test.mjs}" "$site"
