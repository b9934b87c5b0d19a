#!/usr/bin/env python3
"""Writes the reward screens' scenes and templates:

  resources/Scenes/StarRoulette.json        the star roulette: the wheel of six fields, the arrow,
                                            the prize with its rays, stop / one-more / exits
  resources/Scenes/ItemCollection.json      the skin collection: the preview, the gacha, the grid
  resources/Framework/Prefab/ItemFrame.json one cell of the collection's grid

Both screens stand in front of the game's sky with the coin counter on top, laid out for a phone
in portrait (reference 1080 x 1920). Run again after changing them."""
import math
import pathlib

from scene_widgets import coin_counter, image, rect, stretch, text, top_bar, write

ROOT = pathlib.Path(__file__).resolve().parent.parent / "resources"
# Both screens fill the reference width (the wheel, the two cards, the grid's four columns): the
# canvas keeps all of 1080 x 1920 on screen, so a phone taller than 9:16 shows them whole.
REWARD_CANVAS = {"type": "UiCanvas", "FitWhole": True}
INK = [0.14, 0.23, 0.42, 1]


def button(name, label, color, position, size=(560, 190), operations=(), anchor=(0.5, 0), font=76,
           active=True, extra_children=(), target=None):
    press = {"type": "ButtonWidget", "OnPointerUp": list(operations)}
    if target:
        press["Target"] = {"ref": target}
    node = {"name": name, "active": active,
            "components": [rect(anchor, (0.5, 0.5), position, size),
                           image("Framework/Graphics/button", color), press],
            "children": [{"name": "Label", "components": [rect(None, None, (0, 6), (0, 0), Stretch=True),
                                                          text(label, font)]}] + list(extra_children)}
    if not target:
        # An operation runs on a behaviour of the button's own object: the button carries it.
        node["components"] += [{"type": operation.split(".")[0]} for operation in operations]
    return node


def sky_backdrop():
    return [
        {"name": "Main Camera", "tag": "MainCamera", "position": [0, 2, -10], "rotation": [-32, 0, 0],
         "components": [{"type": "ViewCamera", "FieldOfView": 60, "Near": 0.3, "Far": 500}]},
        {"name": "Environment",
         "components": [{"type": "SceneEnvironment", "Ambient": [0.5, 0.55, 0.62, 1], "Shadows": False},
                        {"type": "SkyDome", "ZenithColor": [0.2, 0.45, 0.88, 1],
                         "HorizonColor": [0.78, 0.9, 1, 1], "CloudCover": 0.55, "Rotation": 40}]},
    ]


def title(caption, y=-250, font=96):
    return {"name": "Title", "components": [rect((0.5, 1), (0.5, 0.5), (0, y), (900, 130)),
                                            text(caption, font, color=(1, 0.95, 0.55, 1))]}


# The star roulette ---------------------------------------------------------------------------

FIELD_RADIUS = 285
WHEEL = "Canvas/Roulette/Wheel"


def field(i):
    angle = math.radians(60 * i)
    x, y = -FIELD_RADIUS * math.sin(angle), FIELD_RADIUS * math.cos(angle)
    path = f"{WHEEL}/Field{i}"
    return {"name": f"Field{i}",
            "components": [rect((0.5, 0.5), (0.5, 0.5), (round(x, 1), round(y, 1)), (250, 250)),
                           {"type": "RouletteItemScript", "ImgFrame": {"ref": f"{path}/ImgFrame"},
                            "ImgItem": {"ref": f"{path}/ImgItem"}, "TxtNum": {"ref": f"{path}/TxtNum"}},
                           {"type": "SoundEmitter", "Clip": "Sound/button", "Volume": 0.7}],
            "children": [
                {"name": "ImgFrame", "components": [rect((0.5, 0.5), None, (0, 10), (270, 270)),
                                                    image("Framework/Graphics/field_glow")]},
                {"name": "ImgItem", "components": [rect((0.5, 0.5), None, (0, 30), (150, 150)),
                                                   image("Framework/Graphics/roulette_coin", PreserveAspect=True)]},
                {"name": "TxtNum", "components": [rect((0.5, 0.5), None, (0, -78), (240, 70)),
                                                  text("x0", 54, color=(1, 1, 1, 1))]}]}


