#!/usr/bin/env bash
# ./play --web: builds the game for the browser into build-web/ and serves the page on this machine.
#   ./play --web [--port PORT] [--no-serve]
#     --port PORT   port of the local web server (default 8080)
#     --no-serve    only build
# The page is build-web/site/index.html; any static web server can serve that folder.
set -euo pipefail
cd "$(dirname "$0")/../.."

port=8080
serve=1
while [ $# -gt 0 ]; do
    case "$1" in
        --web) ;;
        --no-serve) serve=0 ;;
        --port)
            [ $# -ge 2 ] || { echo "--port needs a port number" >&2; exit 2; }
            port="$2"
            shift
            ;;
        --help | -h)
            sed -n '2,6p' "$0" | sed 's/^# \{0,1\}//'
            exit 0
            ;;
        *)
            echo "unknown option for the web build: $1 (see ./play --web --help)" >&2
            exit 2
            ;;
    esac
    shift
done
case "$port" in
    '' | *[!0-9]*) echo "--port needs a port number, not '$port'" >&2; exit 2 ;;
esac

tools/web/build-web.sh build-web
site="$(pwd)/build-web/site"
if [ "$serve" -eq 0 ]; then
    echo "Built: $site/index.html"
    exit 0
fi
echo "Paraglider Race for the browser: http://127.0.0.1:$port/  (Ctrl+C stops the server)"
# The server sends the pre-compressed .br or .gz beside a file to browsers that accept it.
exec python3 tools/web/serve.py --bind 127.0.0.1 --port "$port" "$site"
