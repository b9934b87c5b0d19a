#!/usr/bin/env python3
"""Writes the race stages resources/Stage/Stage1.json ... Stage5.json.

Every stage is a city laid out on a grid, flown along +z from the start marker to the goal line:

  - lanes of buildings run along z at x = 0, +-LANE_SPACING, ...; between two lanes lies a street
    that is clear at every height, so a glider flying straight down a street meets nothing;
  - buildings stand in rows across the course, ROW_SPACING apart, with a gap between two rows; a few
    carry a rooftop tank, and the lanes nearest the start marker hold towers taller than the start
    height, so a player who flies straight ahead has to dodge;
  - the first START_CLEAR and the last GOAL_CLEAR units of the course are open ground;
  - every third row is a wall across the whole course instead, from the ground to above the
    ceiling, with a wide gate in the street at +-GATE_X (on alternate sides), the stage's short
    cut (a narrow gap between two towers in one street near the middle) and a gap at each end;
  - so each stage has three lines: the safe line ("CheckPoint0") weaves through the gates and
    changes street only inside a gap between two rows, the line of rings hangs along it, and the
    short cut ("CheckPoint1") keeps to one street through every wall's narrow gap;
  - the rivals start in the chase camera's view, a little ahead of the player;
  - the goal line is a wall-like trigger volume across the whole flyable cross-section at the goal's
    z: from below the ground to above the flight ceiling, from one side limit to the other;
  - asphalt streets run between the lanes and across the gaps between rows; they carry the
    navigation surface of a few cars (path-finding agents, baked when the stage loads) that drive
    round blocks near the middle, seen from above; the cars have no physics volume, so no glider
    or sweep ever meets them, and each building's model gets its own pastel tint (BuildingColor);
  - every stage is bounded: a flight ceiling above the start height (the towers reach through it,
    so climbing never clears them), a side limit on each side of the city, and ground that reaches
    past all of them; the bounds are plain solids that gliders slide along.

The layouts are drawn from a fixed seed per stage, so running the script again writes the same files.
Models under resources/Models/ are added as children where their template files exist.

Run: python3 tools/make_stages.py
"""
import json
import math
import pathlib
import random

ROOT = pathlib.Path(__file__).resolve().parent.parent / "resources"
STAGE_DIR = ROOT / "Stage"

LANE_SPACING = 100      # between the centre lines of two building lanes
ROW_SPACING = 150       # between the centre lines of two building rows
ROW_DEPTH_MAX = 50      # a building's extent along z, at most
LANE_WIDTH_MAX = 60     # a building's extent along x, at most (streets stay 40 wide)
START_CLEAR = 420       # open ground after the start line: seven seconds of flight before a building
GOAL_CLEAR = 300        # open ground before the goal line
PLAYER_START = (0, 220, 0)
GOAL_HEIGHT = 150       # centre height of the goal line's volume
GOAL_DEPTH = 6
CEILING = 300           # the flight ceiling's underside
BOUND_THICKNESS = 60    # of the ceiling and the side limits, so that no glider passes through
BOUND_REACH = 800       # how far the ground, ceiling and side limits reach before the start and past the goal
TOWER_ABOVE_CEILING = 40
ROUTE_START_HEIGHT = 212
RING_HEIGHT = 208       # the line of rings flies at about the start height
GAP_CROSS = 40          # a street change runs from this far before a gap's centre to as far after it
ROUTE_ROW_MARGIN = 30   # route markers stand this far before and after the centre of a row they pass
WALL_EVERY = 3          # every third row of buildings is a wall across the whole course
WALL_DEPTH = 30
WALL_HEIGHT = CEILING + TOWER_ABOVE_CEILING
GATE_X = 150            # a wall's wide gate stands in the street at +-GATE_X, on alternate sides
GATE_WIDTH = 44
SLOT_WIDTH = 12         # a short cut between two towers; a glider is 5.6 wide
TOWER_WIDTH = 24        # the towers either side of a short cut
OUTER_GAP = 30          # a way through at each end of a wall, beside the side limit
WALL_PIECE_MAX = 60     # a wall is dressed with models at most this wide
GATE_RING_BEFORE = 60   # a ring hangs this far before each gate

# Pilot kinds as the race controller numbers them.
LOSER, NORMAL, RIVAL = 0, 1, 2