# The back button that shows after a spin stands at the title's left, as on the collection: the
# long title is set small enough to keep clear of it on a screen 1080 reference pixels wide.
ROULETTE_TITLE = title("STAR ROULETTE", font=76)


def roulette_scene():
    back_ops = ["BtnGameBackScript.PointerUpUI"]
    prize = {"name": "ImgSelectItem", "active": False,
             "components": [rect((0.5, 0.5), None, (0, 80), (380, 380)),
                            image("Framework/Graphics/roulette_coin", PreserveAspect=True),
                            {"type": "SoundEmitter", "Clip": "Sound/win"}],
             "children": [{"name": "TxtSelectNum",
                           "components": [rect((0.5, 0), (0.5, 1), (0, 0), (400, 120)),
                                          text("x0", 100, color=(1, 0.95, 0.55, 1))]}]}
    effect = {"name": "Effect", "active": False,
              "components": [rect((0.5, 0.5), None, (0, 80), (1000, 1000), BlocksPointer=False),
                             image("Framework/Graphics/prize_rays"),
                             {"type": "MotionAnimator", "States": {"Turn": [{"motion": "spin", "axis": [0, 0, 1],
                                                                             "speed": 35}]},
                              "On": ["Turn"]}]}
    roulette = {
        "name": "Roulette",
        "components": [stretch(BlocksPointer=False),
                       {"type": "RouletteControlScript",
                        "ImgArrow": {"ref": f"{WHEEL}/ImgArrow"},
                        "RItems": [{"ref": f"{WHEEL}/Field{i}"} for i in range(6)],
                        "Effect": {"ref": "Canvas/Roulette/Effect"},
                        "ImgSelectItem": {"ref": "Canvas/Roulette/ImgSelectItem"},
                        "ImgStopBtn": {"ref": "Canvas/Roulette/ImgStopBtn"},
                        "ImgOnemoreBtn": {"ref": "Canvas/Roulette/ImgOnemoreBtn"},
                        "TxtSelectNum": {"ref": "Canvas/Roulette/ImgSelectItem/TxtSelectNum"},
                        "TxtNoThanks": {"ref": "Canvas/Roulette/TxtNoThanks"},
                        "ImgBackBtn": {"ref": "Canvas/Roulette/ImgBackBtn"},
                        "TxtRouletteStart": {"ref": "Canvas/Roulette/TxtRouletteStart"}},
                       {"type": "CoinGetAnimScript", "ImgCoinPrefab": "Framework/Prefab/ImgCoin",
                        "GoalObj": {"ref": "Canvas/TopBar/Coins/CoinIcon"}, "audioEnd": "Sound/coin_total",
                        "CoinScript": {"ref": "Canvas/TopBar/Coins/TxtCoin"}}],
        "children": [
            {"name": "Wheel", "components": [rect((0.5, 0.5), None, (0, 80), (940, 940)),
                                             image("Framework/Graphics/roulette_wheel")],
             "children": [field(i) for i in range(6)] + [
                 {"name": "ImgArrow", "components": [rect((0.5, 0.5), None, (0, 0), (940, 940), BlocksPointer=False),
                                                     image("Framework/Graphics/roulette_arrow")]}]},
            effect,
            prize,
            {"name": "TxtRouletteStart", "active": False,
             "components": [rect((0.5, 0.5), None, (0, 80), (900, 220)),
                            text("START!", 150, color=(1, 0.9, 0.3, 1))]},
            button("ImgStopBtn", "STOP", (1, 0.36, 0.36, 1), (0, 330), operations=["RouletteControlScript.PointerUpStop"],
                   active=False, font=90, target="Canvas/Roulette"),
            button("ImgOnemoreBtn", "ONE MORE", (0.35, 0.82, 0.4, 1), (0, 380),
                   operations=["RouletteControlScript.PointerUpOnemore"], active=False, target="Canvas/Roulette",
                   extra_children=[{"name": "Advert", "components": [rect((1, 1), (0.5, 0.5), (-30, -20), (120, 70)),
                                                                     image("Framework/Graphics/bar", (1, 0.8, 0.2, 1)),
                                                                     text("AD", 44, color=INK, shadow=None)]}]),
            {"name": "TxtNoThanks", "active": False,
             "components": [rect((0.5, 0), None, (0, 200), (520, 110)), text("No thanks", 62),
                            {"type": "ButtonWidget", "OnPointerUp": back_ops}, {"type": "BtnGameBackScript"},
                            {"type": "SoundEmitter", "Clip": "Sound/button"}]},
            button("ImgBackBtn", "BACK", (0.36, 0.62, 1, 1), (150, -250), size=(240, 120), anchor=(0, 1),
                   operations=back_ops, active=False, font=56,
                   extra_children=[]),
        ]}
    # The back button makes its press sound on its own object.
    roulette["children"][-1]["components"].append({"type": "SoundEmitter", "Clip": "Sound/button"})
    canvas = {"name": "Canvas", "components": [REWARD_CANVAS],
              "children": [top_bar([coin_counter()]), ROULETTE_TITLE, roulette]}
    return {"objects": sky_backdrop() + [canvas]}


