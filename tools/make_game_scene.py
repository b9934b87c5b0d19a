#!/usr/bin/env python3
"""Writes resources/Scenes/GameMain.json: the game scene around the stages.

The scene holds what every race needs beside the stage itself: the bootstrap, the chase camera,
the sun and the scene's environment, and the head-up display under "Canvas" (counters, countdown,
race clock, distance gauges, ball stock), and the flight tuning panel that a tap on the bottom-left
corner ("ImgGameDebug") opens. Run again after changing it."""
import pathlib

from scene_widgets import coin_counter, image, rect, text, top_bar, write

OUT = pathlib.Path(__file__).resolve().parent.parent / "resources" / "Scenes" / "GameMain.json"
# One colour per rival slot, used by its distance gauge.
RIVAL_COLORS = [[0.93, 0.33, 0.33, 1], [0.36, 0.67, 0.95, 1], [0.56, 0.85, 0.36, 1],
                [0.78, 0.48, 0.93, 1], [0.98, 0.77, 0.25, 1]]


def race_top_bar():
    stars = {"name": "Stars", "components": [rect((0, 0.5), (0, 0.5), (36, 10), (300, 96)),
                                             {"type": "UIStarScript"}],
             "children": [{"name": f"ImgStar{n}",
                           "components": [rect((0, 0.5), (0, 0.5), ((n - 1) * 100, 0), (90, 90)),
                                          image("Framework/Graphics/star_false", PreserveAspect=True)]}
                          for n in (1, 2, 3)]}
    level = {"name": "Level", "components": [rect((0.5, 0.5), (0.5, 0.5), (0, 10), (360, 110))],
             "children": [
                 {"name": "Caption", "components": [rect((0, 0.5), (0, 0.5), (0, 0), (180, 100)),
                                                    text("LEVEL", 46, "right", (1, 0.93, 0.6, 1))]},
                 {"name": "TxtLevel", "components": [rect((1, 0.5), (1, 0.5), (0, 0), (160, 100)),
                                                     text("1", 72, "left"), {"type": "UILevelScript"}]}]}
    return top_bar([stars, level, coin_counter()])


def progress():
    meter = rect((0, 0.5), (0, 0.5), (0, 0), (220, 44))
    return {"name": "Progress", "components": [rect((0, 1), (0, 1), (36, -186), (330, 100),
                                                    BlocksPointer=False)],
            "children": [
                # The meter's track, drawn under the fill: a small progress still reads as a meter.
                {"name": "ImgProgressTrack",
                 "components": [dict(meter), image("Framework/Graphics/bar", (0.06, 0.1, 0.22, 0.55))]},
                {"name": "ImgColorPresentBox",
                 "components": [dict(meter),
                                image("Framework/Graphics/bar", (1, 0.55, 0.75, 1), FillAmount=0.05)]},
                {"name": "TxtProgress",
                 "components": [rect((0, 0.5), (0, 0.5), (236, 0), (110, 80)), text("0", 46, "left"),
                                {"type": "UIProgressScript",
                                 "ColorPresentBox": {"ref": "Canvas/Progress/ImgColorPresentBox"}}]}]}


def gauge_rect(y, height):
    return rect(None, (0.5, 0), (0, y), (-200, height), AnchorMin=[0, 0], AnchorMax=[1, 0], BlocksPointer=False)


def gauge(name, y, height, color, marker_picture=None):
    """A distance gauge and, before it, its track. The track is an object of its own: the first
    picture on a gauge or under it is its marker, which the race controller switches off for the
    rival slots a stage does not fill."""
    marker = image(marker_picture, color if not marker_picture else (1, 1, 1, 1),
                   Picture=marker_picture or "Framework/Graphics/bar")
    track = {"name": f"{name}Track",
             "components": [gauge_rect(y, height), image("Framework/Graphics/bar", (0.06, 0.1, 0.22, 0.5))]}
    meter = {"name": name,
             "components": [gauge_rect(y, height), {"type": "GaugeWidget", "MaxValue": 100}],
             "children": [
                 {"name": "Marker", "components": [rect((0, 0.5), (1, 0.5), (-14, 0), (height + 16, height + 16)),
                                                   marker]},
                 {"name": "Fill", "components": [rect(None, None, (0, 0), (-8, -8), Stretch=True),
                                                 image("Framework/Graphics/bar", color)]}]}
    return [track, meter]