# Each stage's own look: sky, light, air, palette and kit, and weather.
THEMES = {
    # A sunny city: the game scene's own light and air, white towers, glass and brick.
    1: dict(sky=dict(ZenithColor=[0.18, 0.42, 0.85, 1], HorizonColor=[0.72, 0.84, 0.96, 1], CloudCover=0.35)),
    # A harbour by the sea: sand, warm warehouses, pale lighthouses, the sea on the left.
    2: dict(sky=dict(ZenithColor=[0.22, 0.5, 0.86, 1], HorizonColor=[0.93, 0.9, 0.8, 1], CloudCover=0.2),
            environment=dict(Ambient=[0.52, 0.52, 0.55, 1], FogColor=[0.8, 0.86, 0.92, 1], FogStart=300,
                             FogEnd=2200),
            ground_color=[0.76, 0.72, 0.64, 1], low_tint=[1.0, 0.62, 0.42, 1], tall_tint=[0.8, 0.92, 1.0, 1],
            tower_tint=[1.0, 0.82, 0.78, 1], sea=[0.2, 0.5, 0.85, 1]),
    # A night city lit by spot lights: a dark sky, blue-grey blocks, red beacons, a lamp on the player.
    3: dict(sky=dict(ZenithColor=[0.01, 0.02, 0.08, 1], HorizonColor=[0.12, 0.09, 0.3, 1], SunVisible=False,
                     CloudCover=0.25, CloudColor=[0.2, 0.2, 0.3, 1]),
            sun=dict(rotation=[55, 30, 0], Color=[0.55, 0.65, 1.0, 1], Intensity=0.45),
            environment=dict(Ambient=[0.2, 0.22, 0.36, 1], FogColor=[0.05, 0.06, 0.15, 1], FogStart=150,
                             FogEnd=1400),
            ground_color=[0.16, 0.17, 0.22, 1], low_tint=[0.5, 0.55, 0.8, 1], tall_tint=[0.6, 0.62, 0.9, 1],
            tower_tint=[0.7, 0.7, 0.95, 1], beacons=True,
            lamp=dict(Color=[1.0, 0.9, 0.7, 1], Intensity=2.5, Angle=70, Range=160)),
    # A windy dusk: an orange sky, a low sun, dry grass and wind streaks around the glider.
    4: dict(sky=dict(ZenithColor=[0.24, 0.18, 0.45, 1], HorizonColor=[1.0, 0.52, 0.28, 1],
                     SunColor=[1.0, 0.55, 0.3, 1], SunSize=5, CloudCover=0.5, CloudColor=[1.0, 0.7, 0.6, 1]),
            sun=dict(rotation=[12, -50, 0], Color=[1.0, 0.62, 0.38, 1], Intensity=0.95),
            environment=dict(Ambient=[0.5, 0.4, 0.45, 1], FogColor=[0.95, 0.62, 0.45, 1], FogStart=250,
                             FogEnd=1800),
            ground_tint=[1.0, 0.7, 0.35, 1], low_tint=[1.0, 0.78, 0.7, 1], tall_tint=[0.95, 0.8, 0.85, 1],
            tower_tint=[1.0, 0.85, 0.75, 1],
            weather=dict(Preset="wind", EmitRate=40, SpawnBox=[14, 8, 10])),
    # A rainy old town: an overcast sky, close grey fog, rain, stone towers and houses with roofs.
    5: dict(sky=dict(ZenithColor=[0.4, 0.44, 0.5, 1], HorizonColor=[0.6, 0.63, 0.67, 1], SunVisible=False,
                     CloudCover=0.95, CloudColor=[0.55, 0.57, 0.6, 1]),
            sun=dict(rotation=[60, -20, 0], Color=[0.85, 0.88, 0.95, 1], Intensity=0.55),
            environment=dict(Ambient=[0.5, 0.52, 0.57, 1], FogColor=[0.56, 0.59, 0.63, 1], FogStart=120,
                             FogEnd=1100),
            ground_tint=[0.55, 0.7, 0.52, 1], low_model="Models/House", low_tint=[0.95, 0.86, 0.72, 1],
            tall_tint=[0.78, 0.72, 0.66, 1], tower_tint=[0.85, 0.62, 0.5, 1],
            weather=dict(Preset="rain", EmitRate=260, SpawnBox=[30, 1, 30])),
}

STAGES = [
    # Stage 1: the full field, all three kinds of pilot; a gap between two towers down x = 50.
    dict(number=1, theme=THEMES[1], seed=101, length=2400, half_lanes=3, fill=0.8, towers=0.55, height=(40, 200),
         short_cut_x=50, first_gate=-1,
         rivals=[(RIVAL, 0), (NORMAL, 0), (LOSER, 0), (NORMAL, 0), (RIVAL, 0)]),
    # Stage 2: a short hop with three pilots; a gap between two lighthouses down x = -50.
    dict(number=2, theme=THEMES[2], seed=202, length=2000, half_lanes=2, fill=0.7, towers=0.45, height=(30, 170),
         short_cut_x=-50, first_gate=1,
         rivals=[(NORMAL, 0), (LOSER, 0), (RIVAL, 0)]),
    # Stage 3: a long run through tall blocks with four pilots; a gap between two towers down x = -50.
    dict(number=3, theme=THEMES[3], seed=303, length=2800, half_lanes=3, fill=0.9, towers=0.6, height=(60, 210),
         short_cut_x=-50, first_gate=1,
         rivals=[(LOSER, 0), (RIVAL, 0), (NORMAL, 0), (NORMAL, 0)]),
    # Stage 4: the shortest race, a sparse town and two pilots; a gap between two towers down x = -50.
    dict(number=4, theme=THEMES[4], seed=404, length=1900, half_lanes=2, fill=0.55, towers=0.4, height=(30, 150),
         short_cut_x=-50, first_gate=1,
         rivals=[(RIVAL, 0), (NORMAL, 0)]),
    # Stage 5: the longest race, a dense downtown and the full field; a gap between two towers
    # down x = -50.
    dict(number=5, theme=THEMES[5], seed=505, length=3300, half_lanes=3, fill=0.95, towers=0.65, height=(80, 215),
         short_cut_x=-50, first_gate=1,
         rivals=[(NORMAL, 0), (RIVAL, 0), (NORMAL, 0), (LOSER, 0), (RIVAL, 0)]),
]


