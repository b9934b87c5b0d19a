#!/usr/bin/env python3
"""Packs the resources for the browser: small files, split into what the first race needs and what
can arrive while it is played.

The readable tree under resources/ stays the source. Into the web build's copy go
  - JSON minified (the same values, without the layout),
  - PNG pictures quantised to a palette with pngquant (kept as they are when that fails or is not
    smaller),
  - WAV sounds as Ogg Vorbis (oggenc), which the engine decodes with stb_vorbis,
  - the fonts cut down to the game's characters (made beforehand, passed with --fonts).
The files named by the patterns in the later-rules file (glob patterns on resource files, one a
line) go into a second pack that the page loads in the background, unless a file of the first pack
names them (a template or a picture a first-pack template refers to is needed at once).

Usage: pack-web-data.py --resources DIR --fonts DIR --later-rules FILE --first-out DIR
                        --later-pack PREFIX [--jobs N]
Writes the first pack's tree into --first-out (for emcc --preload-file), and PREFIX.data with its
index PREFIX.json ({"data": "NAME.data", "files": [{"path", "start", "end"}]}) for the second.
"""
import argparse
import concurrent.futures
import fnmatch
import json
import os
import shutil
import subprocess
import sys
import tempfile

# oggenc's lowest-but-one quality: about 60 kbit/s for the game's mono effects.
OGG_QUALITY = '0'
PNG_QUALITY = '70-95'


def resource_files(root):
    for folder, _, names in os.walk(root):
        for name in sorted(names):
            full = os.path.join(folder, name)
            yield os.path.relpath(full, root).replace(os.sep, '/')


def load_rules(path):
    rules = []
    with open(path, encoding='utf-8') as lines:
        for line in lines:
            line = line.split('#', 1)[0].strip()
            if line:
                rules.append(line)
    return rules


def json_strings(value, out):
    if isinstance(value, str):
        out.add(value)
    elif isinstance(value, list):
        for item in value:
            json_strings(item, out)
    elif isinstance(value, dict):
        for item in value.values():
            json_strings(item, out)


def resource_path(relative):
    """'Stage/Stage2.json' -> 'Stage/Stage2', the way the game names it."""
    return os.path.splitext(relative)[0]


def split(files, rules, root):
    """Returns (first, later): lists of relative file names."""
    later = {f for f in files if any(fnmatch.fnmatchcase(f, rule) for rule in rules)}
    by_path = {}
    for f in later:
        by_path.setdefault(resource_path(f), []).append(f)
    # Anything a first-pack JSON file names comes back into the first pack, and so on from there.
    pending = [f for f in files if f not in later and f.endswith('.json')]
    while pending:
        f = pending.pop()
        strings = set()
        try:
            with open(os.path.join(root, f), encoding='utf-8') as text:
                json_strings(json.load(text), strings)
        except (OSError, ValueError) as error:
            sys.exit(f'pack-web-data: cannot read {f}: {error}')
        for value in strings:
            for named in by_path.pop(value, []):
                later.discard(named)
                if named.endswith('.json'):
                    pending.append(named)
    first = [f for f in files if f not in later]
    return first, sorted(later)


def output_name(relative):
    return os.path.splitext(relative)[0] + '.ogg' if relative.endswith('.wav') else relative


def convert(source, target):
    """Writes the web form of one file."""
    os.makedirs(os.path.dirname(target), exist_ok=True)
    if source.endswith('.json'):
        with open(source, encoding='utf-8') as text:
            value = json.load(text)
        with open(target, 'w', encoding='utf-8') as out:
            json.dump(value, out, ensure_ascii=False, separators=(',', ':'))
    elif source.endswith('.wav'):
        subprocess.run(['oggenc', '-Q', '-q', OGG_QUALITY, '-o', target, source], check=True)
    elif source.endswith('.png'):
        quantised = target + '.quantised'
        result = subprocess.run(['pngquant', '--quality', PNG_QUALITY, '--speed', '1', '--strip', '--force',
                                 '--output', quantised, source], capture_output=True)
        if result.returncode == 0 and os.path.getsize(quantised) < os.path.getsize(source):
            os.replace(quantised, target)
        else:
            # pngquant declines pictures it cannot keep within the quality range: those stay exact.
            if os.path.exists(quantised):
                os.remove(quantised)
            shutil.copyfile(source, target)
    else:
        shutil.copyfile(source, target)


def write_later_pack(folder, files, prefix):
    data_name = os.path.basename(prefix) + '.data'
    index = {'data': data_name, 'files': []}
    with open(prefix + '.data', 'wb') as data:
        for f in files:
            with open(os.path.join(folder, f), 'rb') as source:
                body = source.read()
            start = data.tell()
            data.write(body)
            index['files'].append({'path': '/resources/' + f, 'start': start, 'end': start + len(body)})
    with open(prefix + '.json', 'w', encoding='utf-8') as out:
        json.dump(index, out, separators=(',', ':'))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('--resources', required=True)
    parser.add_argument('--fonts', required=True, help='folder of the cut-down fonts (replace resources/Fonts/*.ttf)')
    parser.add_argument('--later-rules', required=True)
    parser.add_argument('--first-out', required=True)
    parser.add_argument('--later-pack', required=True)
    parser.add_argument('--jobs', type=int, default=4)
    args = parser.parse_args()

    root = os.path.abspath(args.resources)
    files = list(resource_files(root))
    first, later = split(files, load_rules(args.later_rules), root)

    shutil.rmtree(args.first_out, ignore_errors=True)
    later_tree = tempfile.mkdtemp(prefix='paraglider-later-')
    try:
        work = []
        for group, out in ((first, args.first_out), (later, later_tree)):
            for f in group:
                source = os.path.join(root, f)
                if f.startswith('Fonts/') and f.endswith('.ttf'):
                    source = os.path.join(args.fonts, os.path.basename(f))
                work.append((source, os.path.join(out, output_name(f))))
        with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
            for done in [pool.submit(convert, s, t) for s, t in work]:
                done.result()
        write_later_pack(later_tree, [output_name(f) for f in later], args.later_pack)
    finally:
        shutil.rmtree(later_tree, ignore_errors=True)
    print(f'pack-web-data: {len(first)} files for the first race, {len(later)} in the background pack')


if __name__ == '__main__':
    main()
