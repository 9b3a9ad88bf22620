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

# Animation tracks and states of an Animator.
def alpha_track(target, keys):
    return {"Target": target, "Property": "Alpha", "Keys": [{"Time": t, "Value": [v]} for t, v in keys]}

def scale_track(target, keys):
    return {"Target": target, "Property": "Scale", "Keys": [{"Time": t, "Value": [v, v]} for t, v in keys]}

def position_track(target, keys):
    return {"Target": target, "Property": "Position", "Keys": [{"Time": t, "Value": list(v)} for t, v in keys]}

def state(name, length, tracks=(), loop=False, next_state=""):
    s = {"Name": name, "Length": length, "Loop": loop, "Tracks": list(tracks)}
    if next_state:
        s["Next"] = next_state
    return s

def animator(*states):
    return {"type": "Animator", "States": list(states)}

# Looks come from the theme by name (assets/theme/theme.json): a text style, a frame, a button
# style or a palette colour; fields written after the name adjust that one use.
def styled(style, value="", **extra):
    t = {"type": "UIText", "Style": style, "Text": value}
    t.update(extra)
    return t

def framed(frame, **extra):
    i = {"type": "UIImage", "Frame": frame}
    i.update(extra)
    return i

def picture(sprite, **extra):
    i = {"type": "UIImage", "Sprite": sprite, "Color": "White", "RaycastTarget": False}
    i.update(extra)
    return i

def styled_button(style, target, operation):
    return {"type": "UIButton", "Style": style, "OnClick": [{"target": target, "operation": operation}]}

# A child a layout box leaves where its own anchors put it.
OVERLAY = {"type": "LayoutElement", "IgnoreLayout": True}
