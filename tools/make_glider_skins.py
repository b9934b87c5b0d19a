#!/usr/bin/env python3
"""Writes the 36 glider skin templates resources/Player/Player1.json ... Player36.json.

Every skin is the shared player glider with its own name; run again after changing the set."""
import json
import pathlib

SKIN_COUNT = 36
root = pathlib.Path(__file__).resolve().parent.parent / "resources" / "Player"
root.mkdir(parents=True, exist_ok=True)
for n in range(1, SKIN_COUNT + 1):
    skin = {"template": "Glider/PlayerGlider", "name": f"Player{n}"}
    (root / f"Player{n}.json").write_text(json.dumps(skin, indent=2) + "\n")
print(f"wrote {SKIN_COUNT} skins to {root}")
