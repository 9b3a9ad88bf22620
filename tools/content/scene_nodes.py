"""Builders of scene description nodes shared by the scene generators: interface rectangles,
texts, images and objects, written as the content loader reads them."""

def rect(anchor_min=(0.5, 0.5), anchor_max=None, pivot=(0.5, 0.5), pos=(0, 0), size=(100, 100), **extra):
    r = {"type": "RectTransform", "AnchorMin": list(anchor_min), "AnchorMax": list(anchor_max or anchor_min),
         "Pivot": list(pivot), "AnchoredPosition": list(pos), "SizeDelta": list(size)}
    r.update(extra)
    return r

def fill(inset=0):
    return rect((0, 0), (1, 1), size=(-2 * inset, -2 * inset))

def text(value, size=36, color="#1E2A40", align="Right", bold=False, **extra):
    t = {"type": "UIText", "Text": value, "FontSize": size, "Color": color, "Align": align, "Bold": bold}
    t.update(extra)
    return t

def image(sprite="", color="#FFFFFF", **extra):
    i = {"type": "UIImage", "Sprite": sprite, "Color": color}
    i.update(extra)
    return i

def node(name, *components, children=None, active=True):
    n = {"name": name, "components": list(components)}
    if children:
        n["children"] = children
    if not active:
        n["active"] = False
    return n
