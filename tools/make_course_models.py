#!/usr/bin/env python3
"""Writes the course objects' looks as templates under resources/Models/ for the stages to place:

  BoostRing, ItemBox, Balloon, Coin, Star         pickups and gates (with their motions)
  BuildingTall, BuildingWide, House, Tower,
  Block, BlockBlue, BlockPink                     the town's building blocks (origin on the ground)
  GoalArch                                        the finish
  GroundTile, Hill, Mountain                      the ground and the terrain around the course
  Tree, PineTree, Cloud                           scenery
  Car                                             a small car with "00_Stop" and "01_Run" motions

Each is a ShapeModel (with a MotionAnimator and particles where they move), so a stage template
places one with {"template": "Models/Coin", "position": [...]}. Run again after changing a look."""
import json
import math
import pathlib

ROOT = pathlib.Path(__file__).resolve().parent.parent
OUT = ROOT / "resources" / "Models"


def rgb(hex_color, alpha=1.0):
    v = hex_color.lstrip("#")
    return [round(int(v[i:i + 2], 16) / 255.0, 3) for i in (0, 2, 4)] + [alpha]


def model(parts, **fields):
    component = {"type": "ShapeModel", "Parts": parts}
    component.update(fields)
    return component


def take_trigger(rise=1.5):
    """A pickup taken: it pops, rises, fades and hides (ready to be shown again as it was)."""
    return {"motions": [{"motion": "pop", "peak": 1.5, "to": 0.2, "duration": 0.35},
                        {"motion": "move", "by": [0, rise, 0], "duration": 0.35},
                        {"motion": "fade", "duration": 0.35}], "after": "hide"}


def boost_ring():
    parts = [
        {"name": "ring", "shape": "torus", "radius": 3.0, "tube": 0.45, "segments": 40, "tubeSegments": 14,
         "rotation": [90, 0, 0], "color": rgb("#ff8c1a")},
        {"name": "glow", "shape": "torus", "radius": 2.5, "tube": 0.1, "segments": 40, "tubeSegments": 8,
         "rotation": [90, 0, 0], "color": rgb("#fff3a0"), "unlit": True, "shadows": False},
    ]
    for k, y in enumerate((-0.9, 0.0, 0.9)):
        parts.append({"name": f"arrow{k}", "shape": "cone", "radius": 0.45, "height": 0.8, "segments": 4,
                      "position": [0, y, 0], "rotation": [90, 0, 45], "scale": [1, 1, 0.35],
                      "color": rgb("#4cc9f0", 0.85), "unlit": True, "shadows": False})
    return {"name": "BoostRing", "components": [
        model(parts),
        {"type": "MotionAnimator", "States": {"Idle": [{"motion": "spin", "axis": [0, 0, 1], "speed": 40}]},
         "On": ["Idle"]}],
        "children": [{"name": "Sparkles", "components": [
            {"type": "ParticleEmitter", "Preset": "sparkles", "SpawnBox": [2.6, 2.6, 0.3], "EmitRate": 18}]}]}


def item_box():
    parts = [
        {"name": "shell", "shape": "box", "size": [1.4, 1.4, 1.4], "color": rgb("#4cc9f0", 0.55), "shadows": False},
        {"name": "gem", "shape": "box", "size": [0.7, 0.7, 0.7], "rotation": [45, 0, 45],
         "color": rgb("#ff4d9d"), "unlit": True},
    ]
    for k, (x, z) in enumerate(((-0.7, -0.7), (0.7, -0.7), (-0.7, 0.7), (0.7, 0.7))):
        parts.append({"name": f"edge{k}", "shape": "box", "size": [0.08, 1.48, 0.08], "position": [x, 0, z],
                      "color": rgb("#ffffff")})
    return {"name": "ItemBox", "components": [
        model(parts),
        {"type": "MotionAnimator",
         "States": {"Idle": [{"motion": "spin", "speed": 90}, {"motion": "bob", "height": 0.25, "period": 2.0}]},
         "Triggers": {"Take": take_trigger(1.0)}, "On": ["Idle"]}]}


def balloon(color="#ff4d6d"):
    parts = [
        {"name": "skin", "shape": "sphere", "radius": 1.0, "segments": 24, "rings": 16, "scale": [1, 1.18, 1],
         "color": rgb(color)},
        {"name": "shine", "shape": "sphere", "radius": 0.22, "position": [-0.45, 0.5, -0.72], "scale": [1, 1.4, 0.5],
         "color": rgb("#ffffff", 0.7), "unlit": True, "shadows": False},
        {"name": "knot", "shape": "cone", "radius": 0.14, "height": 0.22, "position": [0, -1.24, 0],
         "rotation": [180, 0, 0], "color": rgb(color)},
        {"name": "string", "shape": "line", "from": [0, -1.3, 0], "to": [0.1, -3.2, 0], "radius": 0.015,
         "color": rgb("#505866"), "shadows": False},
    ]
    return {"name": "Balloon", "components": [
        model(parts),
        {"type": "MotionAnimator",
         "States": {"Idle": [{"motion": "bob", "height": 0.3, "period": 3.0}]},
         "Triggers": {"Pop": {"motions": [{"motion": "pop", "peak": 1.35, "to": 0.05, "duration": 0.2}],
                              "after": "hide"}},
         "On": ["Idle"]}],
        "children": [{"name": "PopBurst", "components": [
            {"type": "ParticleEmitter", "Preset": "burst", "Color": rgb(color), "EndColor": rgb("#ffffff", 0.0)}]}]}


