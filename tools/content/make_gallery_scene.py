#!/usr/bin/env python3
"""Writes assets/scenes/Gallery.scene.json: the widget gallery, laid out for 1920x1080.
`--check` writes nothing and exits 1 when the file is not what this script makes."""
import json
import math
import os
import sys

from scene_nodes import fill, image, node, rect, text

G = "Canvas/Gallery"
P = G + "/Controls"

def button(name, label, sprite, operation, y, color="#FFFFFF", text_color="#FFF8E8", interactable=True):
    return node(name, rect((0.5, 0), (0.5, 0), (0.5, 0), (0, y), (560, 80)), image("ui/" + sprite),
                {"type": "UIButton", "Interactable": interactable,
                 "PressedColor": "#D8C9A8", "DisabledColor": "#9AA3B0B0",
                 "OnClick": ([{"target": G, "operation": operation}] if operation else [])},
                children=[node("Label", fill(), text(label, 36, text_color, "Center", True))])

def labelled_row(name, label, y, control):
    return node(name, rect((0, 0), (1, 0), (0.5, 0), (0, y), (-60, 80)), children=[
        node("Caption", rect((1, 0.5), (1, 0.5), (1, 0.5), (0, 0), (300, 80)), text(label, 32, "#E9DFC6")),
        control])

controls = [
    node("Heading", rect((0, 0), (1, 0), (0.5, 0), (0, 30), (-80, 60)), text("اجزای رابط", 40, "#E8B84A", bold=True)),
    node("Divider", rect((0.5, 0), (0.5, 0), (0.5, 0), (0, 96), (600, 26)), image("ui/divider")),
    button("Play Sound", "پخش صدای تأیید", "button_primary", "Button_PlaySound", 130),
    button("Celebrate", "جشن پیروزی", "button_secondary", "Button_Celebrate", 220, text_color="#F3E9D2"),
    button("Disabled", "دکمهٔ غیرفعال", "button_secondary", None, 310, text_color="#8A93A3", interactable=False),
    labelled_row("Music Row", "موسیقی پس‌زمینه", 408,
                 node("Toggle", rect((0, 0.5), (0, 0.5), (0, 0.5), (20, 0), (104, 56)), image("ui/toggle_off"),
                      {"type": "UIToggle", "IsOn": True, "Checkmark": P + "/Music Row/Toggle/On"},
                      children=[node("On", fill(), image("ui/toggle_on", RaycastTarget=False))])),
    labelled_row("Hint Row", "نمایش راهنما", 478,
                 node("Check", rect((0, 0.5), (0, 0.5), (0, 0.5), (46, 0), (52, 52)), image("ui/checkbox"),
                      {"type": "UIToggle", "IsOn": False, "Checkmark": P + "/Hint Row/Check/Mark"},
                      children=[node("Mark", fill(), image("ui/checkbox_on", RaycastTarget=False))])),
    node("Popularity", rect((0, 0), (1, 0), (0.5, 0), (0, 556), (-60, 44)), text("محبوبیت: ۵۰٪", 32, "#E9DFC6")),
    node("Slider", rect((0.5, 0), (0.5, 0), (0.5, 0), (0, 608), (600, 28)), image("ui/slider_track"),
         {"type": "UISlider", "MinValue": 0, "MaxValue": 100, "Value": 50, "WholeNumbers": True,
          "Fill": P + "/Slider/Fill", "Handle": P + "/Slider/Knob"},
         children=[node("Fill", fill(), image("ui/slider_fill", RaycastTarget=False)),
                   node("Knob", rect(size=(56, 56)), image("ui/slider_knob", RaycastTarget=False))]),
    labelled_row("Province Row", "استان", 652,
                 node("Drop", rect((0, 0.5), (0, 0.5), (0, 0.5), (20, 0), (340, 72)), image("ui/dropdown_field"),
                      {"type": "UIDropdown", "Options": ["تهران", "اصفهان", "فارس", "خراسان رضوی", "آذربایجان شرقی", "گیلان"],
                       "CaptionText": P + "/Province Row/Drop/Caption", "List": P + "/Province Row/Drop/List",
                       "RowSprite": "ui/list_row", "RowHeight": 64, "FontSize": 30},
                      children=[node("Caption", rect((0, 0), (1, 1), size=(-90, 0), pos=(-24, 0)), text("", 32, "#1E2A40")),
                                node("Arrow", rect((0, 0.5), (0, 0.5), (0, 0.5), (18, 0), (36, 36)), image("ui/dropdown_arrow", RaycastTarget=False)),
                                node("List", rect((0, 1), (1, 1), (0.5, 0), (0, 6), (0, 0)), image("ui/panel"), {"type": "UIGroup"})])),
    node("Name", rect((0.5, 0), (0.5, 0), (0.5, 0), (0, 744), (600, 76)), image("ui/input_field"),
         {"type": "UIInputField", "CharacterLimit": 24, "TextComponent": P + "/Name/Text", "Placeholder": P + "/Name/Placeholder"},
         children=[node("Placeholder", fill(24), text("نام خود را بنویسید…", 32, "#8A93A3")),
                   node("Text", fill(24), text("", 34, "#1E2A40", RichText=False))]),
    node("Greeting", rect((0, 0), (1, 0), (0.5, 0), (0, 818), (-60, 44)), text("نامی وارد نشده است.", 30, "#E8B84A", "Center")),
]

