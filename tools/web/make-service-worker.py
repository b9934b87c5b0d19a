#!/usr/bin/env python3
"""Writes the page's service worker: app/web/service-worker.js with the list of the files it keeps
and a version made from their contents (a new build with any change replaces the old cache).

Usage: make-service-worker.py TEMPLATE SITE_DIR FILE...    (FILE relative to SITE_DIR; "./" is the page)
"""
import hashlib
import json
import os
import sys

MARKER = "/*@BUILD@*/ { version: 'unbuilt', files: [] }"


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    template, site, files = sys.argv[1], sys.argv[2], sys.argv[3:]
    digest = hashlib.sha256()
    for name in files:
        path = os.path.join(site, 'index.html' if name == './' else name)
        if not os.path.isfile(path):
            sys.exit(f'make-service-worker: {path} is missing')
        with open(path, 'rb') as data:
            digest.update(name.encode() + b'\0' + data.read())
    with open(template, encoding='utf-8') as text:
        source = text.read()
    if MARKER not in source:
        sys.exit(f'make-service-worker: {template} has no build marker')
    build = json.dumps({'version': digest.hexdigest()[:16], 'files': files})
    target = os.path.join(site, 'service-worker.js')
    with open(target + '.tmp', 'w', encoding='utf-8') as out:
        out.write(source.replace(MARKER, build))
    os.replace(target + '.tmp', target)


if __name__ == '__main__':
    main()