def coin():
    parts = [
        {"name": "face", "shape": "cylinder", "radius": 0.6, "height": 0.14, "segments": 28, "rotation": [90, 0, 0],
         "color": rgb("#ffc300")},
        {"name": "inner", "shape": "cylinder", "radius": 0.44, "height": 0.18, "segments": 28, "rotation": [90, 0, 0],
         "color": rgb("#ffe066")},
        {"name": "mark", "shape": "box", "size": [0.12, 0.42, 0.22], "color": rgb("#f29e00")},
    ]
    return {"name": "Coin", "components": [
        model(parts),
        {"type": "MotionAnimator", "States": {"Idle": [{"motion": "spin", "speed": 180}]},
         "Triggers": {"Take": take_trigger()}, "On": ["Idle"]}]}


def star():
    parts = [{"name": "heart", "shape": "sphere", "radius": 0.42, "scale": [1, 1, 0.5], "color": rgb("#ffd23f")}]
    for k in range(5):
        angle = 90 + 72 * k
        x, y = 0.55 * math.cos(math.radians(angle)), 0.55 * math.sin(math.radians(angle))
        parts.append({"name": f"point{k}", "shape": "cone", "radius": 0.3, "height": 0.75, "segments": 10,
                      "position": [round(x, 3), round(y, 3), 0], "rotation": [0, 0, angle - 90],
                      "scale": [1, 1, 0.45], "color": rgb("#ffd23f")})
    return {"name": "Star", "components": [
        model(parts),
        {"type": "MotionAnimator", "States": {"Idle": [{"motion": "spin", "speed": 120},
                                                       {"motion": "bob", "height": 0.2, "period": 1.6}]},
         "Triggers": {"Take": take_trigger()}, "On": ["Idle"]}],
        "children": [{"name": "Sparkles", "components": [
            {"type": "ParticleEmitter", "Preset": "sparkles", "SpawnBox": [0.9, 0.9, 0.9], "EmitRate": 12}]}]}


def building_tall():
    return {"name": "BuildingTall", "components": [model([
        {"name": "tower", "shape": "box", "size": [8, 24, 8], "position": [0, 12, 0], "texture": "Models/Textures/window",
         "uvScale": [4, 12], "color": rgb("#e3ecf7")},
        {"name": "roof", "shape": "box", "size": [8.6, 0.6, 8.6], "position": [0, 24.3, 0], "color": rgb("#6c7a89")},
        {"name": "unit", "shape": "box", "size": [2.4, 1.4, 2.0], "position": [1.8, 25.3, -1.5], "color": rgb("#adb5bd")},
    ])]}


def building_wide():
    return {"name": "BuildingWide", "components": [model([
        {"name": "block", "shape": "box", "size": [16, 10, 10], "position": [0, 5, 0], "texture": "Models/Textures/window",
         "uvScale": [8, 5], "color": rgb("#ffe5c7")},
        {"name": "roof", "shape": "box", "size": [16.6, 0.6, 10.6], "position": [0, 10.3, 0], "color": rgb("#b5651d")},
        {"name": "sign", "shape": "box", "size": [6, 1.6, 0.3], "position": [0, 8.2, -5.2], "color": rgb("#ff595e"),
         "unlit": True},
    ])]}


def house(wall="#fff3e0", roof="#e63946"):
    return {"name": "House", "components": [model([
        {"name": "walls", "shape": "box", "size": [6, 4, 6], "position": [0, 2, 0], "color": rgb(wall)},
        {"name": "roof", "shape": "cone", "radius": 4.7, "height": 2.8, "segments": 4, "position": [0, 5.4, 0],
         "rotation": [0, 45, 0], "color": rgb(roof)},
        {"name": "door", "shape": "box", "size": [1.2, 2.0, 0.2], "position": [0, 1.0, -3.05], "color": rgb("#8d5524")},
        {"name": "window", "shape": "box", "size": [1.2, 1.0, 0.2], "position": [1.8, 2.5, -3.05],
         "color": rgb("#8ecae6")},
        {"name": "chimney", "shape": "box", "size": [0.8, 2.0, 0.8], "position": [1.6, 6.0, 1.2],
         "color": rgb("#9c6644")},
    ])]}


