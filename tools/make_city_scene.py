#!/usr/bin/env python3
"""Writes resources/Scenes/City.json: the city showcase (./play --scene City, or ?scene=City in the
browser).

A small town of three avenues along z and four cross streets, its blocks filled with buildings that
each get their own pastel tint (BuildingColor), a square ("Hiroba") with a fountain, and cars that
drive round the blocks through the streets with path-finding agents (AICarMove on a NavAgent; the
streets carry the NavSurface the navigation mesh is baked from). On screen: the tour buttons
"Hiroba", "Street" and "Rotary" (MoveCamera), the frame-rate label (ViewFPS), and interface buttons
for the sky (sunny, cloudy, night), the weather (clear, wind, rain) and the camera shots
(CameraController, bound by CityShowcaseScript).

The layout is drawn from a fixed seed, so running the script again writes the same file.
Run: python3 tools/make_city_scene.py"""
import json
import pathlib
import random

OUT = pathlib.Path(__file__).resolve().parent.parent / "resources" / "Scenes" / "City.json"
AVENUES_X = [-12, 0, 12]          # streets along z
CROSS_Z = [-48, -30, -12, 6]      # streets along x
STREET_WIDTH = 3
TOWN_X = (-18, 18)
TOWN_Z = (-60, 12)
STREET_Y = 0.02
SQUARE = (6, -21)                 # the block of the square, by its centre
BUTTON_COLOR = [0.12, 0.2, 0.36, 0.85]
BUILDINGS = [("Models/BuildingTall", (8, 26, 8)), ("Models/BuildingWide", (16, 10.6, 10)),
             ("Models/House", (6, 6.8, 6)), ("Models/Tower", (7.4, 22.5, 7.4))]


def street(name, center, size):
    return {"name": name, "position": [center[0], STREET_Y, center[1]], "components": [
        {"type": "ShapeModel", "CastShadows": False, "Parts": [
            {"shape": "plane", "width": size[0], "depth": size[1], "color": [0.36, 0.37, 0.4, 1],
             "shadows": False}]}]}


def streets():
    children = []
    length = TOWN_Z[1] - TOWN_Z[0]
    for x in AVENUES_X:
        children.append(street(f"Avenue{x:+d}", (x, (TOWN_Z[0] + TOWN_Z[1]) / 2), (STREET_WIDTH, length)))
    width = TOWN_X[1] - TOWN_X[0]
    for z in CROSS_Z:
        children.append(street(f"Street{z:+d}", (0, z), (width, STREET_WIDTH)))
    return {"name": "Streets", "components": [
        {"type": "NavSurface", "CellSize": 0.15, "CellHeight": 0.1, "AgentRadius": 0.35, "AgentHeight": 1.2,
         "MaxClimb": 0.2}], "children": children}


def blocks():
    """Centre and size of every block between the streets."""
    xs = [TOWN_X[0]] + AVENUES_X + [TOWN_X[1]]
    zs = [TOWN_Z[0]] + CROSS_Z + [TOWN_Z[1]]
    half = STREET_WIDTH / 2
    for i in range(len(xs) - 1):
        for j in range(len(zs) - 1):
            x0, x1 = xs[i] + (half if i > 0 else 0), xs[i + 1] - half
            z0, z1 = zs[j] + (half if j > 0 else 0), zs[j + 1] - (half if j + 1 < len(zs) - 1 else 0)
            if x1 - x0 > 3 and z1 - z0 > 3:
                yield ((x0 + x1) / 2, (z0 + z1) / 2), (x1 - x0, z1 - z0)


def buildings(rng):
    children = []
    for (cx, cz), (w, d) in blocks():
        if abs(cx - SQUARE[0]) < 1 and abs(cz - SQUARE[1]) < 1:
            continue
        # Two or four lots per block.
        lots_x = 2 if w > 8 else 1
        lots_z = 2 if d > 8 else 1
        for a in range(lots_x):
            for b in range(lots_z):
                lot_w, lot_d = w / lots_x, d / lots_z
                x = cx - w / 2 + lot_w * (a + 0.5)
                z = cz - d / 2 + lot_d * (b + 0.5)
                path, extent = rng.choice(BUILDINGS)
                footprint = min(lot_w, lot_d) * rng.uniform(0.6, 0.8)
                scale = round(footprint / max(extent[0], extent[2]), 3)
                height = round(scale * (rng.uniform(0.35, 0.6) if extent[1] > 15 else rng.uniform(0.8, 1.1)), 3)
                children.append({"template": path, "name": f"Building_{len(children):02d}",
                                 "position": [round(x, 2), 0, round(z, 2)],
                                 "rotation": [0, rng.choice([0, 90, 180, 270]), 0],
                                 "scale": [scale, height, scale],
                                 "components": [{"type": "BuildingColor"}]})
    return {"name": "Buildings", "children": children}