def distance_gauges():
    gauges = gauge("DistanceGoal", 96, 40, [1, 0.7, 0.18, 1], "Icon/Player_1")
    for n in range(1, 6):
        gauges += gauge(f"DistanceGoalNPC{n}", 150 + (n - 1) * 30, 18, RIVAL_COLORS[n - 1])
    return gauges


def tuning_button(name, label, position, size, color=(1, 1, 1, 1), text_color=(0.1, 0.12, 0.2, 1)):
    return {"name": name,
            "components": [rect((0.5, 0.5), (0.5, 0.5), position, size),
                           image("Framework/Graphics/button", color), {"type": "ButtonWidget"}],
            "children": [{"name": "Caption", "components": [{"type": "UiRect", "Stretch": True},
                                                            text(label, 48, "center", text_color)]}]}


def tuning_panel():
    """The flight tuning panel that a tap on ImgGameDebug opens (hidden until then)."""
    rows = [("IptFingerPlay", "FingerPlay"), ("IptPlayerSpeed", "PlayerSpeed"),
            ("IptAmountOfFingerX", "AmountOfFingerX"), ("IptAmountOfFingerY", "AmountOfFingerY")]
    children = [{"name": "Title", "components": [rect((0.5, 1), (0.5, 1), (0, -30), (860, 90)),
                                                 text("Flight tuning", 64)]}]
    for n, (name, label) in enumerate(rows):
        y = 420 - n * 150
        children.append({"name": f"Label{label}", "components": [rect((0.5, 0.5), (0, 0.5), (-420, y), (420, 110)),
                                                                   text(label, 46, "left")]})
        children.append({"name": name, "components": [
            rect((0.5, 0.5), (0.5, 0.5), (210, y), (380, 110)),
            image("Framework/Graphics/panel", (1, 1, 1, 0.95)),
            {"type": "InputFieldWidget", "FontSize": 54, "MaxLength": 12}]})
    children.append({"name": "LabelUpAndDown", "components": [rect((0.5, 0.5), (0, 0.5), (-420, -180), (420, 110)),
                                                              text("UpAndDown", 46, "left")]})
    children.append({"name": "TglUpAndDown", "components": [
        rect((0.5, 0.5), (0.5, 0.5), (110, -180), (110, 110)), image("Framework/Graphics/panel"),
        {"type": "ToggleWidget", "IsOn": True}],
        "children": [{"name": "Checkmark", "components": [rect((0.5, 0.5), (0.5, 0.5), (0, 0), (70, 70)),
                                                          image("Framework/Graphics/bar", (0.1, 0.7, 0.3, 1))]}]})
    for kind, label in enumerate(["Default", "Back", "FPS"]):
        children.append(tuning_button(f"BtnPlayerCameraView{kind}", label, (-280 + kind * 280, -330), (250, 110)))
    children.append({"name": "TxtMessage", "components": [rect((0.5, 0.5), (0.5, 0.5), (0, -450), (860, 80)),
                                                          text("", 44, "center", (1, 0.85, 0.4, 1))]})
    children.append(tuning_button("BtnOk", "OK", (-200, -570), (320, 120), (0.3, 0.8, 0.4, 1)))
    children.append(tuning_button("BtnClose", "Close", (200, -570), (320, 120), (0.95, 0.45, 0.4, 1)))
    return {"name": "PnlGameDebug", "active": False,
            "components": [rect((0.5, 0.5), (0.5, 0.5), (0, 0), (960, 1320)),
                           image("Framework/Graphics/panel", (0.06, 0.1, 0.22, 0.92))],
            "children": children}


