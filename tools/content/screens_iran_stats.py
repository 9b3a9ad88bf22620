"""The national statistics board: a news channel's infographic of seven indicators brought in
one by one by the opening animation, then the explanation typed in its box and the confirm
button. Imported by make_game_screens.py, which writes FILES."""
from scene_nodes import (OVERLAY, alpha_track, fill, framed, node, picture, rect, scale_track, state,
                         styled, styled_button)

# The indicators in reading order (the first on the right): the screen's text field, the icon
# of the stats atlas, the caption and the value the record's defaults give.
INDICATORS = [
    ("Inflation", "نرخ تورم سالانه", "٪۴۱"),
    ("Safety", "رتبهٔ جهانی امنیت", "۱۴۱"),
    ("OilExport", "رتبهٔ جهانی صادرات نفت", "۹"),
    ("NonOilExport", "رتبهٔ جهانی صادرات غیرنفتی", "۳۷"),
    ("Money", "رتبهٔ جهانی ارزش پول ملی", "۵۰"),
    ("Passport", "رتبهٔ جهانی اعتبار گذرنامه", "۱۰۱"),
    ("FoodSafety", "رتبهٔ جهانی امنیت غذایی", "۷۶"),
]
# The record's defaults, written into the screen's DefaultData.
DEFAULTS = {"Inflation": 41.0, "Safety": 141, "OilExport": 9, "NonOilExport": 37, "Money": 50, "Passport": 101, "FoodSafety": 76}

EXPLANATION = ("این کارنامهٔ یک سال گذشتهٔ کشور است: هر رتبه جایگاه ما را در میان کشورهای جهان نشان می‌دهد "
               "و هرچه عددش کوچک‌تر باشد، جایگاهمان بهتر است. سفرهٔ مردم و ارزش پول ملی بیش از هر چیز "
               "به تجارت خارجی بسته است.")

TILE = (372, 232)
ROWS = [INDICATORS[:4], INDICATORS[4:]]

# The opening: the board fades in with the intro sting, the heading sweeps in with a whoosh, and
# from 1.6 s a tile pops in each second, each with its own sound; by 8 s all seven stand, and the
# board holds until the explanation comes at 10 s.
OPEN_SECONDS = 10.0
FIRST_TILE = 1.6
TILE_STEP = 1.0
POP = 0.45


def tile_path(k):
    name = INDICATORS[k][0]
    row = 0 if k < 4 else 1
    return f"Board/Tiles/Row {row + 1}/{name}"


def tile(name, caption, value):
    return node(name, rect(size=TILE), picture("stats/tile"), {"type": "UIGroup", "Alpha": 0},
                {"type": "VerticalLayout", "Padding": {"Top": 28, "Bottom": 12, "Left": 20, "Right": 20},
                 "Spacing": 4, "Align": "Center", "CrossAlign": "Center"},
                children=[node("Icon", rect(size=(76, 76)), picture(f"stats/{name}", PreserveAspect=True)),
                          node("Value", rect(size=(TILE[0] - 40, 62)),
                               styled("Vote Count", value, FontSize=58, Color="Gold", Align="Center", Wrap=False, BestFit=True, MinFontSize=36)),
                          node("Caption", rect(size=(TILE[0] - 40, 44)),
                               styled("Gauge Caption", caption, FontSize=27, Align="Center", Wrap=False, BestFit=True, MinFontSize=20))])


def row(k, indicators):
    return node(f"Row {k}", rect(size=(0, TILE[1])),
                {"type": "HorizontalLayout", "Spacing": 26, "Align": "Center", "CrossAlign": "Center"},
                children=[tile(*i) for i in indicators])


def opening():
    tracks = [alpha_track("Board", [(0, 0), (0.6, 1)]),
              scale_track("Board", [(0, 0.94), (0.6, 1)]),
              alpha_track("Board/Heading", [(0, 0), (0.6, 0), (1.2, 1)]),
              scale_track("Board/Heading", [(0, 0.8), (0.6, 0.8), (1.2, 1)])]
    events = [{"Time": 0.0, "Actions": [{"target": ".", "operation": "Event_PlaySfx_Intro"}]},
              {"Time": 0.6, "Actions": [{"target": ".", "operation": "Event_PlaySfx_Whoosh"}]}]
    for k in range(len(INDICATORS)):
        start = round(FIRST_TILE + k * TILE_STEP, 2)
        tracks.append(alpha_track(tile_path(k), [(0, 0), (start, 0), (round(start + POP * 0.6, 2), 1)]))
        tracks.append(scale_track(tile_path(k), [(0, 0.55), (start, 0.55), (round(start + POP * 0.7, 2), 1.08), (round(start + POP, 2), 1)]))
        events.append({"Time": start, "Actions": [{"target": ".", "operation": "Event_PlaySfx_ShowItem"}]})
    # The hint under the title comes last, with a whoosh of its own.
    last = round(FIRST_TILE + len(INDICATORS) * TILE_STEP, 2)
    tracks.append(alpha_track("Board/Hint", [(0, 0), (last, 0), (last + 0.5, 1)]))
    events.append({"Time": last, "Actions": [{"target": ".", "operation": "Event_PlaySfx_Whoosh"}]})
    s = state("A_IranStats_Open", OPEN_SECONDS, tracks)
    s["Events"] = events
    return s


