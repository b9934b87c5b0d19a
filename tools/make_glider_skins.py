#!/usr/bin/env python3
"""Writes the glider looks and the player skins from tools/skin_palette.json.

  resources/Glider/Skins/Skin1.json ... Skin36.json    the 36 player skins (a paraglider model each)
  resources/Glider/Skins/RivalSkin1.json ... 5.json    the computer gliders' looks
  resources/Player/Player1.json ... Player36.json      the player's glider in skin n

A glider is one ShapeModel: an arc of puffy cells (the canopy, coloured by the skin's pattern, with a
lighter underside), the lines down to the pilot, and the pilot in a harness with a helmet. The cells
overlap each other and their undersides: the model is drawn as one mesh, without the faces hidden
inside its other parts. The glider
flies along +z with y up; the canopy spans about 4.4 m and the pilot hangs 3 m below its top.
Run again after changing the palette or the shape, then tools/skinicons to render the matching icons."""
import json
import math
import pathlib

ROOT = pathlib.Path(__file__).resolve().parent.parent
PALETTE = ROOT / "tools" / "skin_palette.json"
SKINS = ROOT / "resources" / "Glider" / "Skins"
PLAYERS = ROOT / "resources" / "Player"

CELLS = 11
ARC_RADIUS = 2.6
ARC_HALF_ANGLE = 58.0  # degrees from the centre cell to a tip cell
CANOPY_TOP = 2.2
CHORD = 0.85  # half the cell's depth along z
LINE_COLOR = [0.18, 0.18, 0.22, 1.0]
RISER_Y = -0.3


def rgb(hex_color):
    value = hex_color.lstrip("#")
    return [round(int(value[i:i + 2], 16) / 255.0, 3) for i in (0, 2, 4)] + [1.0]


def mix(a, b, t):
    return [round(a[i] + (b[i] - a[i]) * t, 3) for i in range(3)] + [1.0]


def lighter(color, amount=0.35):
    return mix(color, [1.0, 1.0, 1.0, 1.0], amount)


def cell_color(pattern, colors, i):
    c0, c1, c2 = colors
    mid = CELLS // 2
    if pattern == "solid":
        return c0
    if pattern == "stripes" or pattern == "checker":
        return c0 if i % 2 == 0 else c1
    if pattern == "halves":
        return c2 if i == mid else (c0 if i < mid else c1)
    if pattern == "center":
        return c1 if abs(i - mid) <= 1 else c0
    if pattern == "tips":
        return c1 if i <= 1 or i >= CELLS - 2 else c0
    if pattern == "rainbow":
        return colors[i % 3]
    if pattern == "gradient":
        return mix(c0, c1, i / (CELLS - 1))
    raise ValueError("unknown pattern " + pattern)


def underside_color(pattern, colors, i):
    if pattern == "checker":
        return colors[1] if i % 2 == 0 else colors[0]
    return lighter(colors[2], 0.2)


def cell_frame(i):
    """Centre, outward normal and roll (degrees) of cell i on the canopy arc."""
    angle = math.radians(-ARC_HALF_ANGLE + 2 * ARC_HALF_ANGLE * i / (CELLS - 1))
    centre_y = CANOPY_TOP - ARC_RADIUS
    x = ARC_RADIUS * math.sin(angle)
    y = centre_y + ARC_RADIUS * math.cos(angle)
    normal = (math.sin(angle), math.cos(angle))
    return (x, y), normal, -math.degrees(angle)


def r3(v):
    return [round(c, 3) for c in v]