def tuning_holder():
    base = "Canvas/PnlGameDebug/"
    return {"name": "ImgGameDebug",
            "components": [rect((0, 0), (0, 0), (0, 0), (120, 120)),
                           image(None, (1, 1, 1, 0)), {"type": "ButtonWidget"},
                           {"type": "DebugGameScript", "Pnl": {"ref": "Canvas/PnlGameDebug"},
                            "IptFingerPlay": {"ref": base + "IptFingerPlay"},
                            "IptPlayerSpeed": {"ref": base + "IptPlayerSpeed"},
                            "IptAmountOfFingerX": {"ref": base + "IptAmountOfFingerX"},
                            "IptAmountOfFingerY": {"ref": base + "IptAmountOfFingerY"},
                            "TglUpAndDown": {"ref": base + "TglUpAndDown"},
                            "BtnPlayerCameraView": [{"ref": base + f"BtnPlayerCameraView{k}"} for k in range(3)],
                            "BtnOk": {"ref": base + "BtnOk"}, "BtnClose": {"ref": base + "BtnClose"},
                            "TxtMessage": {"ref": base + "TxtMessage"}}]}


def canvas():
    children = [
        tuning_holder(),
        race_top_bar(),
        progress(),
        {"name": "TxtElapsedTime",
         "components": [rect((0.5, 1), (0.5, 1), (0, -180), (420, 90)), text("0:00:00", 60)]},
        {"name": "ImgCountdown",
         "components": [rect((0.5, 0.5), (0.5, 0.5), (0, 180), (560, 560)),
                        image("Start/start3", enabled=False, PreserveAspect=True)]},
        # A newcomer's "drag to steer" hint, shown by its script until the first drag.
        {"name": "ImgTutorialHint",
         "components": [rect((0.5, 0.5), (0.5, 0.5), (0, -420), (300, 300), BlocksPointer=False),
                        image("Icon/TutorialFinger", enabled=False, PreserveAspect=True),
                        {"type": "TutorialHintScript"}]},
    ]
    children += distance_gauges()
    children += [{"name": f"BallStockCount_{n}",
                  "components": [rect((1, 0), (1, 0), (-36 - (3 - n) * 110, 330), (96, 96)),
                                 image("Icon/BallStock", PreserveAspect=True)]} for n in (1, 2, 3)]
    children += level_end_interfaces() + race_screen_buttons()
    children.append(tuning_panel())  # above the rest of the display
    return {"name": "Canvas", "components": [{"type": "UiCanvas"}], "children": children}


def scene():
    return {"objects": [
        {"name": "GameMain", "components": [{"type": "GameMainScript"}]},
        {"name": "Main Camera", "tag": "MainCamera", "position": [0, 4, -10],
         "components": [{"type": "ViewCamera", "FieldOfView": 62, "Near": 0.3, "Far": 2500},
                        {"type": "PlayerCameraScript"}]},
        {"name": "Sun", "rotation": [48, -35, 0],
         "components": [{"type": "SunLight", "Color": [1, 0.96, 0.88, 1], "Intensity": 1.05}]},
        {"name": "Environment",
         "components": [{"type": "SceneEnvironment", "Ambient": [0.45, 0.5, 0.58, 1], "Fog": True,
                         "FogColor": [0.76, 0.86, 0.96, 1], "FogStart": 250, "FogEnd": 1800,
                         "Shadows": True, "ShadowExtent": 30, "ShadowMapSize": 1024,
                         "ShadowFollow": "Player"}]},
        canvas(),
        level_end_controller(),
    ]}