rows_panel = node("List Panel", rect((0, 0), (0, 0), (0, 0), (60, 170), (640, 560)), image("ui/panel_paper"), children=[
    node("Heading", rect((0, 0), (1, 0), (0.5, 0), (0, 20), (-60, 60)), text("کشورهای طرف معامله", 38, "#8A5A14", bold=True)),
    node("Viewport", rect((0, 0), (1, 1), (0.5, 0.5), (0, 40), (-40, -120)), image("", "#00000000"), {"type": "UIMask"},
         {"type": "UIScrollView", "Content": G + "/List Panel/Viewport/Content"},
         children=[node("Content", rect((0, 0), (1, 0), (0.5, 0), (0, 0), (0, 0)))]),
])

typewriter_panel = node("Story", rect((0, 0), (0, 0), (0, 0), (60, 760), (640, 190)), image("ui/panel"), children=[
    node("Line", fill(30), text("به تولواریس خوش آمدید؛ این‌جا هر تصمیم بهای خودش را دارد. در سال ۱۴۰۵ با ۲۵ کشور و ۴۴ کالا سروکار دارید.",
                                 32, "#F3E9D2", Wrap=True),
         {"type": "typewriterUI_v2", "RtlProText": G + "/Story/Line", "timeBtwChars": 0.045, "startOnEnable": True}),
])

def star(corners, outer, inner):
    """Corners of a star as fractions of a square box, the first at the top."""
    points = []
    for i in range(corners * 2):
        r = outer if i % 2 == 0 else inner
        a = math.pi * i / corners - math.pi / 2
        points.append([round(0.5 + r * math.cos(a), 4), round(0.5 + r * math.sin(a), 4)])
    return points

def caption(name, label, y):
    return node(name, rect((0, 0), (1, 0), (0.5, 0), (0, y), (-48, 40)), text(label, 28, "Linen", bold=True))

chart_look = {"LabelStyle": "Chart Label", "GridColor": "Chart Grid", "BaselineColor": "Chart Baseline",
              "AxisLabelWidth": 56}

shapes_panel = node("Shapes", rect((0, 0), (0, 0), (0, 0), (730, 170), (380, 880)), image("ui/panel"), children=[
    node("Heading", rect((0, 0), (1, 0), (0.5, 0), (0, 22), (-48, 56)), text("شکل‌ها و نمودارها", 38, "Gold", bold=True)),
    node("Emblem", rect((0.5, 0), (0.5, 0), (0.5, 0), (70, 92), (170, 170)),
         {"type": "UIPolygon", "FillColor": "Teal", "OutlineColor": "Gold", "OutlineWidth": 5,
          "OutlineJoin": "Miter", "Points": star(8, 0.48, 0.3)}),
    node("Emblem Caption", rect((0, 0), (0.5, 0), (1, 0), (-10, 140), (-24, 80)),
         text("نشان هشت‌پر\nچندضلعی مقعر", 26, "Parchment", "Right", LineSpacing=1.2)),
    caption("Popularity Caption", "محبوبیت در شش نوبت اخیر", 280),
    node("Popularity Chart", rect((0, 0), (1, 0), (0.5, 0), (0, 322), (-40, 240)),
         dict({"type": "UILineChart", "MinValue": 30, "MaxValue": 70, "ValueSuffix": "٪",
               "Series": [{"Values": [48, 52, 47, 55, 61, 58], "Color": "Gold", "Width": 5,
                           "Markers": True, "MarkerSize": 13},
                          {"Values": [41, 39, 44, 42, 38, 36], "Color": "Brick", "Width": 3,
                           "ValueLabels": False}]}, **chart_look)),
    caption("Trade Caption", "تغییر صادرات (درصد)", 584),
    node("Trade Legend", rect((0, 0), (1, 0), (0.5, 0), (0, 626), (-48, 34)),
         text("<color=#E8B84A>●</color> امسال    <color=#2E8B83>●</color> پارسال", 24, "Parchment")),
    node("Trade Chart", rect((0, 0), (1, 0), (0.5, 0), (0, 662), (-40, 200)),
         dict({"type": "UIBarChart", "Categories": ["نفت", "فرش", "پسته"], "BarFill": 0.66,
               "Series": [{"Values": [12, -4, 9], "Color": "Gold"},
                          {"Values": [7, 5, -3], "Color": "Teal"}]}, **chart_look)),
])