fields = {f"Txt_{name}": f"{tile_path(k)}/Value" for k, (name, _, _) in enumerate(INDICATORS)}

iran_stats = node("Iran Stats", fill(),
    {"type": "IranStatsUI", **fields,
     "Txt_Explanation": "Board/Footer/Explanation/Text", "ExplanationTypeWriter": "Board/Footer/Explanation/Text",
     "ExplanationPanel": "Board/Footer/Explanation", "ConfirmButton": "Board/Footer/Confirm",
     "Explanation_Text_ActivationDelay": 10.0, "ConfirmButton_ActivationDelay": 3.0, "BoardAnimator": ".",
     "RequestForExitIranStatsIOEvent": "channel.RequestForExitIranStats",
     "DefaultData": DEFAULTS, "CalculatedData": DEFAULTS, "CalcValue": 0.5},
    {"type": "Animator", "States": [opening()]},
    children=[
        node("Studio", fill(), picture("scenes/tv_studio")),
        node("Shade", fill(), framed("Office Shade", RaycastTarget=False)),
        # Taps anywhere skip: around the board here, on it through its own tap area over the
        # tiles; the footer lies over that, so the confirm button takes its own taps.
        node("Tap Area", fill(), framed("Clear"), styled_button("Tap Area", ".", "SkipFirstAnimation")),
        node("Board", rect(size=(1700, 940)), framed("Gauge Plate", Color="White", RaycastTarget=False), {"type": "UIGroup", "Alpha": 0},
             {"type": "VerticalLayout", "Padding": {"Top": 36, "Bottom": 36, "Left": 56, "Right": 56},
              "Spacing": 18, "CrossAlign": "Center"},
             children=[
                 # The channel's badge on the right, the title in the middle.
                 node("Heading", rect(size=(1588, 96)), framed("Title Plate"), {"type": "UIGroup", "Alpha": 0}, children=[
                     node("Badge", rect((1, 0.5), (1, 0.5), (1, 0.5), (-18, 0), (236, 70)), framed("News Badge"), children=[
                         node("Icon", rect((1, 0.5), (1, 0.5), (1, 0.5), (-20, 0), (48, 48)), picture("stats/Television", PreserveAspect=True)),
                         node("Label", rect((0, 0), (1, 1), (0.5, 0.5), (-34, 0), (-110, 0)), styled("Badge", "آمار ملی", Align="Center", Wrap=False))]),
                     node("Title", rect((0, 0), (1, 1), size=(-640, -10)),
                          styled("Page Title", "کارنامهٔ کشور در یک نگاه", Align="Center", Wrap=False, BestFit=True))]),
                 node("Hint", rect(size=(1588, 36)), {"type": "UIGroup", "Alpha": 0},
                      styled("Gauge Caption", "رتبه‌ها جایگاه کشور در جهان است؛ هرچه عدد کوچک‌تر، جایگاه بهتر.", Align="Center", Wrap=False, BestFit=True)),
                 node("Tiles", rect(size=(1588, 2 * TILE[1] + 24)),
                      {"type": "VerticalLayout", "Spacing": 24, "CrossAlign": "Stretch"},
                      children=[row(k + 1, r) for k, r in enumerate(ROWS)]),
                 node("Tap Area", fill(), OVERLAY, framed("Clear"), styled_button("Tap Area", ".", "SkipFirstAnimation")),
                 # The explanation on the right, the confirm button on its left.
                 node("Footer", rect(size=(1588, 196)), children=[
                     node("Explanation", rect((1, 0), (1, 1), (1, 0.5), (0, 0), (1180, 0)), framed("Vote Tile", RaycastTarget=False), children=[
                         node("Text", fill(22),
                              # Three rows fit; a longer text is drawn smaller rather than over the frame. Typed from
                              # the top, so the rows already typed stay where they are.
                              styled("Dialog", EXPLANATION, FontSize=31, LineSpacing=1.1, Vertical="Top", BestFit=True, MinFontSize=24),
                              {"type": "typewriterUI_v2", "RtlProText": "Board/Footer/Explanation/Text", "timeBtwChars": 0.03, "startOnEnable": True})],
                         active=False),
                     node("Confirm", rect((0, 0.5), (0, 0.5), (0, 0.5), (40, 0), (330, 88)), framed("Primary Button"),
                          styled_button("Primary", ".", "Button_Confirm"),
                          children=[node("Label", rect((0, 0), (1, 1), size=(-40, -8)), styled("Button Label", "ادامه", Align="Center", Wrap=False))],
                          active=False)]),
             ]),
    ], active=False)


def files(screen, template, document):
    return {"iran_stats.json": screen("iran_stats", iran_stats)}
