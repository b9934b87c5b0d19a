"""Interface pieces shared by the scene generators (make_game_scene.py, make_reward_scenes.py,
make_progress_result_scene.py): the components of a laid-out element, the coin counter's top bar,
and writing a scene file. Each returns plain dictionaries in the order the scene files keep."""
import json

SHADOW = [0, 0, 0, 0.5]
WHITE = (1, 1, 1, 1)


def rect(anchor=None, pivot=None, position=(0, 0), size=(100, 100), **extra):
    r = {"type": "UiRect", "Position": list(position), "Size": list(size)}
    if anchor is not None:
        r["Anchor"] = list(anchor)
    if pivot is not None:
        r["Pivot"] = list(pivot)
    r.update(extra)
    return r


def stretch(**extra):
    """A rectangle that fills its parent."""
    return rect(None, None, (0, 0), (0, 0), Stretch=True, **extra)


def text(value, size, align="center", color=WHITE, shadow=SHADOW):
    """A label; `align` None leaves the widget's own alignment, `shadow` None draws no shadow."""
    t = {"type": "TextWidget", "Text": value, "FontSize": size}
    if align is not None:
        t["Alignment"] = align
    t["Color"] = list(color)
    if shadow is not None:
        t["ShadowColor"] = shadow
    return t


def image(picture=None, color=WHITE, **extra):
    i = {"type": "ImageWidget", "Color": list(color)}
    if picture:
        i["Picture"] = picture
    i.update(extra)
    return i


def top_bar(children):
    """The bar along the top of the screen, over the scene, holding `children`."""
    return {"name": "TopBar",
            "components": [rect(None, (0.5, 1), (0, 0), (0, 170), AnchorMin=[0, 1], AnchorMax=[1, 1],
                                BlocksPointer=False),
                           image("Framework/Graphics/bar", (0.05, 0.12, 0.3, 0.45))],
            "children": children}


def coin_counter():
    """The coin counter at the top bar's right end ("Canvas/TopBar/Coins"), the coin fly-in's goal."""
    return {"name": "Coins", "components": [rect((1, 0.5), (1, 0.5), (-36, 10), (330, 96))],
            "children": [
                {"name": "CoinIcon", "components": [rect((0, 0.5), (0, 0.5), (0, 0), (84, 84)),
                                                    image("Icon/Coin", PreserveAspect=True)]},
                {"name": "TxtCoin", "components": [rect((1, 0.5), (1, 0.5), (0, 0), (230, 96)),
                                                   text("0", 64, "right"), {"type": "UICoinScript"}]}]}


def write(path, data):
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(json.dumps(data, indent=1, ensure_ascii=False) + "\n")
    print(f"wrote {path}")