gallery = node("Gallery", fill(), {"type": "WidgetGallery",
    "ListContent": G + "/List Panel/Viewport/Content", "Status": G + "/Status Bar/Text",
    "PopularitySlider": P + "/Slider", "PopularityLabel": P + "/Popularity",
    "NameField": P + "/Name", "Greeting": P + "/Greeting", "Confetti": G + "/Controls/Celebrate/Confetti", "RowCount": 40},
    children=[
        node("Paper", fill(), image("ui/background_paper", Sliced=False)),
        node("Vignette", fill(), image("ui/background_vignette", Sliced=False, RaycastTarget=False)),
        node("Title", rect((0, 0), (1, 0), (0.5, 0), (0, 40), (-120, 90)),
             text("تولواریس — نمایشگاه اجزا", 60, "#F3E9D2", "Center", True)),
        node("Subtitle", rect((0, 0), (1, 0), (0.5, 0), (0, 120), (-120, 40)),
             text("متن فارسی راست‌به‌چپ، اعداد ۱۲۳۴۵۶۷۸۹۰ و English در کنار هم", 28, "#C9BFA8", "Center")),
        rows_panel,
        node("Controls", rect((1, 0), (1, 0), (1, 0), (-60, 170), (720, 880)), image("ui/dialog_frame"), children=controls),
        typewriter_panel,
        shapes_panel,
        node("Status Bar", rect((0, 0), (0, 0), (0, 0), (60, 970), (640, 70)), image("ui/panel_paper"),
             children=[node("Text", fill(16), text("", 30, "#1E2A40", "Center"))]),
    ])
# The burst sits on the celebrate button so it flies from there.
controls[3]["children"].append(node("Confetti", rect(size=(10, 10)),
    {"type": "UIParticleBurst", "Sprite": "ui/star", "Colors": ["#E8B84A", "#F3E9D2", "#2E8B83", "#C8553D"], "Size": 26}))

scene = {"//": "Generated by tools/content/make_gallery_scene.py: edit the script and run it again, not this file.",
         "name": "Gallery", "objects": [
    node("GameInstance", {"type": "GameInstance"}),
    node("Main Camera", {"type": "Camera", "OrthographicSize": 5.4}),
    node("Audio", {"type": "AudioController", "FXPlayer": "Audio/FXPlayer", "MusicPlayer": "Audio/MusicPlayer",
                   "VocalPlayer": "Audio/VocalPlayer", "AudioBank": "audio.bank"},
         children=[node(name, {"type": "AudioSource", "OutputGroup": group})
                   for name, group in (("FXPlayer", "FX"), ("MusicPlayer", "Music"), ("VocalPlayer", "Vocal"))]),
    node("Canvas", {"type": "Canvas"}, {"type": "RectTransform", "AnchorMin": [0, 0], "AnchorMax": [1, 1], "SizeDelta": [0, 0]}, children=[gallery]),
]}
scene["objects"][1]["tag"] = "MainCamera"

root = os.path.join(os.path.dirname(__file__), "..", "..", "assets", "scenes")
path = os.path.join(root, "Gallery.scene.json")
made = json.dumps(scene, ensure_ascii=False, indent=1) + "\n"
if "--check" in sys.argv[1:]:
    with open(path, encoding="utf-8") as current:
        if current.read() != made:
            sys.exit(f"{path} is out of date: run tools/content/make_gallery_scene.py")
else:
    with open(path, "w", encoding="utf-8") as out:
        out.write(made)