# Model templates made for the city; each is used only when its file exists. A model stands on its
# origin; its extent (x, height, z) is what gets scaled to the volume it dresses.
MODEL_BUILDING_TALL = "Models/BuildingTall"
MODEL_BUILDING_WIDE = "Models/BuildingWide"
MODEL_TOWER = "Models/Tower"
MODEL_TANK = "Models/Block"
MODEL_GROUND = "Models/GroundTile"
MODEL_GOAL_ARCH = "Models/GoalArch"
MODEL_TREES = ["Models/Tree", "Models/PineTree"]
MODEL_EXTENT = {
    MODEL_BUILDING_TALL: (8, 26, 8),
    MODEL_BUILDING_WIDE: (16, 10.6, 10),
    MODEL_TOWER: (7.4, 22.5, 7.4),
    MODEL_TANK: (4.2, 4.3, 4.2),
    "Models/House": (6, 6.8, 6),
}
GROUND_TILE_SIZE = 200
GOAL_ARCH_SCALE = 14
TREE_SCALE = 3
LOW_BUILDING = 90  # lower buildings wear the wide model, higher ones the tall one


def model_exists(path):
    return (ROOT / (path + ".json")).is_file()


def tinted(node, tint):
    """A model instance in the stage's palette: its colours multiplied by `tint` (None: as made)."""
    if tint:
        node["components"] = [{"type": "ShapeTint", "Tint": tint}]
    return node


def model_child(path, size, tint=None):
    """The model at `path` scaled to a box volume of `size` centred on its owner, or None when the
    model does not exist yet."""
    if not model_exists(path):
        return None
    extent = MODEL_EXTENT[path]
    scale = [round(size[i] / extent[i], 3) for i in range(3)]
    return tinted({"template": path, "name": "Model", "position": [0, round(-size[1] / 2, 2), 0], "scale": scale},
                  tint)


def box(name, position, size, tag=None, model=None):
    node = {"name": name}
    if tag:
        node["tag"] = tag
    node["position"] = [round(v, 1) for v in position]
    node["components"] = [{"type": "BoxVolume", "Size": [round(v, 1) for v in size]}]
    if model:
        node["children"] = [model]
    return node


def beacon(height):
    """A red light on top of a tower, drawn at full colour: towers stand out at night."""
    return {"name": "Beacon", "position": [0, round(height / 2 - 6, 1), 0], "components": [
        {"type": "ShapeModel", "CastShadows": False, "Parts": [
            {"name": "lamp", "shape": "sphere", "radius": 2.4, "color": [1, 0.2, 0.15, 1], "unlit": True}]}]}


def rows_of(length):
    """Centre z of every row of buildings between the two open areas."""
    rows = []
    z = START_CLEAR + ROW_DEPTH_MAX / 2
    while z + ROW_DEPTH_MAX / 2 < length - GOAL_CLEAR:
        rows.append(z)
        z += ROW_SPACING
    return rows


def wall_rows(stage):
    """Indices of the rows that are walls: every WALL_EVERY-th, never the last row."""
    rows = rows_of(stage["length"])
    return [r for r in range(len(rows) - 1) if r % WALL_EVERY == WALL_EVERY - 1]


def gate_x(stage, k):
    """x of the wide gate in the k-th wall: on alternate sides, so the safe line weaves."""
    return stage["first_gate"] * (-1) ** k * GATE_X


def wall_openings(stage, k):
    """The k-th wall's openings as (centre x, width), in the order of x: the wide gate and the
    short cut, a narrow gap between two towers in the stage's short-cut street."""
    return sorted([(gate_x(stage, k), GATE_WIDTH), (stage["short_cut_x"], SLOT_WIDTH)])