def square():
    (cx, cz), (w, d) = next(b for b in blocks() if abs(b[0][0] - SQUARE[0]) < 1 and abs(b[0][1] - SQUARE[1]) < 1)
    return {"name": "Hiroba", "position": [cx, 0, cz], "children": [
        {"name": "Paving", "position": [0, 0.01, 0], "components": [{"type": "ShapeModel", "Parts": [
            {"shape": "plane", "width": w, "depth": d, "color": [0.86, 0.8, 0.7, 1], "shadows": False}]}]},
        {"name": "Fountain", "components": [{"type": "ShapeModel", "Parts": [
            {"name": "basin", "shape": "cylinder", "radius": 2.2, "height": 0.5, "segments": 28, "position": [0, 0.25, 0],
             "color": [0.8, 0.82, 0.85, 1]},
            {"name": "water", "shape": "cylinder", "radius": 2.0, "height": 0.05, "segments": 28,
             "position": [0, 0.5, 0], "color": [0.35, 0.65, 0.95, 1]},
            {"name": "column", "shape": "cylinder", "radius": 0.25, "height": 1.6, "position": [0, 1.1, 0],
             "color": [0.8, 0.82, 0.85, 1]}]},
            {"type": "ParticleEmitter", "Preset": "sparkles", "Offset": [0, 1.9, 0], "Color": [0.7, 0.85, 1, 1],
             "EmitRate": 18, "SpawnBox": [0.3, 0.2, 0.3]}]},
        {"template": "Models/Tree", "name": "TreeA", "position": [-w / 2 + 1.5, 0, -d / 2 + 1.5], "scale": [0.4] * 3},
        {"template": "Models/Tree", "name": "TreeB", "position": [w / 2 - 1.5, 0, d / 2 - 1.5], "scale": [0.4] * 3},
        {"template": "Models/PineTree", "name": "TreeC", "position": [w / 2 - 1.5, 0, -d / 2 + 1.5],
         "scale": [0.4] * 3}]}


# Each car: its look, and its loop of street corners (waypoint 0 is where it starts).
CARS = [
    ("Models/Car", [(-12, -48), (0, -48), (0, -30), (-12, -30)]),
    ("Models/CarBlue", [(0, -30), (12, -30), (12, -12), (0, -12)]),
    ("Models/CarYellow", [(12, 6), (12, -12), (-12, -12), (-12, 6)]),
    ("Models/Car", [(-12, -12), (0, -12), (0, 6), (-12, 6)]),
    ("Models/CarBlue", [(12, -48), (12, -30), (0, -30), (0, -48)]),
    ("Models/CarYellow", [(0, 6), (0, -48), (12, -48), (12, 6)]),
]


def cars():
    children = []
    for n, (look, loop) in enumerate(CARS):
        points = [{"name": f"P{k}", "position": [x, STREET_Y, z]} for k, (x, z) in enumerate(loop)]
        # Waypoint 0 faces waypoint 1, so a car placed there points the way it goes.
        dx, dz = loop[1][0] - loop[0][0], loop[1][1] - loop[0][1]
        heading = 90 if dx > 0 else 270 if dx < 0 else 0 if dz > 0 else 180
        points[0]["rotation"] = [0, heading, 0]
        children.append({"name": f"Route{n}", "children": points})
        car = {"name": f"Car{n}", "position": [loop[0][0], STREET_Y, loop[0][1]], "rotation": [0, heading, 0],
               "components": [
                   {"type": "NavAgent", "Speed": 1, "Radius": 0.35, "Height": 1.2, "Acceleration": 3,
                    "AngularSpeed": 240},
                   {"type": "AICarMove", "targetAICar": {"ref": f"Cars/Car{n}/Body"},
                    "targetNavMeshObjects": [{"ref": f"Cars/Route{n}/P{k}"} for k in range(len(loop))]}],
               "children": [{"template": look, "name": "Body"},
                            {"name": "CameraMount", "position": [0, 1.6, -3.2], "rotation": [16, 0, 0]}]}
        children.append(car)
    return {"name": "Cars", "children": children}