# The skin collection --------------------------------------------------------------------------

def item_frame():
    return {"name": "ImgItemFrame",
            "components": [rect(None, None, (0, 0), (230, 230)),
                           image("Framework/Graphics/panel", (1, 1, 1, 0.92)),
                           {"type": "ButtonWidget", "OnPointerUp": ["ItemControlScript.PointerUpSelectItem"]},
                           {"type": "SoundEmitter", "Clip": "Sound/button"},
                           {"type": "ItemControlScript", "ImgSelect": {"ref": "ImgSelect"}, "ImgItem": {"ref": "ImgItem"}}],
            "children": [
                {"name": "ImgItem", "components": [rect(None, None, (0, 0), (-36, -36), Stretch=True),
                                                   image(None, PreserveAspect=True)]},
                {"name": "ImgSelect", "active": False,
                 "components": [rect(None, None, (0, 0), (24, 24), Stretch=True, BlocksPointer=False),
                                image("Framework/Graphics/cell_frame")]}]}


def collection_scene():
    gacha_path = "Canvas/GachaParent"
    preview = {"name": "Preview", "components": [rect((0, 1), (0.5, 0.5), (290, -640), (480, 560)),
                                                 image("Framework/Graphics/panel", (1, 1, 1, 0.85))],
               "children": [
                   {"name": "Caption", "components": [rect((0.5, 1), (0.5, 1), (0, -18), (440, 80)),
                                                      text("SELECTED", 50, color=INK, shadow=None)]},
                   {"name": "ImgSelectItem", "components": [rect((0.5, 0.5), None, (0, -30), (400, 400)),
                                                            image("Icon/Player_1", PreserveAspect=True)]}]}
    price = {"name": "Price", "components": [rect((0.5, 0), (0.5, 0.5), (0, 46), (300, 70))],
             "children": [
                 {"name": "CoinIcon", "components": [rect((0, 0.5), (0, 0.5), (20, 0), (60, 60)),
                                                     image("Icon/Coin", PreserveAspect=True)]},
                 {"name": "TxtGachaPrice", "components": [rect((1, 0.5), (1, 0.5), (-20, 0), (200, 70)),
                                                          text("100", 56, "right")]}]}
    gacha = {
        "name": "GachaParent",
        "components": [stretch(BlocksPointer=False),
                       {"type": "ItemGachaScript", "GachaParent": {"ref": gacha_path},
                        "EffectRay": {"ref": f"{gacha_path}/Card/EffectRay"},
                        "PnlFilter": {"ref": f"{gacha_path}/PnlFilter"},
                        "TxtGachaPrice": {"ref": f"{gacha_path}/Card/ImgGacha/Price/TxtGachaPrice"},
                        "ImgGachaItemSelect": {"ref": f"{gacha_path}/Card/ImgGachaItemSelect"},
                        "AcpGachaSelect": "Sound/button", "AcpGachaGet": "Sound/gacha"},
                       {"type": "SoundEmitter"}],
        "children": [
            {"name": "PnlFilter", "active": False,
             "components": [stretch(), image(None, (0.02, 0.05, 0.15, 0.55))]},
            {"name": "Card", "components": [rect((1, 1), (0.5, 0.5), (-290, -640), (480, 560)),
                                            image("Framework/Graphics/panel", (1, 1, 1, 0.85))],
             "children": [
                 {"name": "Caption", "components": [rect((0.5, 1), (0.5, 1), (0, -18), (440, 80)),
                                                    text("GACHA", 50, color=INK, shadow=None)]},
                 {"name": "EffectRay", "active": False,
                  "components": [rect((0.5, 0.5), None, (0, 40), (520, 520), BlocksPointer=False),
                                 image("Framework/Graphics/prize_rays"),
                                 {"type": "MotionAnimator",
                                  "States": {"Turn": [{"motion": "spin", "axis": [0, 0, 1], "speed": 45}]},
                                  "On": ["Turn"]}]},
                 {"name": "ImgGachaItemSelect", "components": [rect((0.5, 0.5), None, (0, 40), (260, 260)),
                                                               image("Icon/Player_2", (0.3, 0.3, 0.3, 1),
                                                                     PreserveAspect=True)]},
                 button("ImgGacha", "DRAW", (1, 0.62, 0.2, 1), (0, 130), size=(420, 190), font=66,
                        operations=["ItemGachaScript.PointerUpGacha"], anchor=(0.5, 0),
                        extra_children=[price], target=gacha_path),
                 button("ImgGachaRe", "FREE DRAW", (0.35, 0.82, 0.4, 1), (0, 130), size=(420, 160), font=58,
                        operations=["ItemGachaScript.PointerUpGachaRe"], anchor=(0.5, 0), active=False,
                        target=gacha_path)]}]}
    # The draw button's label sits above its price.
    gacha["children"][1]["children"][3]["children"][0]["components"][0]["Position"] = [0, 40]
    grid = {"name": "ScrollView",
            "components": [rect(None, (0.5, 0), (0, 40), (-60, 980), AnchorMin=[0, 0], AnchorMax=[1, 0]),
                           image("Framework/Graphics/panel", (0.1, 0.2, 0.45, 0.35)),
                           {"type": "ScrollArea", "Vertical": True}],
            "children": [{"name": "Content",
                          "components": [rect(None, (0.5, 1), (0, 0), (0, 100), AnchorMin=[0, 1], AnchorMax=[1, 1]),
                                         {"type": "GridLayout", "CellSize": [230, 230], "Spacing": [20, 20],
                                          "Columns": 4, "Padding": [15, 15, 20, 20], "FitHeight": True}]}]}
    canvas = {"name": "Canvas", "components": [REWARD_CANVAS,
                                               {"type": "ItemCollectionControlScript",
                                                "ImgGachaRe": {"ref": f"{gacha_path}/Card/ImgGachaRe"},
                                                "ImgGacha": {"ref": f"{gacha_path}/Card/ImgGacha"},
                                                "ImgDebug": {"ref": "Canvas/ImgDebug"},
                                                "PnlDebugBG": {"ref": "Canvas/PnlDebugBG"}},
                                               {"type": "ItemCollectionScrollViewScript",
                                                "RContent": {"ref": "Canvas/ScrollView/Content"},
                                                "ImgItemFramePrefab": "Framework/Prefab/ItemFrame",
                                                "ImgSelectItem": {"ref": "Canvas/Preview/ImgSelectItem"}}],
              "children": [
                  top_bar([coin_counter()]), title("SKINS", -250), preview, grid,
                  button("ImgBackBtn", "BACK", (0.36, 0.62, 1, 1), (150, -250), size=(240, 120), anchor=(0, 1),
                         operations=["BtnGameBackScript.PointerUpUI"], font=56),
                  gacha,
                  *collection_debug_panel()]}  # the testers' panel above everything
    canvas["children"][4]["components"].append({"type": "SoundEmitter", "Clip": "Sound/button"})
    return {"objects": sky_backdrop() + [canvas]}