# The level end: the race screen's buttons, the clear interface (plain, or with the clear-bonus
# offer) and the failed interface, switched by GameModeControllerScript. Buttons name the
# operation their release runs ("OnPointerUp").
BUTTON_GREEN = [0.3, 0.78, 0.36, 1]
BUTTON_ORANGE = [1, 0.6, 0.16, 1]
BUTTON_GREY = [0.55, 0.6, 0.68, 1]
BUTTON_BLUE = [0.26, 0.6, 0.95, 1]
CAPTION_SHADOW = [0, 0, 0, 0.35]
COIN_COUNTER = "Canvas/TopBar/Coins"


def button(name, behaviour, caption, anchor, position, size, color, font=64, sound=True, extra=None,
           children=None):
    components = [rect(anchor, anchor, position, size),
                  image("Framework/Graphics/button", color),
                  {"type": "ButtonWidget", "OnPointerUp": [behaviour + ".PointerUpUI"]},
                  dict({"type": behaviour}, **(extra or {}))]
    if sound:
        components.append({"type": "SoundEmitter", "Clip": "Sound/button"})
    label = {"name": "Caption", "components": [rect(None, None, (0, 6), (0, 0), Stretch=True),
                                               dict(text(caption, font), ShadowColor=CAPTION_SHADOW)]}
    return {"name": name, "components": components, "children": ([label] if caption else []) + (children or [])}


def coin_fly_in():
    return {"type": "CoinGetAnimScript", "ImgCoinPrefab": "Framework/Prefab/ImgCoin",
            "GoalObj": {"ref": COIN_COUNTER + "/CoinIcon"}, "CoinScript": {"ref": COIN_COUNTER + "/TxtCoin"},
            "audioEnd": "Sound/coin_total"}


def advert_badge(position):
    """The small yellow "AD" tag of a button that pays after a rewarded advert."""
    return {"name": "ImgAdvert", "components": [rect((0.5, 0.5), (0.5, 0.5), position, (110, 64), BlocksPointer=False),
                                                image("Framework/Graphics/bar", (1, 0.82, 0.2, 1))],
            "children": [{"name": "Caption", "components": [dict(text("AD", 40, "center", (0.2, 0.16, 0.1, 1)),
                                                                 ShadowColor=[0, 0, 0, 0])]}]}


def race_screen_buttons():
    skins = button("BtnSkins", "BtnNextCollectionScript", "SKINS", (0, 1), (156, -340), (240, 110),
                   BUTTON_BLUE, 46)
    # Above the level end's dim: after a lost race the skip is offered beside the retry.
    skip = button("BtnSkip", "BtnSkipScript", "SKIP", (1, 1), (-156, -340), (240, 110), BUTTON_GREY, 46,
                  sound=False, children=[advert_badge((110, 40))])
    vibe = {"name": "BtnVibe", "components": [rect((0, 1), (0, 1), (306, -340), (110, 110)),
                                              {"type": "ButtonWidget", "OnPointerUp": ["BtnSelectVibeScript.PointerUpUI"]},
                                              {"type": "BtnSelectVibeScript", "ImgVibe": {"ref": "Canvas/BtnVibe/ImgVibe"}}],
            "children": [{"name": "ImgVibe", "components": [image("Framework/Graphics/vibe_on", PreserveAspect=True)]}]}
    return [skins, vibe, skip]


def panel(name, title, title_color, children):
    title_label = {"name": "TxtTitle", "components": [rect((0.5, 1), (0.5, 1), (0, -70), (860, 170)),
                                                      dict(text(title, 116, "center", title_color),
                                                           ShadowColor=[0.1, 0.12, 0.25, 0.6])]}
    return {"name": name, "active": False,
            "components": [rect((0.5, 0.5), (0.5, 0.5), (0, 40), (920, 1120)),
                           image("Framework/Graphics/panel", (0.1, 0.2, 0.42, 0.92))],
            "children": [title_label] + children}


