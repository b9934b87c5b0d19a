#!/usr/bin/env python3
"""Prints every character the game's texts use, for cutting the web build's font down to them.

Reads the string values of the JSON files under the given folders (the resources), the whole text
of their text tables (.csv, such as the language table) and the string literals of the C++ sources
under the given folders, and adds printable ASCII (numbers and names
are made at run time). Usage: collect-game-text.py OUTPUT FOLDER...
"""
import json
import os
import re
import sys

LITERAL = re.compile(r'(?:u8)?"((?:[^"\\\n]|\\.)*)"')


def json_strings(value, out):
    if isinstance(value, str):
        out.add(value)
    elif isinstance(value, list):
        for item in value:
            json_strings(item, out)
    elif isinstance(value, dict):
        for key, item in value.items():
            out.add(key)
            json_strings(item, out)


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    texts = {"".join(chr(c) for c in range(0x20, 0x7F)), "\u2026\u00d7\u2605\u3001\u3002\uff01\uff1f"}
    for folder in sys.argv[2:]:
        for root, _, files in os.walk(folder):
            for name in sorted(files):
                path = os.path.join(root, name)
                if name.endswith(".json"):
                    with open(path, encoding="utf-8") as handle:
                        try:
                            json_strings(json.load(handle), texts)
                        except ValueError as error:
                            sys.exit(f"{path}: {error}")
                elif name.endswith(".csv"):
                    with open(path, encoding="utf-8") as handle:
                        texts.add(handle.read())
                elif name.endswith((".cpp", ".h", ".txt")):
                    with open(path, encoding="utf-8", errors="replace") as handle:
                        texts.update(LITERAL.findall(handle.read()))
    characters = sorted({c for text in texts for c in text if c.isprintable() and c != "\ufffd"})
    text = "".join(characters) + "\n"
    # Rewrite only on a change, so the build does not redo the font when nothing changed.
    try:
        with open(sys.argv[1], encoding="utf-8") as handle:
            if handle.read() == text:
                return
    except OSError:
        pass
    with open(sys.argv[1], "w", encoding="utf-8") as handle:
        handle.write(text)


if __name__ == "__main__":
    main()