def collection_debug_panel():
    """The testers' panel behind the debug entry (CollectionDebugScript on ImgDebug): the five
    counters, skin reset and open-all, the language switch, the framework version, the advert skip."""
    base = "Canvas/PnlDebugBG/Panel/"
    target = "Canvas/ImgDebug"
    children = [{"name": "Title", "components": [rect((0.5, 1), (0.5, 1), (0, -24), (860, 90)),
                                                 text("Debug", 64)]}]
    rows = [("IptCoin", "Coin"), ("IptStar", "Star"), ("IptLevel", "Level"), ("IptProgress", "Progress"),
            ("IptTutorial", "Tutorial")]
    for n, (name, label) in enumerate(rows):
        y = 520 - n * 130
        children.append({"name": f"Label{label}", "components": [rect((0.5, 0.5), (0, 0.5), (-420, y), (400, 100)),
                                                                   text(label, 48, "left")]})
        children.append({"name": name, "components": [
            rect((0.5, 0.5), (0.5, 0.5), (200, y), (420, 100)), image("Framework/Graphics/panel", (1, 1, 1, 0.95)),
            {"type": "InputFieldWidget", "FontSize": 52, "MaxLength": 11, "Color": INK}]})
    def op(name):
        return [f"CollectionDebugScript.{name}"]
    children += [
        button("BtnOk", "OK", (0.3, 0.8, 0.4, 1), (-220, -200), size=(380, 110), font=50, anchor=(0.5, 0.5),
               operations=op("OnClickBtnOk"), target=target),
        button("BtnLanguage", "日本語", (0.36, 0.62, 1, 1), (220, -200), size=(380, 110), font=50,
               anchor=(0.5, 0.5), operations=op("OnClickBtnLanguage"), target=target),
        button("BtnInitGacha", "RESET SKINS", (1, 0.62, 0.2, 1), (-220, -330), size=(380, 110), font=44,
               anchor=(0.5, 0.5), operations=op("OnClickBtnInitGacha"), target=target),
        button("BtnOpenGacha", "OPEN ALL", (1, 0.62, 0.2, 1), (220, -330), size=(380, 110), font=44,
               anchor=(0.5, 0.5), operations=op("OnClickBtnOpenGacha"), target=target),
        {"name": "LabelAdSkip", "components": [rect((0.5, 0.5), (0, 0.5), (-420, -460), (400, 100)),
                                               text("Ad skip", 48, "left")]},
        {"name": "TglAdSkip", "components": [rect((0.5, 0.5), (0.5, 0.5), (60, -460), (100, 100)),
                                             image("Framework/Graphics/panel"), {"type": "ToggleWidget"}],
         "children": [{"name": "Checkmark", "components": [rect((0.5, 0.5), (0.5, 0.5), (0, 0), (64, 64)),
                                                           image("Framework/Graphics/bar", (0.1, 0.7, 0.3, 1))]}]},
        {"name": "txtVer", "components": [rect((0.5, 0.5), (1, 0.5), (420, -460), (300, 100)),
                                          text("", 44, "right")]},
        {"name": "TxtMessage", "components": [rect((0.5, 0.5), (0.5, 0.5), (0, -560), (860, 80)),
                                              text("", 42, "center", (1, 0.85, 0.4, 1))]},
        button("BtnClose", "CLOSE", (0.95, 0.45, 0.4, 1), (0, -680), size=(420, 120), font=50,
               anchor=(0.5, 0.5), operations=op("OnClickBtnClose"), target=target),
    ]
    panel = {"name": "Panel", "components": [rect((0.5, 0.5), (0.5, 0.5), (0, 0), (960, 1560)),
                                             image("Framework/Graphics/panel", (0.06, 0.1, 0.22, 0.95))],
             "children": children}
    entry = {"name": "ImgDebug", "active": False,
             "components": [rect((0, 0), (0, 0), (0, 0), (120, 120)), image(None, (1, 1, 1, 0.01)),
                            {"type": "ButtonWidget", "OnPointerUp": op("PointerUpImgDebug")},
                            {"type": "CollectionDebugScript", "Pnl": {"ref": "Canvas/PnlDebugBG"},
                             "IptCoin": {"ref": base + "IptCoin"}, "IptStar": {"ref": base + "IptStar"},
                             "IptLevel": {"ref": base + "IptLevel"}, "IptProgress": {"ref": base + "IptProgress"},
                             "IptTutorial": {"ref": base + "IptTutorial"},
                             "BtnLanguage": {"ref": base + "BtnLanguage"}, "txtVer": {"ref": base + "txtVer"},
                             "TglAdSkip": {"ref": base + "TglAdSkip"}, "TxtMessage": {"ref": base + "TxtMessage"}}]}
    background = {"name": "PnlDebugBG", "active": False,
                  "components": [stretch(), image(None, (0, 0, 0, 0.6))], "children": [panel]}
    return [entry, background]


write(ROOT / "Scenes" / "StarRoulette.json", roulette_scene())
write(ROOT / "Scenes" / "ItemCollection.json", collection_scene())
write(ROOT / "Framework" / "Prefab" / "ItemFrame.json", item_frame())