def glider_parts(look):
    colors = [rgb(c) for c in look["colors"]]
    pattern = look["pattern"]
    parts = []
    # Neighbouring cells overlap, so the top reads as one wing with a gentle bump per cell.
    cell_width = 2 * ARC_RADIUS * math.sin(math.radians(ARC_HALF_ANGLE / (CELLS - 1))) * 0.9
    for i in range(CELLS):
        (x, y), (nx, ny), roll = cell_frame(i)
        # Tip cells are a little shorter, as on a real wing.
        chord = CHORD * (1.0 - 0.25 * (abs(i - CELLS // 2) / (CELLS // 2)) ** 2)
        parts.append({"name": f"cell{i}", "shape": "sphere", "radius": 1, "segments": 20, "rings": 10,
                      "position": r3([x, y, 0.0]), "rotation": [4, 0, round(roll, 2)],
                      "scale": r3([cell_width, 0.19, chord]), "color": cell_color(pattern, colors, i)})
        parts.append({"name": f"under{i}", "shape": "sphere", "radius": 1, "segments": 16, "rings": 8,
                      "position": r3([x - nx * 0.07, y - ny * 0.07, -0.03]), "rotation": [4, 0, round(roll, 2)],
                      "scale": r3([cell_width * 0.98, 0.14, chord * 0.97]),
                      "color": underside_color(pattern, colors, i), "shadows": False})
    # Lines from every other cell's underside, front and back, to the risers at the pilot's shoulders.
    for i in range(0, CELLS, 2):
        (x, y), (nx, ny), _ = cell_frame(i)
        bottom = [x - nx * 0.16, y - ny * 0.16]
        riser = [0.2 if x > 0 else -0.2, RISER_Y]
        if abs(x) < 1e-6:
            riser[0] = 0.0
        for side, z in (("front", 0.35), ("back", -0.35)):
            parts.append({"name": f"line{i}{side}", "shape": "line", "radius": 0.012,
                          "from": r3([riser[0], riser[1], 0.02]), "to": r3([bottom[0], bottom[1], z]),
                          "color": LINE_COLOR, "shadows": False})
    suit = rgb(look["suit"])
    helmet = rgb(look["helmet"])
    harness = mix(suit, [0.1, 0.1, 0.12, 1.0], 0.45)
    skin_tone = [1.0, 0.82, 0.66, 1.0]
    parts += [
        # A pod harness: the pilot sits reclined with the legs in a streamlined cocoon.
        {"name": "harness", "shape": "sphere", "radius": 1, "segments": 18, "rings": 10,
         "position": [0, -0.9, 0.12], "rotation": [-6, 0, 0], "scale": [0.27, 0.21, 0.62], "color": harness},
        {"name": "pod", "shape": "sphere", "radius": 1, "segments": 16, "rings": 8,
         "position": [0, -0.86, 0.36], "rotation": [-6, 0, 0], "scale": [0.22, 0.15, 0.42], "color": suit},
        {"name": "body", "shape": "cylinder", "radius": 0.17, "height": 0.55, "segments": 14,
         "position": [0, -0.55, -0.12], "rotation": [-10, 0, 0], "color": suit},
        {"name": "face", "shape": "sphere", "radius": 0.13, "segments": 14, "rings": 8,
         "position": [0, -0.17, -0.1], "color": skin_tone},
        {"name": "helmet", "shape": "sphere", "radius": 0.17, "segments": 16, "rings": 10,
         "position": [0, -0.12, -0.13], "scale": [1, 0.92, 1.05], "color": helmet},
        {"name": "visor", "shape": "box", "size": [0.22, 0.07, 0.04], "position": [0, -0.17, 0.03],
         "color": [0.12, 0.16, 0.25, 1]},
        {"name": "armLeft", "shape": "line", "radius": 0.05, "from": [-0.17, -0.42, -0.08],
         "to": [-0.26, RISER_Y + 0.05, 0.1], "color": suit},
        {"name": "armRight", "shape": "line", "radius": 0.05, "from": [0.17, -0.42, -0.08],
         "to": [0.26, RISER_Y + 0.05, 0.1], "color": suit},
        {"name": "riserLeft", "shape": "line", "radius": 0.02, "from": [-0.2, RISER_Y, 0.02],
         "to": [-0.18, -0.78, -0.02], "color": LINE_COLOR, "shadows": False},
        {"name": "riserRight", "shape": "line", "radius": 0.02, "from": [0.2, RISER_Y, 0.02],
         "to": [0.18, -0.78, -0.02], "color": LINE_COLOR, "shadows": False},
    ]
    return parts


def compact(value):
    return json.dumps(value, ensure_ascii=False, separators=(", ", ": "))


def write(path, data):
    """Readable and small: one line per part."""
    path.parent.mkdir(parents=True, exist_ok=True)
    if "components" not in data:
        path.write_text(json.dumps(data, indent=2, ensure_ascii=False) + "\n")
        return
    model = data["components"][0]
    head = {k: v for k, v in data.items() if k != "components"}
    lines = ["{"] + [f'  {compact(k)}: {compact(v)},' for k, v in head.items()]
    fields = "".join(f"{compact(k)}: {compact(v)}, " for k, v in model.items() if k not in ("type", "Parts"))
    lines.append('  "components": [ { "type": "ShapeModel", ' + fields + '"Parts": [')
    lines.append(",\n".join("    " + compact(part) for part in model["Parts"]))
    lines.append("  ] } ]")
    lines.append("}")
    path.write_text("\n".join(lines) + "\n")


def main():
    palette = json.loads(PALETTE.read_text())
    for n, look in enumerate(palette["skins"], start=1):
        write(SKINS / f"Skin{n}.json",
              {"name": f"Skin{n}", "look": look["name"],
               "components": [{"type": "ShapeModel", "OneMesh": True, "Parts": glider_parts(look)}]})
        write(PLAYERS / f"Player{n}.json",
              {"template": "Glider/PlayerGlider", "name": f"Player{n}",
               "children": [{"template": f"Glider/Skins/Skin{n}", "name": "Model"}]})
    for n, look in enumerate(palette["rivals"], start=1):
        write(SKINS / f"RivalSkin{n}.json",
              {"name": f"RivalSkin{n}", "look": look["name"],
               "components": [{"type": "ShapeModel", "OneMesh": True, "Parts": glider_parts(look)}]})
    print(f"wrote {len(palette['skins'])} skins, {len(palette['skins'])} players and "
          f"{len(palette['rivals'])} rival looks")


if __name__ == "__main__":
    main()
