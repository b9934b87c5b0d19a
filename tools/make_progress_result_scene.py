#!/usr/bin/env python3
"""Writes resources/Scenes/ProgressResult.json: the progress result screen.

When the progress meter is full the level-end flow comes here: the prize (the next skin the
player does not own, or coins) stands on its rays with a congratulation banner, a get button
(paid after a rewarded advert) and a decline control; ProgressResultScript runs it. Run again
after changing it."""
import pathlib

import scene_widgets as widgets
from scene_widgets import WHITE, image, write

OUT = pathlib.Path(__file__).resolve().parent.parent / "resources" / "Scenes" / "ProgressResult.json"
SHADOW = [0, 0, 0, 0.4]


def rect(anchor=(0.5, 0.5), position=(0, 0), size=(100, 100), **extra):
    r = {"type": "UiRect", "Anchor": list(anchor), "Pivot": list(anchor), "Position": list(position),
         "Size": list(size)}
    r.update(extra)
    return r


def text(value, size, color=WHITE):
    return widgets.text(value, size, None, color, SHADOW)


def advert_badge():
    """The small yellow "AD" tag of a button that pays after a rewarded advert."""
    return {"name": "ImgAdvert", "components": [rect((1, 1), (-40, -20), (120, 70), BlocksPointer=False),
                                                image("Framework/Graphics/bar", (1, 0.82, 0.2, 1))],
            "children": [{"name": "Caption", "components": [rect((0.5, 0.5), (0, 0), (120, 70)),
                                                            dict(text("AD", 44, (0.2, 0.16, 0.1, 1)),
                                                                 ShadowColor=[0, 0, 0, 0])]}]}


def prize_button(name, operation, caption, position, size, color, font, picture="Framework/Graphics/button",
                 badge=False):
    return {"name": name,
            "components": [rect((0.5, 0.5), position, size), image(picture, color),
                           {"type": "ButtonWidget", "OnPointerUp": ["ProgressResultScript." + operation],
                            "Target": {"ref": "Canvas/Prize"}}],
            "children": [{"name": "Caption", "components": [rect((0.5, 0.5), (0, 6), size), text(caption, font)]}] +
                        ([advert_badge()] if badge else [])}


def canvas():
    coins = {"name": "Coins", "components": [rect((1, 1), (-36, -40), (330, 96))],
             "children": [
                 {"name": "CoinIcon", "components": [rect((0, 0.5), (0, 0), (84, 84)),
                                                     image("Icon/Coin", PreserveAspect=True)]},
                 {"name": "TxtCoin", "components": [rect((1, 0.5), (0, 0), (230, 96)),
                                                    dict(text("0", 64), Alignment="right"),
                                                    {"type": "UICoinScript"}]}]}
    banner = {"name": "ImgCongra", "components": [rect((0.5, 0.5), (0, 640), (900, 220)),
                                                  image("Framework/Graphics/panel", (1, 0.62, 0.2, 1))],
              "children": [{"name": "Caption", "components": [rect((0.5, 0.5), (0, 4), (860, 200)),
                                                              text("PROGRESS COMPLETE!", 78)]}]}
    skin_get = {"name": "TxtSkinGet", "active": False,
                "components": [rect((0.5, 0.5), (0, 640), (900, 200)), text("New skin!", 100, (1, 0.9, 0.35, 1)),
                               {"type": "SoundEmitter", "Clip": "Sound/gacha"}]}
    prize = {"name": "Prize",
             "components": [rect((0.5, 0.5), (0, 170), (520, 520)), image("Icon/Player_1", PreserveAspect=True),
                            {"type": "ProgressResultScript", "TxtNum": {"ref": "Canvas/TxtNum"},
                             "ImgCongra": {"ref": "Canvas/ImgCongra"}, "TxtSkinGet": {"ref": "Canvas/TxtSkinGet"},
                             "ImgGetBtn": {"ref": "Canvas/ImgGetBtn"}, "TxtNoThanks": {"ref": "Canvas/TxtNoThanks"}}]}
    rays = {"name": "Rays", "components": [rect((0.5, 0.5), (0, 170), (1100, 1100), BlocksPointer=False),
                                           image("Framework/Graphics/prize_rays", (1, 0.95, 0.7, 0.8)),
                                           {"type": "MotionAnimator", "States": {"Turn": [{"motion": "spin",
                                                                                          "axis": [0, 0, 1],
                                                                                          "speed": 20}]},
                                            "On": ["Turn"]}]}
    amount = {"name": "TxtNum", "components": [rect((0.5, 0.5), (0, -170), (500, 140)), text("x1", 110)]}
    return {"name": "Canvas", "components": [{"type": "UiCanvas"}], "children": [
        {"name": "Background", "components": [rect((0.5, 0.5), (0, 0), (0, 0), AnchorMin=[0, 0], AnchorMax=[1, 1],
                                                    Pivot=[0.5, 0.5]),
                                               image(None, (0.16, 0.36, 0.72, 1))]},
        coins, rays, banner, skin_get, prize, amount,
        prize_button("ImgGetBtn", "PointerUpGet", "GET", (0, -420), (660, 200), [0.3, 0.78, 0.36, 1], 88,
                     badge=True),
        prize_button("TxtNoThanks", "PointerUpNoThanks", "No thanks", (0, -640), (480, 110), [1, 1, 1, 0], 56,
                     picture=None),
    ]}


def scene():
    return {"objects": [
        {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
         "components": [{"type": "ViewCamera"}]},
        {"name": "Environment", "components": [{"type": "SceneEnvironment", "ClearColor": [0.16, 0.36, 0.72, 1]}]},
        canvas(),
    ]}


write(OUT, scene())