def level_end_interfaces():
    # The dim covers everything but the top bar, so the coin counter stays bright for the fly-in.
    background = {"name": "PnlBg", "active": False,
                  "components": [rect(None, (0.5, 0), (0, 0), (0, -170), AnchorMin=[0, 0], AnchorMax=[1, 1]),
                                 image(None, (0.02, 0.05, 0.14, 0.55))]}
    bonus = button("ClearBonusBtn", "BtnGameClearBonusScript", "", (0.5, 0.5), (0, -120), (640, 190),
                   BUTTON_ORANGE, sound=False, extra={"TxtNum": {"ref": "Canvas/GameClearUI/ClearBonusBtn/TxtNum"}},
                   children=[advert_badge((280, 80)),
                             {"name": "TxtNum", "components": [rect(None, None, (0, 6), (0, 0), Stretch=True),
                                                               dict(text("x5", 88), ShadowColor=CAPTION_SHADOW)]}])
    bonus["components"].append(coin_fly_in())
    no_thanks = {"name": "ClearBonusNoThanks",
                 "components": [rect((0.5, 0.5), (0.5, 0.5), (0, -330), (480, 110)),
                                image(None, (1, 1, 1, 0)),
                                {"type": "ButtonWidget", "OnPointerUp": ["BtnNextLvScript.PointerUpUI"]},
                                {"type": "BtnNextLvScript"}, {"type": "SoundEmitter", "Clip": "Sound/button"}],
                 "children": [{"name": "Caption", "components": [text("No thanks", 54, "center", (0.85, 0.9, 1, 1))]}]}
    reward_coin = button("BtnRewardCoin", "BtnRewardCoinScript", "", (0.5, 0.5), (0, -470), (460, 130), BUTTON_BLUE,
                         sound=False, extra={"TxtNum": {"ref": "Canvas/GameClearUI/BtnRewardCoin/TxtNum"}},
                         children=[advert_badge((190, 45)),
                                   {"name": "TxtNum", "components": [rect(None, None, (0, 6), (0, 0), Stretch=True),
                                                                     dict(text("+100", 64), ShadowColor=CAPTION_SHADOW)]}])
    reward_coin["components"].append(coin_fly_in())
    cleared = panel("GameClearUI", "LEVEL CLEAR!", (1, 0.86, 0.3, 1), [
        {"name": "ImgCrown", "components": [rect((0.5, 1), (0.5, 1), (0, -300), (220, 220)),
                                            image("Framework/Graphics/star_true", PreserveAspect=True)]},
        reward_coin,
        button("ClearNext", "BtnNextLvScript", "NEXT", (0.5, 0.5), (0, -120), (640, 190), BUTTON_GREEN, 84),
        button("ClearRetry", "BtnRetryScript", "RETRY", (0.5, 0.5), (0, -330), (420, 130), BUTTON_GREY, 56),
        bonus, no_thanks])
    failed = panel("GameFailedUI", "FAILED", (1, 0.45, 0.4, 1), [
        {"name": "TxtHint", "components": [rect((0.5, 1), (0.5, 1), (0, -280), (820, 200)),
                                           text("Only first place\nclears the level", 58, "center", (0.9, 0.94, 1, 1))]},
        button("BtnRetry", "BtnRetryScript", "RETRY", (0.5, 0.5), (0, -150), (640, 190), BUTTON_GREEN, 84)])
    return [background, cleared, failed]


def level_end_controller():
    fields = {name: {"ref": "Canvas/" + path} for name, path in [
        ("GameClearUI", "GameClearUI"), ("GameFailedUI", "GameFailedUI"),
        ("ClearBonusBtn", "GameClearUI/ClearBonusBtn"), ("ClearBonusNoThanks", "GameClearUI/ClearBonusNoThanks"),
        ("ClearRetry", "GameClearUI/ClearRetry"), ("ClearNext", "GameClearUI/ClearNext"), ("PnlBg", "PnlBg"),
        ("BtnSkins", "BtnSkins"), ("BtnSkip", "BtnSkip"), ("PresentBox", "Progress")]}
    return {"name": "GameModeController",
            "components": [dict({"type": "GameModeControllerScript", "GameReview": "Framework/Prefab/Msgbox"}, **fields)]}


write(OUT, scene())