def wall_piece_models(path, span, centre, bottom, height, depth, tint, first_name="Model"):
    """Models side by side over the span (x0, x1) of a wall box centred at `centre`, each at most
    WALL_PIECE_MAX wide, standing on `bottom` and `height` tall."""
    if not model_exists(path):
        return []
    x0, x1 = span
    pieces = max(1, int(-(-(x1 - x0) // WALL_PIECE_MAX)))
    width = (x1 - x0) / pieces
    extent = MODEL_EXTENT[path]
    models = []
    for i in range(pieces):
        x = x0 + width * (i + 0.5)
        models.append(tinted({"template": path, "name": first_name if i == 0 else f"{first_name}{i}",
                              "position": [round(x - centre[0], 2), round(bottom - centre[1], 2), 0],
                              "scale": [round(width / extent[0], 3), round(height / extent[1], 3),
                                        round(depth / extent[2], 3)]}, tint))
    return models


def wall(stage, k, z):
    """A wall across the whole course at z, from the ground to above the ceiling, with two ways
    through: a wide gate (the safe line) and the stage's short cut, a narrow gap between two
    towers. A glider that meets the wall slides to the nearer end of the part it met, and every
    part ends at an opening: the outermost parts stop OUTER_GAP short of the side limits, so that
    no corner between a wall and a side limit can hold a glider."""
    theme = stage["theme"]
    side = side_limit(stage)
    cut = stage["short_cut_x"]
    slot_edges = {cut - SLOT_WIDTH / 2, cut + SLOT_WIDTH / 2}
    edges = [-side + OUTER_GAP]
    for x, width in wall_openings(stage, k):
        edges += [x - width / 2, x + width / 2]
    edges.append(side - OUTER_GAP)
    nodes = []
    for n in range(0, len(edges), 2):
        a, b = edges[n], edges[n + 1]
        centre = ((a + b) / 2, WALL_HEIGHT / 2, z)
        node = box(f"Wall_{k}_{n // 2}", centre, (b - a, WALL_HEIGHT, WALL_DEPTH), "Obstacle")
        # The ends beside the short cut are towers; tall buildings side by side fill the rest.
        span = [a, b]
        towers = []
        if a in slot_edges:
            towers.append(a + TOWER_WIDTH / 2)
            span[0] = a + TOWER_WIDTH
        if b in slot_edges:
            towers.append(b - TOWER_WIDTH / 2)
            span[1] = b - TOWER_WIDTH
        models = []
        if span[1] > span[0]:
            models = wall_piece_models(MODEL_BUILDING_TALL, span, centre, 0, WALL_HEIGHT, WALL_DEPTH,
                                       theme.get("tall_tint"))
        for i, x in enumerate(towers):
            models += wall_piece_models(MODEL_TOWER, (x - TOWER_WIDTH / 2, x + TOWER_WIDTH / 2), centre, 0,
                                        WALL_HEIGHT, WALL_DEPTH, theme.get("tower_tint"), f"Tower{i}")
            if theme.get("beacons"):
                lamp = beacon(WALL_HEIGHT)
                lamp["position"][0] = round(x - centre[0], 2)
                models.append(lamp)
        if models:
            node["children"] = models
        nodes.append(node)
    return nodes


def city(stage, rng):
    rows = rows_of(stage["length"])
    lanes = [k * LANE_SPACING for k in range(-stage["half_lanes"], stage["half_lanes"] + 1)]
    low, high = stage["height"]
    buildings = []
    walls = wall_rows(stage)
    for r, z in enumerate(rows):
        if r in walls:
            buildings += wall(stage, walls.index(r), z)
            continue
        for x in lanes:
            if rng.random() > stage["fill"]:
                continue  # an empty lot
            width = rng.uniform(40, LANE_WIDTH_MAX)
            depth = rng.uniform(36, ROW_DEPTH_MAX)
            tower = abs(x) <= LANE_SPACING and rng.random() < stage["towers"]
            height = CEILING + TOWER_ABOVE_CEILING if tower else rng.uniform(low, high)
            name = f"{'Tower' if tower else 'Building'}_{r:02d}_{int(x):+04d}"
            theme = stage["theme"]
            if tower:
                look, tint = MODEL_TOWER, theme.get("tower_tint")
            elif height < LOW_BUILDING:
                look, tint = theme.get("low_model", MODEL_BUILDING_WIDE), theme.get("low_tint")
            else:
                look, tint = MODEL_BUILDING_TALL, theme.get("tall_tint")
            model = model_child(look, (width, height, depth), tint)
            node = box(name, (x, height / 2, z), (width, height, depth), "Obstacle", model)
            if tower and theme.get("beacons"):
                node.setdefault("children", []).append(beacon(height))
            buildings.append(node)
            if not tower and rng.random() < 0.2:
                tank = (min(12, width / 3), 10, min(12, depth / 3))
                buildings.append(box(f"RoofTank_{r:02d}_{int(x):+04d}", (x, height + tank[1] / 2, z), tank,
                                     "Obstacle", model_child(MODEL_TANK, tank)))
    return {"name": "City", "children": buildings}


def trees(stage, rng):
    """Trees on the open ground at the start and before the goal: scenery without volumes."""
    looks = [path for path in MODEL_TREES if model_exists(path)]
    if not looks:
        return None
    length = stage["length"]
    edge = (stage["half_lanes"] + 1) * LANE_SPACING
    children = []
    for area, (z0, z1) in enumerate([(-150, START_CLEAR - 30), (length - GOAL_CLEAR + 30, length + 200)]):
        z = z0
        while z < z1:
            for side in (-1, 1):
                x = side * (edge + rng.uniform(-20, 40))
                children.append({"template": rng.choice(looks), "name": f"Tree_{len(children):03d}",
                                 "position": [round(x, 1), 0, round(z + rng.uniform(-10, 10), 1)],
                                 "scale": [TREE_SCALE] * 3})
            z += 45
    return {"name": "Scenery", "children": children}


def line_streets(stage, line):
    """The street x that a line flies past each row: "safe" weaves through the walls' wide gates,
    crossing one lane of buildings in each gap between rows; "short_cut" keeps to the short-cut
    street and flies through every wall's narrow opening."""
    rows = rows_of(stage["length"])
    if line == "short_cut":
        return [stage["short_cut_x"]] * len(rows)
    walls = wall_rows(stage)

    def street_near(x, toward):
        """The street nearest x (streets lie halfway between lanes); a tie goes toward `toward`."""
        below = math.floor((x - LANE_SPACING / 2) / LANE_SPACING) * LANE_SPACING + LANE_SPACING / 2
        above = below + LANE_SPACING
        if abs(x - below) == abs(x - above):
            return above if toward > x else below
        return below if abs(x - below) < abs(x - above) else above

    streets = []
    previous_row, previous_x = -1, 0.0  # the start marker stands in the middle
    for k, w in enumerate(walls):
        target = gate_x(stage, k)
        for r in range(previous_row + 1, w):
            share = (r - previous_row) / (w - previous_row)
            streets.append(street_near(previous_x + (target - previous_x) * share, target))
        streets.append(target)
        previous_row, previous_x = w, target
    # After the last wall: one lane toward the middle, then straight on.
    for r in range(previous_row + 1, len(rows)):
        streets.append(math.copysign(LANE_SPACING / 2, previous_x) if previous_x else LANE_SPACING / 2)
    return streets


def line_points(stage, line):
    """(x, y, z) points of a line: past each row at its street, ROUTE_ROW_MARGIN before and after
    the row's centre (just clear of a wall's faces at a wall), so that a leg from one point to the
    next crosses lanes only inside a gap."""
    rows = rows_of(stage["length"])
    length = stage["length"]
    streets = line_streets(stage, line)
    walls = wall_rows(stage)

    def height(z):
        return ROUTE_START_HEIGHT + (GOAL_HEIGHT - ROUTE_START_HEIGHT) * z / length

    points = []
    for r, (z, x) in enumerate(zip(rows, streets)):
        margin = ROUTE_ROW_MARGIN if r not in walls else WALL_DEPTH / 2 + 10
        for dz in (-margin, margin):
            points.append((x, round(height(z + dz), 1), round(z + dz, 1)))
    points.append((streets[-1], round(height(length - GOAL_CLEAR + 40), 1), length - GOAL_CLEAR + 40))
    return points


def route(stage, course, line):
    """Route markers of a checkpoint course along a line."""
    tag = f"CheckPoint{course}"
    children = []
    for n, (x, y, z) in enumerate(line_points(stage, line)):
        children.append({"name": f"{tag}_{n:02d}", "tag": tag, "position": [x, y, z]})
    return {"name": f"Route{course}", "children": children}


# The rivals' start places, relative to the player's start marker (x, y, z): two close ahead on
# either side below the player's canopy, two further on and higher above it, one above the middle. The
# chase camera sits 10 behind the player and sees about 18 degrees to each side and 31 up and down
# in a portrait view, so every one of them is in its view, none hidden behind the player's own
# glider; they fly 12 % faster than the player, so none is in its way.
LINE_UP = [(-6, -6, 25), (6, -6, 25), (-9, 15, 45), (9, 15, 45), (0, 22, 55)]


def line_up(count):
    """Spawn points of the rivals, in the chase camera's view at the start."""
    return [[PLAYER_START[0] + dx, PLAYER_START[1] + dy, PLAYER_START[2] + dz] for dx, dy, dz in LINE_UP[:count]]


def goal_size(stage):
    """The goal volume, centred at GOAL_HEIGHT: from below the ground to above the ceiling, from
    one side limit to the other, so that no glider passes the goal without crossing it."""
    half_height = max(GOAL_HEIGHT + 20, CEILING + 20 - GOAL_HEIGHT)
    return (2 * side_limit(stage) + 20, 2 * half_height, GOAL_DEPTH)


def side_limit(stage):
    """x of the side limits' inner faces: half a lane beyond the outermost lane of buildings."""
    return (stage["half_lanes"] + 1) * LANE_SPACING


def bounds(stage):
    """The ceiling and the two side limits: solids without a tag, which no pilot reacts to."""
    length = stage["length"]
    side = side_limit(stage)
    span_z = length + 2 * BOUND_REACH
    centre_z = length / 2
    width = 2 * (side + BOUND_THICKNESS)
    height = CEILING + 2 * BOUND_THICKNESS
    children = [box("Ceiling", (0, CEILING + BOUND_THICKNESS / 2, centre_z), (width, BOUND_THICKNESS, span_z))]
    for name, sign in (("SideLimitLeft", -1), ("SideLimitRight", 1)):
        children.append(box(name, (sign * (side + BOUND_THICKNESS / 2), height / 2 - BOUND_THICKNESS, centre_z),
                            (BOUND_THICKNESS, height, span_z)))
    return {"name": "Bounds", "children": children}


def theme_objects(stage):
    """The stage's light, air and weather: a sun and an environment of its own (the last enabled
    wins over the game scene's), weather that rides with the camera, a lamp over the player, the
    sea beside a harbour."""
    theme = stage["theme"]
    objects = []
    if "sun" in theme:
        sun = dict(theme["sun"])
        rotation = sun.pop("rotation")
        objects.append({"name": "Sun", "rotation": rotation, "components": [dict({"type": "SunLight"}, **sun)]})
    if "environment" in theme:
        objects.append({"name": "Air", "components": [dict({"type": "SceneEnvironment", "Fog": True, "Shadows": True,
                                                            "ShadowExtent": 60, "ShadowMapSize": 2048},
                                                           **theme["environment"])]})
    if "weather" in theme:
        objects.append({"name": "Weather", "components": [
            {"type": "TagFollower", "Tag": "MainCamera", "Offset": [0, 0, 12]},
            dict({"type": "ParticleEmitter"}, **theme["weather"])]})
    if "lamp" in theme:
        objects.append({"name": "PlayerLamp", "rotation": [70, 0, 0], "components": [
            {"type": "TagFollower", "Tag": "Player", "Offset": [0, 40, -15]},
            dict({"type": "SpotLamp"}, **theme["lamp"])]})
    if "sea" in theme and model_exists(MODEL_GROUND):
        side = side_limit(stage)
        width = 3000
        length = stage["length"] + 2 * BOUND_REACH
        objects.append(tinted({"template": MODEL_GROUND, "name": "Sea",
                               "position": [-(side + BOUND_THICKNESS + width / 2), 0.3, stage["length"] / 2],
                               "scale": [width / GROUND_TILE_SIZE, 1, round(length / GROUND_TILE_SIZE, 3)]},
                              theme["sea"]))
    return objects


def ring_line(stage):
    """Boost rings along the safe line: one before each wall's gate and one where the line crosses
    the middle lane between two walls. They pay for the weave that the short cut saves."""
    rows = rows_of(stage["length"])
    walls = wall_rows(stage)
    streets = line_streets(stage, "safe")
    children = []
    for k, w in enumerate(walls):
        children.append((gate_x(stage, k), RING_HEIGHT, rows[w] - GATE_RING_BEFORE))
    for r in range(len(rows) - 1):
        if streets[r] * streets[r + 1] < 0:  # the line crosses the middle lane in this gap
            children.append((0, RING_HEIGHT - 10, rows[r] + ROW_SPACING / 2))
    children.sort(key=lambda p: p[2])
    return {"name": "RingLine", "children": [
        {"template": "Course/PointRing", "name": f"LineRing{n:02d}", "position": [x, y, round(z, 1)]}
        for n, (x, y, z) in enumerate(children)]}


def stage_node(stage):
    rng = random.Random(stage["seed"])
    number = stage["number"]
    length = stage["length"]
    rivals = stage["rivals"]
    controller = {
        "type": "StageControllerScript",
        "EnemyNum": len(rivals),
        "NPC_AutoType": [kind for kind, _ in rivals],
        "NPC_AutoTypeNormalCheckPointCourse": [course for _, course in rivals],
        "NPCSpeed": [50 for _ in rivals],
        "EntryCoin": 10,
        "SkyboxIsRotation": True,
        "MaterialSkybox": {"ref": "Sky"},
    }
    children = [{"name": "Sky", "components": [dict({"type": "SkyDome"}, **stage["theme"]["sky"])]}]
    children.append({"name": "PlayerPos", "tag": "PlayerPos", "position": list(PLAYER_START)})
    for i, position in enumerate(line_up(len(rivals))):
        children.append({"name": f"NPCPos{i}", "active": False, "position": position})
    goal_col = {
        "name": "GoalCol", "tag": "Goal", "position": [0, GOAL_HEIGHT, 0],
        "components": [
            {"type": "BoxVolume", "Trigger": True, "Size": list(goal_size(stage))},
            {"type": "GoalScript", "ResultPrefab": "Result/ResultPanel",
             "TxtPlayerRankingPrefab": "Result/PlayerRanking"},
        ],
    }
    goal = {"name": "Goal", "position": [0, 0, length], "children": [goal_col]}
    if model_exists(MODEL_GOAL_ARCH):
        goal["children"].append({"template": MODEL_GOAL_ARCH, "name": "Arch", "position": [0, GOAL_HEIGHT, 0],
                                 "scale": [GOAL_ARCH_SCALE] * 3})
    children.append(goal)
    ground_size = (2 * (side_limit(stage) + BOUND_REACH), 20, length + 2 * BOUND_REACH)
    ground = box("Ground", (0, -10, length / 2), ground_size)
    if "ground_color" in stage["theme"]:
        # Paving or asphalt: a plain surface of the stage's own colour instead of the grass tile.
        ground["children"] = [{"name": "Model", "position": [0, 10, 0], "components": [
            {"type": "ShapeModel", "Parts": [
                {"name": "surface", "shape": "plane", "width": ground_size[0], "depth": ground_size[2],
                 "subdivisions": 4, "color": stage["theme"]["ground_color"], "shadows": False}]}]}]
    elif model_exists(MODEL_GROUND):
        ground["children"] = [tinted({"template": MODEL_GROUND, "name": "Model", "position": [0, 10, 0],
                                      "scale": [round(ground_size[0] / GROUND_TILE_SIZE, 3), 1,
                                                round(ground_size[2] / GROUND_TILE_SIZE, 3)]},
                                     stage["theme"].get("ground_tint"))]
    children.append(ground)
    children += theme_objects(stage)
    children.append(bounds(stage))
    scenery = trees(stage, random.Random(stage["seed"] + 1))  # its own draws: the city stays as it is
    if scenery:
        children.append(scenery)
    children.append(city(stage, rng))
    children.append(ring_line(stage))
    for course, line in ((0, "safe"), (1, "short_cut")):
        children.append(route(stage, course, line))
    children.append({"template": f"Stage/Pickups{number}"})
    return {"name": f"Stage{number}", "tag": "Stage", "components": [controller], "children": children}


# Streets, their cars and the buildings' tints: passes over a stage already laid out, reading only
# where its buildings stand, so the layout above may change without them.
STREET_WIDTH = 24       # a street's asphalt; a street lies between two lanes or two rows of buildings
STREET_Y = 0.15         # just above the ground's top
STREET_CLEARANCE = 4    # at least this much between a street's edge and a building
STREET_COLOR = [0.34, 0.35, 0.38, 1]
CAR_SCALE = 12          # the town's cars are made to a smaller scale than the stages' blocks
CAR_SPEED_SCALE = 24   # and drive this many times the town's car speed: about 1.4 car lengths a second
CAR_LOOKS = ["Models/Car", "Models/CarBlue", "Models/CarYellow"]
CAR_LOOPS_MIN, CAR_LOOPS_MAX = 4, 6  # blocks a stage's cars drive round (one car each), spread down the course
CAR_LOOP_STREETS = 150  # cars drive the blocks whose centre is at most this far from the middle


BUILDINGS = ("Building_", "Tower_")
WALLS = ("Wall_",)


def footprints_of(city_node, kinds):
    """(x0, z0, x1, z1) of every object of the city whose name starts with one of `kinds`."""
    footprints = []
    for node in city_node["children"]:
        if not node["name"].startswith(kinds):
            continue
        (x, _, z), (w, _, d) = node["position"], node["components"][0]["Size"]
        footprints.append((x - w / 2, z - d / 2, x + w / 2, z + d / 2))
    return footprints


def street_lines(buildings, solids):
    """The x of the streets along the course (between two lanes of buildings) and the z of the
    streets across it (between two rows of buildings or walls, and one before the first and after
    the last row)."""
    lanes = sorted({round((a[0] + a[2]) / 2, 1) for a in buildings})
    rows = sorted({round((a[1] + a[3]) / 2, 1) for a in solids})
    xs = [(a + b) / 2 for a, b in zip(lanes, lanes[1:])]
    zs = [(a + b) / 2 for a, b in zip(rows, rows[1:])]
    if len(rows) > 1:
        zs = [rows[0] - (rows[1] - rows[0]) / 2] + zs + [rows[-1] + (rows[-1] - rows[-2]) / 2]
    return xs, zs


def clear_of(rect, footprints):
    x0, z0, x1, z1 = rect
    m = STREET_CLEARANCE
    return all(x1 + m <= a[0] or x0 - m >= a[2] or z1 + m <= a[1] or z0 - m >= a[3] for a in footprints)


def street_plane(name, x0, z0, x1, z1):
    return {"name": name, "shape": "plane", "width": round(x1 - x0, 1), "depth": round(z1 - z0, 1),
            "position": [round((x0 + x1) / 2, 1), 0, round((z0 + z1) / 2, 1)], "color": STREET_COLOR,
            "shadows": False}


def avenue_block(x, zs, i):
    """The stretch of the street along the course at x between the streets across it at zs[i] and
    zs[i + 1]."""
    half = STREET_WIDTH / 2
    return (x - half, zs[i] + half, x + half, zs[i + 1] - half)


def avenue_runs(x, zs, buildings, solids):
    """The runs (first, last) of block stretches of the street at x that no wall cuts: a wall
    across the course ends a run unless one of its openings lets the street through."""
    runs, first = [], None
    for i in range(len(zs) - 1):
        rect = avenue_block(x, zs, i)
        if not clear_of(rect, buildings):
            raise SystemExit(f"street at x={x} runs under a building")
        if clear_of(rect, solids):
            first = i if first is None else first
            continue
        if first is not None:
            runs.append((first, i - 1))
        first = None
    if first is not None:
        runs.append((first, len(zs) - 2))
    return runs


def streets(buildings, solids, xs, zs, loops):
    """The asphalt between the blocks, one plane a stretch of street, and the navigation surfaces of
    the cars: one for each block they drive round, made of unseen copies of the four stretches of
    asphalt round it, baked when the stage loads (small surfaces bake in a fraction of the time the
    whole grid would take)."""
    half = STREET_WIDTH / 2
    parts = []
    if xs and len(zs) > 1:
        for x in xs:
            for first, last in avenue_runs(x, zs, buildings, solids):
                rect = (x - half, zs[first] - half, x + half, zs[last + 1] + half)
                parts.append(street_plane(f"avenue{x:+.0f}_{first}", *rect))
        for z in zs:
            rect = (xs[0] - half, z - half, xs[-1] + half, z + half)
            if not clear_of(rect, solids):
                raise SystemExit(f"street at z={z} runs under a building or a wall")
            parts.append(street_plane(f"street{z:.0f}", *rect))
    surfaces = []
    for n, loop in enumerate(loops):
        driven = []
        for k, ((xa, za), (xb, zb)) in enumerate(zip(loop, loop[1:] + loop[:1])):
            driven.append(dict(street_plane(f"side{k}", min(xa, xb) - half, min(za, zb) - half,
                                            max(xa, xb) + half, max(za, zb) + half), visible=False))
        surfaces.append({"name": f"Loop{n}", "components": [
            {"type": "NavSurface", "CellSize": 3, "CellHeight": 0.5, "AgentRadius": 4, "AgentHeight": 8,
             "MaxClimb": 1, "MaxEdgeLength": 0, "MaxAgents": 2},
            {"type": "ShapeModel", "CastShadows": False, "Parts": driven}]})
    return {"name": "Streets", "position": [0, STREET_Y, 0], "components": [
        {"type": "ShapeModel", "CastShadows": False, "Parts": parts}], "children": surfaces}


def car_loops(xs, zs, solids):
    """The corners of the blocks the cars drive round: a few blocks near the middle of the city,
    spread evenly down the course, turning one way and the other by turns; never a block that a
    wall across the course cuts."""
    columns = [(a, b) for a, b in zip(xs, xs[1:]) if abs((a + b) / 2) <= CAR_LOOP_STREETS]
    blocks = len(zs) - 1
    if not columns or blocks < 1:
        return []

    def open_block(column, j):
        return all(clear_of(avenue_block(x, zs, j), solids) for x in column)

    count = max(CAR_LOOPS_MIN, min(CAR_LOOPS_MAX, blocks // 3))
    loops, taken = [], set()
    for n in range(min(count, blocks)):
        wanted = round((n + 0.5) * blocks / count - 0.5)
        column = columns[n % len(columns)]
        free = [j for j in range(blocks) if j not in taken and open_block(column, j)]
        if not free:
            continue
        j = min(free, key=lambda j: (abs(j - wanted), j))
        taken.add(j)
        x0, x1 = column
        z0, z1 = zs[j], zs[j + 1]
        corners = [(x0, z0), (x0, z1), (x1, z1), (x1, z0)]
        if n % 2:
            corners.reverse()
        loops.append(corners)
    return loops


def heading(a, b):
    """The heading in degrees from corner a to corner b along one axis."""
    dx, dz = b[0] - a[0], b[1] - a[1]
    if abs(dx) > abs(dz):
        return 90 if dx > 0 else 270
    return 0 if dz > 0 else 180


def cars(loops, rng):
    """A car round each chosen block, with its path-finding agent on the block's streets and its
    waypoints (the block's corners, under a hidden route: read for their places, never visited by
    the frame's searches): the start corner, then round the block back to it, so that the wrap to
    waypoint 1 closes the loop. Alone on its block, a car spends nothing on steering round others."""
    children = []
    looks = [path for path in CAR_LOOKS if model_exists(path)]
    for n, loop in enumerate(loops):
        # Each corner faces the next, so a car placed on its start corner points the way it goes.
        corners = [{"name": f"P{i}", "position": [round(x, 1), 0, round(z, 1)],
                    "rotation": [0, heading(loop[i], loop[(i + 1) % len(loop)]), 0]} for i, (x, z) in enumerate(loop)]
        children.append({"name": f"Route{n}", "active": False, "children": corners})
        name = f"Car{n}"
        body = {"name": "Body", "scale": [CAR_SCALE] * 3}
        if looks:
            body["template"] = looks[n % len(looks)] if n < len(looks) else rng.choice(looks)
        children.append({"name": name, "position": corners[0]["position"], "rotation": corners[0]["rotation"],
                         "components": [
                             {"type": "NavAgent", "Speed": 0, "Radius": 4, "Height": 8, "Acceleration": 40,
                              "AngularSpeed": 200, "AvoidOthers": False, "Surface": {"ref": f"Streets/Loop{n}"}},
                             {"type": "AICarMove", "targetAICar": {"ref": f"Cars/{name}/Body"},
                              "targetNavMeshObjects": [{"ref": f"Cars/Route{n}/P{i}"} for i in range(len(loop))] +
                                                      [{"ref": f"Cars/Route{n}/P0"}],
                              "speedScale": CAR_SPEED_SCALE}],
                         "children": [body]})
    return {"name": "Cars", "position": [0, STREET_Y, 0], "components": [{"type": "StreetTrafficScript"}],
            "children": children}


def tint_buildings(city_node):
    """Each building's and tower's model gets its own pastel tint (BuildingColor) on top of the
    stage's palette (its ShapeTint, which comes first)."""
    for node in city_node["children"]:
        if not node["name"].startswith(BUILDINGS):
            continue
        for child in node.get("children", []):
            if child.get("name") == "Model":
                child.setdefault("components", []).append({"type": "BuildingColor"})


def dress_city(stage, node):
    """Adds the streets with their cars and the buildings' tints to a laid-out stage."""
    city_node = next(child for child in node["children"] if child.get("name") == "City")
    tint_buildings(city_node)
    buildings = footprints_of(city_node, BUILDINGS)
    solids = buildings + footprints_of(city_node, WALLS)
    xs, zs = street_lines(buildings, solids)
    loops = car_loops(xs, zs, solids)
    node["children"].append(streets(buildings, solids, xs, zs, loops))
    node["children"].append(cars(loops, random.Random(stage["seed"] + 2)))


SHORT_LINE = 90


def dumps(value, indent=0):
    """JSON with one object member or list entry per line; short objects and lists of numbers stay
    on one line."""
    pad = "  " * indent
    if isinstance(value, dict):
        if not value:
            return "{}"
        items = [f'{pad}  {json.dumps(k)}: {dumps(v, indent + 1)}' for k, v in value.items()]
        if sum(len(item.strip()) for item in items) < SHORT_LINE and all("\n" not in item for item in items):
            return "{ " + ", ".join(item.strip() for item in items) + " }"
        return "{\n" + ",\n".join(items) + "\n" + pad + "}"
    if isinstance(value, list):
        if all(isinstance(v, (int, float, bool)) for v in value):
            return "[" + ", ".join(json.dumps(v) for v in value) + "]"
        items = [f"{pad}  {dumps(v, indent + 1)}" for v in value]
        return "[\n" + ",\n".join(items) + "\n" + pad + "]"
    return json.dumps(value)


def main():
    STAGE_DIR.mkdir(parents=True, exist_ok=True)
    for stage in STAGES:
        path = STAGE_DIR / f"Stage{stage['number']}.json"
        node = stage_node(stage)
        dress_city(stage, node)
        path.write_text(dumps(node) + "\n")
        print(f"wrote {path.relative_to(ROOT.parent)}")


if __name__ == "__main__":
    main()