def tower():
    return {"name": "Tower", "components": [model([
        {"name": "shaft", "shape": "cylinder", "radius": 3, "height": 18, "segments": 20, "position": [0, 9, 0],
         "color": rgb("#dfe7ec")},
        {"name": "band", "shape": "cylinder", "radius": 3.15, "height": 1.0, "segments": 20, "position": [0, 14, 0],
         "color": rgb("#3a86ff")},
        {"name": "roof", "shape": "cone", "radius": 3.7, "height": 4.5, "segments": 20, "position": [0, 20.25, 0],
         "color": rgb("#3a86ff")},
    ])]}


def block(name="Block", color="#ffb703"):
    return {"name": name, "components": [model([
        {"name": "block", "shape": "box", "size": [4, 4, 4], "position": [0, 2, 0], "color": rgb(color)},
        {"name": "cap", "shape": "box", "size": [4.2, 0.3, 4.2], "position": [0, 4.15, 0], "color": rgb("#ffffff")},
    ])]}


def goal_arch():
    return {"name": "GoalArch", "components": [model([
        {"name": "arch", "shape": "torus", "radius": 8, "tube": 0.9, "segments": 48, "tubeSegments": 12,
         "rotation": [90, 0, 0], "texture": "Models/Textures/checker", "uvScale": [12, 1], "color": rgb("#ffffff")},
        {"name": "banner", "shape": "box", "size": [9, 1.8, 0.3], "position": [0, 7.4, -0.6], "color": rgb("#e63946")},
        {"name": "stripe", "shape": "box", "size": [9.02, 0.3, 0.32], "position": [0, 7.4, -0.6],
         "color": rgb("#ffd23f"), "unlit": True},
        {"name": "flagLeft", "shape": "cone", "radius": 0.5, "height": 1.4, "position": [-4.4, 9.2, 0],
         "color": rgb("#ffd23f")},
        {"name": "flagRight", "shape": "cone", "radius": 0.5, "height": 1.4, "position": [4.4, 9.2, 0],
         "color": rgb("#ffd23f")},
    ])]}


def ground_tile():
    return {"name": "GroundTile", "components": [model([
        {"name": "grass", "shape": "plane", "width": 200, "depth": 200, "subdivisions": 4,
         "texture": "Models/Textures/grass", "uvScale": [40, 40], "color": rgb("#ffffff"), "shadows": False},
    ])]}


def hill():
    return {"name": "Hill", "components": [model([
        {"name": "hill", "shape": "sphere", "radius": 1, "segments": 32, "rings": 16, "scale": [30, 12, 30],
         "color": rgb("#6cbf5a")},
    ])]}


def mountain():
    return {"name": "Mountain", "components": [model([
        {"name": "rock", "shape": "cone", "radius": 40, "height": 36, "segments": 10, "position": [0, 18, 0],
         "color": rgb("#7f9c88")},
        {"name": "snow", "shape": "cone", "radius": 12.3, "height": 11, "segments": 10, "position": [0, 30.6, 0],
         "color": rgb("#ffffff")},
    ])]}


def tree():
    return {"name": "Tree", "components": [model([
        {"name": "trunk", "shape": "cylinder", "radius": 0.3, "height": 2.4, "segments": 10, "position": [0, 1.2, 0],
         "color": rgb("#8d5a3b")},
        {"name": "crown", "shape": "sphere", "radius": 1.5, "segments": 16, "rings": 10, "position": [0, 3.3, 0],
         "color": rgb("#52b788")},
        {"name": "crownLeft", "shape": "sphere", "radius": 1.0, "segments": 14, "rings": 8, "position": [-0.9, 2.8, 0.3],
         "color": rgb("#40916c")},
        {"name": "crownRight", "shape": "sphere", "radius": 1.1, "segments": 14, "rings": 8, "position": [0.9, 2.9, -0.2],
         "color": rgb("#74c69d")},
    ])]}


def pine_tree():
    return {"name": "PineTree", "components": [model([
        {"name": "trunk", "shape": "cylinder", "radius": 0.25, "height": 1.6, "segments": 8, "position": [0, 0.8, 0],
         "color": rgb("#7f5539")},
        {"name": "low", "shape": "cone", "radius": 1.6, "height": 2.2, "segments": 14, "position": [0, 2.4, 0],
         "color": rgb("#2d6a4f")},
        {"name": "mid", "shape": "cone", "radius": 1.25, "height": 1.9, "segments": 14, "position": [0, 3.5, 0],
         "color": rgb("#40916c")},
        {"name": "top", "shape": "cone", "radius": 0.85, "height": 1.6, "segments": 14, "position": [0, 4.5, 0],
         "color": rgb("#52b788")},
    ])]}


