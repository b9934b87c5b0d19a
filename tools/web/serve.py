#!/usr/bin/env python3
"""Serves the web build on this machine, sending the pre-compressed form of a file (NAME.br or
NAME.gz, made by tools/web/precompress.sh) when the browser accepts it and it is not older than the
file itself.

Usage: serve.py [--bind ADDRESS] [--port PORT] FOLDER     (port 0: any free port)
Prints "Serving HTTP on ADDRESS port PORT" once it listens.
"""
import argparse
import email.utils
import functools
import http.server
import os
import sys

# Preferred first: brotli is the smaller.
ENCODINGS = (('br', '.br'), ('gzip', '.gz'))
TYPES = {
    '.wasm': 'application/wasm',
    '.js': 'text/javascript',
    '.json': 'application/json',
    '.webmanifest': 'application/manifest+json',
    '.data': 'application/octet-stream',
    '.svg': 'image/svg+xml',
}


def accepted_encodings(header):
    """The codings an Accept-Encoding header allows (q=0 refuses one)."""
    accepted = set()
    for item in (header or '').split(','):
        parts = [part.strip() for part in item.split(';')]
        name = parts[0].lower()
        quality = 1.0
        for parameter in parts[1:]:
            if parameter.startswith('q='):
                try:
                    quality = float(parameter[2:])
                except ValueError:
                    quality = 0.0
        if name and quality > 0:
            accepted.add(name)
    return accepted


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES}

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path) and self.path.split('?', 1)[0].endswith('/'):
            path = os.path.join(path, 'index.html')
        if os.path.isfile(path):
            accepted = accepted_encodings(self.headers.get('Accept-Encoding'))
            for coding, suffix in ENCODINGS:
                compressed = path + suffix
                if coding in accepted and os.path.isfile(compressed) and \
                        os.path.getmtime(compressed) >= os.path.getmtime(path):
                    return self.send_file(compressed, self.guess_type(path), coding)
        return super().send_head()

    def send_file(self, file_path, content_type, coding):
        try:
            body = open(file_path, 'rb')
        except OSError:
            self.send_error(404, 'File not found')
            return None
        modified = int(os.fstat(body.fileno()).st_mtime)
        # A browser (or the page's service worker) asking again gets "not modified" for an unchanged file.
        since = self.headers.get('If-Modified-Since')
        if since:
            try:
                if modified <= email.utils.parsedate_to_datetime(since).timestamp():
                    body.close()
                    self.send_response(304)
                    self.send_header('Vary', 'Accept-Encoding')
                    self.end_headers()
                    return None
            except (TypeError, ValueError, OverflowError):
                pass
        self.send_response(200)
        self.send_header('Last-Modified', self.date_time_string(modified))
        self.send_header('Content-Type', content_type)
        self.send_header('Content-Encoding', coding)
        self.send_header('Content-Length', str(os.fstat(body.fileno()).st_size))
        self.send_header('Vary', 'Accept-Encoding')
        self.end_headers()
        return body

    def end_headers(self):
        # The page's files change with each build: browsers ask again rather than guess.
        self.send_header('Cache-Control', 'no-cache')
        super().end_headers()


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('--bind', default='127.0.0.1')
    parser.add_argument('--port', type=int, default=8080)
    parser.add_argument('folder')
    args = parser.parse_args()
    if not os.path.isdir(args.folder):
        sys.exit(f'serve.py: no folder {args.folder}')
    handler = functools.partial(Handler, directory=args.folder)
    with http.server.ThreadingHTTPServer((args.bind, args.port), handler) as server:
        host, port = server.server_address[:2]
        print(f'Serving HTTP on {host} port {port}', flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass


if __name__ == '__main__':
    main()