def shots():
    """CameraController's shots by number (its street shots start again at fixed z)."""
    spots = {0: ((0, 16, 22), (32, 180, 0)), 1: ((6, 9, -8), (40, 180, 0)), 2: ((-26, 10, -20), (24, 90, 0)),
             3: ((26, 10, -40), (24, -90, 0)), 4: ((0, 30, -24), (80, 180, 0)),
             5: ((-10.5, 1.6, -14), (4, 180, 0)), 6: ((10.5, 1.6, -44), (4, 0, 0)),
             7: ((1.5, 1.6, -58), (4, 0, 0)), 8: ((0, 3, -30), (10, 0, 0))}
    return {"name": "Shots", "children": [{"name": f"Shot{n}", "position": list(p), "rotation": list(r)}
                                          for n, (p, r) in sorted(spots.items())]}


def button(name, label, x, y, width=300, height=110):
    return {"name": name, "components": [
        {"type": "UiRect", "Anchor": [0, 0], "Pivot": [0, 0], "Position": [x, y], "Size": [width, height]},
        {"type": "ImageWidget", "Picture": "Framework/Graphics/button", "Color": BUTTON_COLOR},
        {"type": "ButtonWidget"}],
        "children": [{"name": "Caption", "components": [
            {"type": "UiRect", "Stretch": True},
            {"type": "TextWidget", "Text": label, "FontSize": 46, "ShadowColor": [0, 0, 0, 0.5]}]}]}


SKY_BUTTONS = [("BtnSunny", "Sunny"), ("BtnCloudy", "Cloudy"), ("BtnNight", "Night")]
WEATHER_BUTTONS = [("BtnClear", "Clear"), ("BtnWind", "Wind"), ("BtnRain", "Rain")]
SHOT_BUTTONS = [("BtnView", "View", 0), ("BtnRoll", "Roll", 1), ("BtnAvenue", "Avenue", 5),
                ("BtnUptown", "Uptown", 6), ("BtnTurn", "Turn", 8), ("BtnCar", "Car", 200)]


def canvas():
    children = []
    row_y = [420, 290, 160]
    for i, (name, label) in enumerate(SKY_BUTTONS):
        children.append(button(name, label, 60 + i * 330, row_y[0]))
    for i, (name, label) in enumerate(WEATHER_BUTTONS):
        children.append(button(name, label, 60 + i * 330, row_y[1]))
    for i, (name, label, _) in enumerate(SHOT_BUTTONS):
        children.append(button(name, label, 40 + i * 170, row_y[2], 160, 110))
    return {"name": "Canvas", "components": [{"type": "UiCanvas"}], "children": children}