def cloud():
    puffs = [((0, 0, 0), 2.2), ((2.2, -0.3, 0.3), 1.7), ((-2.1, -0.4, -0.2), 1.6), ((0.9, 1.0, 0.4), 1.5),
             ((-0.9, 0.8, -0.5), 1.3)]
    parts = [{"name": f"puff{k}", "shape": "sphere", "radius": r, "segments": 16, "rings": 10, "position": list(p),
              "scale": [1, 0.8, 1], "color": rgb("#ffffff"), "shadows": False} for k, (p, r) in enumerate(puffs)]
    return {"name": "Cloud", "components": [model(parts, CastShadows=False)]}


def car(body="#e63946"):
    """A small car, 1.4 long, its wheels turning while "01_Run" is on (as it is until a script stops it)."""
    wheels = []
    for n, (x, z) in enumerate([(-0.36, 0.45), (0.36, 0.45), (-0.36, -0.45), (0.36, -0.45)]):
        wheels.append({"name": f"Wheel{n}", "position": [x, 0.18, z], "components": [model([
            {"name": "tyre", "shape": "cylinder", "radius": 0.18, "height": 0.14, "segments": 12,
             "rotation": [0, 0, 90], "color": rgb("#222222")},
            {"name": "hub", "shape": "box", "size": [0.15, 0.2, 0.06], "color": rgb("#d9d9d9")}])]})
    spin = [{"motion": "spin", "target": f"Wheel{n}", "axis": [1, 0, 0], "speed": 320} for n in range(4)]
    return {"name": "Car", "components": [
        model([
            {"name": "body", "shape": "box", "size": [0.72, 0.32, 1.4], "position": [0, 0.34, 0], "color": rgb(body)},
            {"name": "cabin", "shape": "box", "size": [0.62, 0.28, 0.7], "position": [0, 0.64, -0.08],
             "color": rgb("#f1faee")},
            {"name": "windscreen", "shape": "box", "size": [0.56, 0.2, 0.04], "position": [0, 0.64, 0.28],
             "color": rgb("#457b9d")},
            {"name": "lampLeft", "shape": "box", "size": [0.14, 0.08, 0.03], "position": [-0.24, 0.38, 0.71],
             "color": rgb("#fff3b0"), "unlit": True},
            {"name": "lampRight", "shape": "box", "size": [0.14, 0.08, 0.03], "position": [0.24, 0.38, 0.71],
             "color": rgb("#fff3b0"), "unlit": True}]),
        {"type": "MotionAnimator", "States": {"00_Stop": [], "01_Run": spin + [
            {"motion": "bob", "height": 0.015, "period": 0.4}]}, "On": ["01_Run"]}],
        "children": wheels}


def compact(value):
    return json.dumps(value, ensure_ascii=False, separators=(", ", ": "))


def write(name, data):
    """One line per part, the rest indented."""
    OUT.mkdir(parents=True, exist_ok=True)
    lines = ["{"]
    items = list(data.items())
    for n, (key, value) in enumerate(items):
        end = "," if n + 1 < len(items) else ""
        if key == "components":
            lines.append('  "components": [')
            for c, component in enumerate(value):
                cend = "," if c + 1 < len(value) else ""
                if component["type"] == "ShapeModel":
                    extra = "".join(f", {compact(k)}: {compact(v)}" for k, v in component.items()
                                    if k not in ("type", "Parts"))
                    lines.append(f'    {{ "type": "ShapeModel"{extra}, "Parts": [')
                    lines.append(",\n".join("      " + compact(p) for p in component["Parts"]))
                    lines.append("    ] }" + cend)
                else:
                    lines.append("    " + compact(component) + cend)
            lines.append("  ]" + end)
        else:
            lines.append(f"  {compact(key)}: {compact(value)}{end}")
    lines.append("}")
    (OUT / f"{name}.json").write_text("\n".join(lines) + "\n")


def main():
    models = {"BoostRing": boost_ring(), "ItemBox": item_box(), "Balloon": balloon(), "Coin": coin(),
              "Star": star(), "BuildingTall": building_tall(), "BuildingWide": building_wide(), "House": house(),
              "Tower": tower(), "Block": block(), "BlockBlue": block("BlockBlue", "#4d9de0"),
              "BlockPink": block("BlockPink", "#f15bb5"), "GoalArch": goal_arch(), "GroundTile": ground_tile(),
              "Hill": hill(), "Mountain": mountain(), "Tree": tree(), "PineTree": pine_tree(), "Cloud": cloud(),
              "Car": car(), "CarBlue": car("#1d70b8"), "CarYellow": car("#ffb703")}
    for name, data in models.items():
        write(name, data)
    print(f"wrote {len(models)} models to {OUT}")


if __name__ == "__main__":
    main()
