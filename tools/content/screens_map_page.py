"""The world map page: the map itself is drawn in the world behind this canvas (the page builds it
from map.world and shows it with itself); the canvas holds the partners' labels, the title, the
legend and the hint. Imported by make_game_screens.py, which writes FILES."""
from scene_nodes import fill, framed, image, node, picture, rect, styled

# The map fills the screen; what the canvas adds stays clear of the office overlay's corners:
# the back button at the top left (250×160) and the inventory and ambassadors' buttons at the
# bottom corners (240×200).

# Where the camera's centre may go (world units; the map spans x −18..18 and y −7.4..8.8 and
# the screen is 16:9): fully zoomed in (size 2) so the screen stays on the map, fully out
# (size 10) held at the map's middle, since the whole map is then in view.
BOUNDS = {
    "LeftWidthPosOnFullZoom": -14.44, "RightWidthPosOnFullZoom": 14.44,
    "BottomHeightPosOnFullZoom": -5.41, "TopHeightPosOnFullZoom": 6.76,
    "LeftWidthPosOnNoZoom": -0.22, "RightWidthPosOnNoZoom": 0.22,
    "BottomHeightPosOnNoZoom": 0.67, "TopHeightPosOnNoZoom": 0.67,
}

LABEL_WIDTH, LABEL_HEIGHT = 230, 46

# A country's label: its flag at the right, where Persian starts, and its name; the page places
# it at the country's anchor each frame, stacking neighbours that would overlap (zoomed out, the
# partners round Iran lie close together). A tap on it selects its country.
map_label = node("Label", rect((0, 0), (0, 0), (0.5, 0.5), (0, 0), (LABEL_WIDTH, LABEL_HEIGHT)), children=[
    node("Plate", fill(), framed("Count Badge"), children=[
        node("Flag", rect((1, 0.5), (1, 0.5), (1, 0.5), (-8, 0), (42, 28)), picture("flags/Iran", PreserveAspect=True)),
        node("Name", rect((0, 0), (1, 1), (0, 0.5), (10, 0), (-70, -6)),
             styled("Dock Label", "", Align="Center", Wrap=False, BestFit=True, FontSize=24, RaycastTarget=False)),
    ])])


def swatch(name, color, caption):
    # A coloured square and its caption, in a row of the legend (right to left).
    return node(name, rect(size=(300, 44)), {"type": "HorizontalLayout", "Spacing": 14, "CrossAlign": "Center"}, children=[
        node("Swatch", rect(size=(34, 34)), {"type": "LayoutElement", "PreferredWidth": 34, "PreferredHeight": 34, "Flexible": 0},
             image("", color=color, RaycastTarget=False)),
        node("Caption", rect(size=(240, 44)), {"type": "LayoutElement", "PreferredWidth": 240, "PreferredHeight": 44, "Flexible": 0},
             styled("Row Name", caption, Wrap=False)),
    ])


map_page = node("Map Page", fill(),
    {"type": "MapPageManager", "SelectedCountrySO": "channel.SelectedCountry",
     "CountryInfoOpenEvent": "channel.CountryInfoOpen", "CountryInfoCloseEvent": "channel.CountryInfoClose",
     "ZoomChannelEvent": "channel.MapZoom", "PanChannelEvent": "channel.MapPan",
     "FirstTouchBegin": "channel.FirstTouchBegin", "FirstTouchMove": "channel.FirstTouchMove",
     "FirstTouchEnd": "channel.FirstTouchEnd",
     **BOUNDS,
     "WorldMap": "map.world", "MapView": "/World Map", "SceneBackdrop": "/Canvas/Backdrop",
     "LabelTemplate": "template.map_label", "LabelsParent": "Labels"},
    children=[
        node("Labels", fill()),
        node("Title", rect((0.5, 0), (0.5, 0), (0.5, 0), (0, 28), (520, 96)), framed("Title Plate"), children=[
            node("Text", rect((0, 0), (1, 0), (0.5, 0), (0, 8), (-40, 56)), styled("Window Title", "نقشهٔ جهان", Align="Center", Wrap=False)),
            node("Caption", rect((0, 1), (1, 1), (0.5, 1), (0, -6), (-40, 32)),
                 styled("Window Hint", "شریکان تجاری این مأموریت", Align="Center", Wrap=False, BestFit=True)),
        ]),
        node("Legend", rect((1, 0), (1, 0), (1, 0), (-40, 40), (320, 128)), framed("Gauge Plate"),
             {"type": "VerticalLayout", "Padding": {"Top": 18, "Bottom": 18, "Left": 18, "Right": 18}, "Spacing": 4,
              "CrossAlign": "Stretch"},
             children=[swatch("Partner", "Map Partner", "شریک تجاری"), swatch("Iran", "Map Iran", "ایران")]),
        node("Hint", rect((0.5, 1), (0.5, 1), (0.5, 1), (0, -40), (1000, 64)), framed("Gauge Plate"), children=[
            node("Text", fill(12), styled("Window Hint", "برای بزرگ‌نمایی چرخ ماوس را بچرخانید؛ برای جابه‌جایی بکشید",
                                          Align="Center", Wrap=False, BestFit=True)),
        ]),
    ], active=False)


def files(screen, template, document):
    return {"map_page.json": screen("map_page", map_page, template("template.map_label", map_label))}