def scene():
    rng = random.Random(2808)
    showcase = {"type": "CityShowcaseScript", "Ambient": {"ref": "Ambient"}, "Cameras": {"ref": "Director"},
                "Tour": {"ref": "Tour"},
                "SkyButtons": [{"ref": f"Canvas/{name}"} for name, _ in SKY_BUTTONS],
                "WeatherButtons": [{"ref": f"Canvas/{name}"} for name, _ in WEATHER_BUTTONS],
                "ShotButtons": [{"ref": f"Canvas/{name}"} for name, _, _ in SHOT_BUTTONS],
                "ShotNumbers": [number for _, _, number in SHOT_BUTTONS],
                "Environment": {"ref": "Environment"},
                "SkyAmbients": [[0.55, 0.58, 0.64, 1], [0.42, 0.44, 0.48, 1], [0.1, 0.12, 0.2, 1]]}
    return {"objects": [
        {"name": "Main Camera", "tag": "MainCamera", "position": [0, 16, 22], "rotation": [32, 180, 0],
         "components": [{"type": "ViewCamera", "FieldOfView": 60, "Near": 0.2, "Far": 600}],
         "children": [
             {"name": "Wind", "active": False, "position": [0, 0, 8],
              "components": [{"type": "ParticleEmitter", "Preset": "wind", "Seed": 5}]},
             {"name": "Rain", "active": False, "position": [0, 4, 6],
              "components": [{"type": "ParticleEmitter", "Preset": "rain", "Seed": 9}]}]},
        {"name": "Sun", "rotation": [50, -30, 0],
         "components": [{"type": "SunLight", "Color": [1, 0.96, 0.88, 1], "Intensity": 0.5}]},
        {"name": "StreetLamp", "active": False, "position": [SQUARE[0], 9, SQUARE[1]], "rotation": [90, 0, 0],
         "components": [{"type": "SpotLamp", "Color": [1, 0.85, 0.55, 1], "Intensity": 2.2, "Angle": 110,
                         "Range": 40}]},
        {"name": "Environment", "components": [
            {"type": "SceneEnvironment", "Ambient": [0.55, 0.58, 0.64, 1], "Fog": True,
             "FogColor": [0.78, 0.86, 0.95, 1], "FogStart": 60, "FogEnd": 260, "Shadows": True,
             "ShadowExtent": 40, "ShadowMapSize": 2048}]},
        {"name": "Skies", "children": [
            {"name": "Sunny", "components": [{"type": "SkyDome", "ZenithColor": [0.18, 0.42, 0.86, 1],
                                              "HorizonColor": [0.74, 0.87, 0.98, 1], "CloudCover": 0.3}]},
            {"name": "Cloudy", "components": [{"type": "SkyDome", "ZenithColor": [0.45, 0.5, 0.58, 1],
                                               "HorizonColor": [0.72, 0.75, 0.8, 1], "CloudCover": 0.95,
                                               "CloudColor": [0.85, 0.86, 0.9, 1], "SunVisible": False}]},
            {"name": "Night", "components": [{"type": "SkyDome", "ZenithColor": [0.01, 0.02, 0.08, 1],
                                              "HorizonColor": [0.08, 0.1, 0.22, 1], "GroundColor": [0.04, 0.05, 0.08, 1],
                                              "CloudCover": 0.15, "CloudColor": [0.2, 0.22, 0.3, 1],
                                              "SunColor": [0.9, 0.92, 1, 1], "SunSize": 2}]}]},
        {"name": "Ground", "template": "Models/GroundTile", "position": [0, 0, -24], "scale": [0.6, 1, 0.6]},
        streets(),
        buildings(rng),
        square(),
        cars(),
        shots(),
        {"name": "Director", "components": [
            {"type": "CameraController", "cameraObject": {"ref": "Main Camera"},
             "targetCameraPoints": [{"ref": f"Shots/Shot{n}"} for n in range(9)],
             "targetCameraFlyingCharacter": {"ref": "Cars/Car0/CameraMount"},
             "targetCameraAIDrivingCar": {"ref": "Cars/Car2/CameraMount"}}]},
        {"name": "Tour", "components": [
            {"type": "MoveCamera", "targetCamera": {"ref": "Main Camera"},
             "cameraPositions": [[0, 16, 22], [-1.5, 1.4, -14], [0, 2.6, -30]],
             "cameraRotaions": [[32, 180, 0], [5, 180, 0], [8, 0, 0]]}]},
        {"name": "Ambient", "components": [
            {"type": "AmbientController", "cameraObject": {"ref": "Main Camera"}, "lightObject": {"ref": "Sun"},
             "spotLightObject": {"ref": "StreetLamp"},
             "skyboxMaterials": [{"ref": "Skies/Sunny"}, {"ref": "Skies/Cloudy"}, {"ref": "Skies/Night"}],
             "particleObjects": [{"ref": "Main Camera/Wind"}, {"ref": "Main Camera/Rain"}]}]},
        {"name": "Stats", "components": [{"type": "SetFPS"}, {"type": "ViewFPS"}]},
        {"name": "Showcase", "components": [showcase]},
        canvas(),
    ]}


def dumps(value, indent=0):
    """One object member or list entry per line; short ones stay on one line."""
    text = json.dumps(value, ensure_ascii=False)
    if len(text) + 2 * indent < 110:
        return text
    pad = "  " * indent
    if isinstance(value, dict):
        items = [f'{pad}  {json.dumps(k)}: {dumps(v, indent + 1)}' for k, v in value.items()]
        return "{\n" + ",\n".join(items) + "\n" + pad + "}"
    if isinstance(value, list):
        items = [f"{pad}  {dumps(v, indent + 1)}" for v in value]
        return "[\n" + ",\n".join(items) + "\n" + pad + "]"
    return text


OUT.write_text(dumps(scene()) + "\n")
print(f"wrote {OUT}")
