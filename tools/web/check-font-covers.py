#!/usr/bin/python3
"""Checks that a font has a glyph for every character of the given text files.

The web build cuts its fonts down to the game's characters; this makes sure the cut kept every
character of the texts the game reads at run time (the language table). Debian's python3 is named
on purpose: fontTools comes from Debian's fonttools package.
Usage: check-font-covers.py FONT TEXT_FILE...
"""
import sys

from fontTools.ttLib import TTFont


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    glyphs = TTFont(sys.argv[1]).getBestCmap()
    missing = {}
    for path in sys.argv[2:]:
        with open(path, encoding="utf-8") as handle:
            for character in handle.read():
                if character.isprintable() and ord(character) not in glyphs:
                    missing.setdefault(character, path)
    for character, path in sorted(missing.items()):
        print(f"{sys.argv[1]} has no glyph for {character!r} (U+{ord(character):04X}) of {path}")
    sys.exit(1 if missing else 0)


if __name__ == "__main__":
    main()
