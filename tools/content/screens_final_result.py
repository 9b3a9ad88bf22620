"""The closing screen of the game: letters and performance, the ranking slides, the charts and try again. Imported by make_game_screens.py, which writes FILES.

Geometry the final result places in world units is drawn at 100 canvas units a unit (the
component's CanvasUnitsPerWorldUnit): the performance bar, the deal bars and the popularity
chart are sized here to match the formulas that move them."""
import math

from scene_nodes import OVERLAY, fill, framed, node, picture, rect, styled, styled_button

UNIT = 100  # canvas units per world unit

# Performance bar: the fill's x scale is 0.537 q and its x 1.53 q − 1.53, so a fill of
# 2 × 1.53 / 0.537 units keeps its left edge still and spans the 3.06-unit track when full.
BAR_TRACK = 1.53 * 2 * UNIT
BAR_FILL = 1.53 * 2 / 0.537 * UNIT

# Deal bars: x scale 0.19 u + 0.01 at x 1.5 − 1.5 u keeps the right edge still with a bar of
# 1.5 / 0.095 units; a full bar is 0.2 of it.
DEAL_BAR = 1.5 / 0.095 * UNIT
DEAL_TRACK = DEAL_BAR * 0.2

# Popularity chart: ten points 0.6 units apart, 0 to 4.55 units high.
CHART_STEP = 0.6 * UNIT
CHART_HEIGHT = 4.55 * UNIT
CHART_POINTS = 10

PERSIAN = str.maketrans("0123456789", "۰۱۲۳۴۵۶۷۸۹")


def fa(number):
    return str(number).translate(PERSIAN)


def fixed(width=-1, height=-1):
    """A child of a box that keeps the size it asks for."""
    return {"type": "LayoutElement", "PreferredWidth": width, "PreferredHeight": height, "Flexible": 0}


def button(name, box, style, frame, operation, label, label_style="Button Label", active=True, target="."):
    return node(name, box, framed(frame), styled_button(style, target, operation),
                children=[node("Label", rect((0, 0), (1, 1), size=(-40, -10)),
                               styled(label_style, label, Align="Center", Wrap=False, BestFit=True))],
                active=active)


def typed(name, box, style, value="", **extra):
    """A label the slide show types out."""
    return node(name, box, styled(style, value, **extra),
                {"type": "typewriterUI_v2", "timeBtwChars": 0.04})


# --- page 1: the letters and the performance -----------------------------------------------------

LETTER_PATHS = {f"Letter_{who}_{band}": f"First Page/Paper/Letter {who} {band}"
                for who in ("President", "People") for band in ("Good", "Medium", "Bad")}


def letter(who, band):
    # Filled from the content when the screen first opens; the band's letter shows.
    return node(f"Letter {who} {band}", fill(), children=[
        node("Greeting", rect((0, 0), (1, 0), (0.5, 0), (0, 70), (-140, 60)),
             styled("Dossier Title", Wrap=False, BestFit=True)),
        node("Body", rect((0, 0), (1, 1), (0.5, 0.5), (0, 30), (-140, -340)),
             styled("Dossier Summary", Vertical="Top", BestFit=True, FontSize=34, LineSpacing=1.45)),
        node("Signature", rect((0, 1), (0, 1), (0, 1), (70, -56), (520, 60)),
             styled("Dossier Title", Align="Left", Wrap=False, BestFit=True, FontSize=34)),
    ], active=False)


def tab(name, operation, label, x):
    return node(name, rect((0.5, 0), (0.5, 0), (0.5, 1), (x, 8), (330, 70)), framed("Tab"),
                styled_button("Tab", ".", operation),
                children=[node("Label", rect((0, 0), (1, 1), size=(-36, -14)),
                               styled("Tab Label", label, Align="Center", Wrap=False, BestFit=True, FontSize=28))])


def star_slot(k):
    # A dim star always shows; the lit one over it for each star earned.
    return node(f"Slot {k}", rect(size=(72, 72)), fixed(72, 72), picture("ui/star", Color="#00000066"),
                children=[node("Star", fill(), picture("ui/star", Color="Star Gold"), active=False)])


paper = node("Paper", rect((0.5, 0.5), (0.5, 0.5), (0.5, 0.5), (250, 40), (1120, 860)), framed("Dossier"),
             children=[
                 tab("President Tab", "Button_SwitchToPresidentLetter", "نامهٔ رئیس‌جمهور", 380),
                 tab("People Tab", "Button_SwitchToPeopleLetter", "نامهٔ مردم", 30),
                 node("Divider", rect((0, 0), (1, 0), (0.5, 0), (0, 140), (-200, 20)), picture("ui/divider")),
                 *[letter(who, band) for who in ("President", "People") for band in ("Good", "Medium", "Bad")],
             ])

performance = node("Performance", rect((0.5, 0.5), (0.5, 0.5), (0.5, 0.5), (-600, 40), (560, 860)), framed("Side Panel"),
    {"type": "VerticalLayout", "Padding": {"Top": 56, "Bottom": 56, "Left": 50, "Right": 50},
     "Spacing": 10, "CrossAlign": "Center"},
    children=[
        node("Title", rect(size=(460, 60)), fixed(460, 60), styled("Window Title", "کارنامهٔ پایانی", Align="Center", Wrap=False)),
        node("Icon", rect(size=(80, 80)), fixed(80, 80), picture("icons/trophy", Color="Gold")),
        node("Score Caption", rect(size=(460, 40)), fixed(460, 40), styled("Gauge Caption", "امتیاز نهایی ده نوبت", Align="Center", Wrap=False)),
        node("Score", rect(size=(460, 90)), fixed(460, 90),
             styled("Gauge Value", "۰", Align="Center", Wrap=False, BestFit=True, FontSize=76)),
        node("Divider", rect(size=(440, 20)), fixed(440, 20), picture("ui/divider")),
        node("Popularity Caption", rect(size=(460, 40)), fixed(460, 40), styled("Gauge Caption", "محبوبیت پایانی", Align="Center", Wrap=False)),
        node("Value", rect(size=(460, 60)), fixed(460, 60), styled("Gauge Value", "۵۰", Align="Center", Wrap=False)),
        # The track is laid out; the fill inside it is moved by the screen. Drawn at 1.4 times
        # the world size so it spans the panel.
        node("Bar Box", rect(size=(440, 46)), fixed(440, 46), children=[
            node("Bar", rect(size=(BAR_TRACK, 30), Scale=[1.4, 1.4]), framed("Progress Track"), children=[
                node("Fill", rect(pos=(0, -1.8), size=(BAR_FILL, 14), Scale=[0.27, 1]), {"type": "UIImage", "Color": "#FFFF00"})])]),
        node("Stars", rect(size=(440, 80)), fixed(440, 80),
             {"type": "HorizontalLayout", "Spacing": 12, "CrossAlign": "Center", "Align": "Center"},
             children=[star_slot(k) for k in range(1, 6)]),
        node("Space", rect(size=(10, 10)), {"type": "LayoutElement", "PreferredHeight": 0, "Flexible": 1}),
        button("Next Button", rect(size=(340, 90)), "Primary", "Primary Button", "Button_GoToNextPage",
               "ادامه", "Next Label"),
    ])
performance["children"][-1]["components"].append(fixed(340, 90))

first_page = node("First Page", fill(), children=[paper, performance], active=False)

# --- page 2: the ranking slides ----------------------------------------------------------------

# An arrow rising to the right; mirrored when the ranking worsens.
ARROW = [[0.5, 0.0], [1.0, 0.0], [1.0, 0.5], [0.82, 0.32], [0.22, 0.92], [0.08, 0.78], [0.68, 0.18]]

slide_card = node("Card", rect((0.5, 0.5), (0.5, 0.5), (0.5, 0.5), (330, -20), (980, 620)), framed("Dialog"), children=[
    typed("Subject", rect((0, 0), (1, 0), (0.5, 0), (0, 70), (-140, 80)), "Page Title", Wrap=False, BestFit=True),
    node("Divider", rect((0, 0), (1, 0), (0.5, 0), (0, 165), (-200, 20)), picture("ui/divider")),
    typed("World Rank", rect((0.5, 0), (0.5, 0), (0.5, 0), (80, 215), (440, 56)), "Gauge Caption", "رتبهٔ جهانی",
          Align="Center", Wrap=False, BestFit=True, FontSize=34),
    typed("Current Rank", rect((0.5, 0), (0.5, 0), (0.5, 0), (80, 285), (440, 170)), "Gauge Value", Align="Center",
          Wrap=False, BestFit=True, FontSize=150),
    node("Rank Icon", rect((0.5, 0), (0.5, 0), (0.5, 0.5), (-230, 370), (110, 110)),
         {"type": "UIPolygon", "Points": ARROW, "FillColor": "White", "OutlineColor": "#00000080", "OutlineWidth": 3,
          "OutlineJoin": "Round", "Color": "#00FF00"}),
    node("Delta Caption", rect((1, 1), (1, 1), (1, 1), (-70, -66), (330, 56)),
         styled("Gauge Caption", "تغییر نسبت به آغاز کار:", Wrap=False, BestFit=True, FontSize=32)),
    typed("Rank Delta", rect((1, 1), (1, 1), (1, 1), (-414, -60), (300, 70)), "Gauge Value", Align="Right",
          Wrap=False, BestFit=True, FontSize=52),
])

second_page = node("Second Page", fill(), children=[
    node("Slide", fill(), picture("scenes/rank_good")),
    node("Emblem Plate", rect((0.5, 0.5), (0.5, 0.5), (0.5, 0.5), (-520, -20), (440, 440)), framed("Card"), children=[
        node("Emblem", rect(size=(300, 300)), picture("ranks/Safety", PreserveAspect=True))]),
    slide_card,
    node("Buttons", rect((0.5, 1), (0.5, 1), (0.5, 1), (0, -50), (760, 96)),
         {"type": "HorizontalLayout", "Spacing": 40, "CrossAlign": "Center", "Align": "Center"}, children=[
             button("Next Button", rect(size=(340, 90)), "Primary", "Primary Button", "Button_GoToNextPage", "ادامه",
                    "Next Label", active=False),
             button("Replay Button", rect(size=(340, 90)), "Secondary", "Secondary Button", "Button_ReplaySlide",
                    "دوباره ببینم", "Secondary Label", active=False)]),
], active=False)
for child in second_page["children"][-1]["children"]:
    child["components"].append(fixed(340, 90))

# --- page 3: the two charts ---------------------------------------------------------------------

CARD_W, CARD_H = 860, 770
PLOT_W = CHART_STEP * (CHART_POINTS - 1) + 60
PLOT_LEFT_MARGIN = 0


def grid_line(value):
    y = -CHART_HEIGHT * value / 100
    return node(f"Grid {value}", rect((0, 1), (1, 1), (0.5, 0.5), (0, y), (0, 2)),
                {"type": "UIImage", "Color": "Chart Baseline" if value == 0 else "Chart Grid", "RaycastTarget": False},
                children=[node("Label", rect((1, 0.5), (1, 0.5), (0, 0.5), (14, 0), (70, 34)),
                               styled("Chart Label", fa(value), Align="Left", Wrap=False, FontSize=24))])


def turn_label(i):
    # Under its point: turn 1 at the right, as the points run.
    return node(f"Turn {i + 1}", rect((1, 1), (1, 1), (0.5, 0), (-30 - CHART_STEP * i, 12), (56, 34)),
                styled("Chart Label", fa(i + 1), Align="Center", Wrap=False, FontSize=24))


def chart_point(i):
    ring = [[0.5 + 0.5 * math.cos(a * math.pi / 8), 0.5 + 0.5 * math.sin(a * math.pi / 8)] for a in range(16)]
    return node(f"Point {i + 1}", rect(pos=(-CHART_STEP * i, 0), size=(22, 22)),
                {"type": "UIPolygon", "Points": ring, "FillColor": "Star Gold", "OutlineColor": "#3A2A0A",
                 "OutlineWidth": 3, "OutlineJoin": "Round"})


def chart_line(i):
    return node(f"Line {i + 1}", rect(pos=(-CHART_STEP * i - CHART_STEP / 2, 0), size=(UNIT, 6), Scale=[0.6, 1]),
                {"type": "UIImage", "Color": "Gold", "RaycastTarget": False})


popularity_card = node("Popularity Chart", rect((0.5, 0.5), (0.5, 0.5), (0.5, 0.5), (460, -30), (CARD_W, CARD_H)),
                       framed("Side Panel"), children=[
    node("Title", rect((0, 0), (1, 0), (0.5, 0), (0, 56), (-120, 60)), styled("Window Title", "محبوبیت در ده نوبت", Wrap=False)),
    node("Axis Caption", rect((0, 0), (1, 0), (0.5, 0), (0, 118), (-120, 36)),
         styled("Gauge Caption", "درصد محبوبیت در پایان هر نوبت", Wrap=False, BestFit=True)),
    # The plot: turn 1 at its right edge (30 units in), values up from its bottom edge.
    node("Plot", rect((1, 0), (1, 0), (1, 0), (-150, 200), (PLOT_W, CHART_HEIGHT)), children=[
        *[grid_line(v) for v in (0, 25, 50, 75, 100)],
        *[turn_label(i) for i in range(CHART_POINTS)],
        node("Origin", rect((1, 1), (1, 1), (0.5, 0.5), (-30, 0), (0, 0)), children=[
            node("Lines", rect(size=(0, 0)), children=[chart_line(i) for i in range(CHART_POINTS - 1)]),
            node("Points", rect(size=(0, 0)), children=[chart_point(i) for i in range(CHART_POINTS)])]),
    ]),
    node("Turn Caption", rect((0, 1), (1, 1), (0.5, 1), (0, -44), (-120, 36)),
         styled("Gauge Caption", "نوبت", Align="Center", Wrap=False)),
])

GRADES = ["Amazing", "Great", "VeryGood", "Good", "Medium", "Bad", "VeryBad", "Terrible"]
FACES = ["Face_Amaizing", "Face_Great", "Face_VeryGood", "Face_Good", "Face_Medium", "Face_Bad", "Face_VeryBad",
         "Face_Terrible"]
ROW_H = 62


def deal_row(k):
    # Right to left: the grade's face and name, its bar growing from the right, the percentage.
    return node(f"Row {k + 1}", rect(size=(CARD_W - 110, ROW_H)), fixed(CARD_W - 110, ROW_H), framed("Row"), children=[
        node("Face", rect((1, 0.5), (1, 0.5), (1, 0.5), (-14, 0), (48, 48)), picture(f"faces/{FACES[k]}", PreserveAspect=True)),
        node("Name", rect((1, 0.5), (1, 0.5), (1, 0.5), (-74, 0), (190, 50)),
             styled("Row Name", "", Wrap=False, BestFit=True)),
        node("Track", rect((0, 0.5), (0, 0.5), (0.5, 0.5), (130 + DEAL_TRACK / 2 + 4, 0), (DEAL_TRACK + 10, 28)),
             framed("Progress Track"), children=[
                 node("Bar", rect(pos=(150, 0), size=(DEAL_BAR, 12), Scale=[0.01, 1]), framed("Progress Fill"))]),
        node("Percent", rect((0, 0.5), (0, 0.5), (0, 0.5), (14, 0), (110, 50)),
             styled("Row Value", "۰٪", Align="Center", Wrap=False, BestFit=True)),
    ])


deal_card = node("Deal Chart", rect((0.5, 0.5), (0.5, 0.5), (0.5, 0.5), (-460, -30), (CARD_W, CARD_H)), framed("Side Panel"),
    {"type": "VerticalLayout", "Padding": {"Top": 44, "Bottom": 40, "Left": 55, "Right": 55}, "Spacing": 8,
     "CrossAlign": "Center"},
    children=[
        node("Title", rect(size=(CARD_W - 110, 60)), fixed(CARD_W - 110, 60), styled("Window Title", "کیفیت معامله‌ها", Wrap=False)),
        node("Axis Caption", rect(size=(CARD_W - 110, 36)), fixed(CARD_W - 110, 36),
             styled("Gauge Caption", "سهم هر درجه از همهٔ معامله‌های بازی", Wrap=False, BestFit=True)),
        *[deal_row(k) for k in range(8)],
    ])

third_page = node("Third Page", fill(), children=[
    popularity_card,
    deal_card,
    node("Buttons", rect((0.5, 1), (0.5, 1), (0.5, 1), (0, -22), (1220, 96)),
         {"type": "HorizontalLayout", "Spacing": 40, "CrossAlign": "Center", "Align": "Center"}, children=[
             button("Try Again Button", rect(size=(360, 90)), "Primary", "Primary Button", "OpenTryAgain", "بازی از نو",
                    "Next Label"),
             button("Share Button", rect(size=(360, 90)), "Secondary", "Secondary Button", "Button_Share",
                    "اشتراک تصویر کارنامه", "Secondary Label"),
             button("Leaderboard Button", rect(size=(360, 90)), "Secondary", "Secondary Button",
                    "Button_ActivateLeaderboardMainWindowOnFinalResult", "جدول امتیازها", "Secondary Label",
                    target="/Canvas/Leaderboard")]),
], active=False)
for child in third_page["children"][-1]["children"]:
    child["components"].append(fixed(360, 90))

# --- try again ----------------------------------------------------------------------------------

try_again = node("Try Again", fill(), framed("Dim"), children=[
    node("Card", rect(size=(1000, 540)), framed("Dialog"),
         {"type": "VerticalLayout", "Padding": {"Top": 50, "Bottom": 50, "Left": 70, "Right": 70},
          "Spacing": 20, "CrossAlign": "Center"},
         children=[
             node("Icon", rect(size=(80, 80)), fixed(80, 80), picture("icons/refresh", Color="Gold")),
             node("Title", rect(size=(860, 60)), fixed(860, 60), styled("Window Title", "دوباره از نو؟", Align="Center", Wrap=False)),
             node("Text", rect(size=(860, 90)), fixed(860, 90), styled("Card Text",
                  "بازی از نو آغاز می‌شود؛ محبوبیت به پنجاه درصد و دوستی کشورها به حال نخست برمی‌گردد. "
                  "کارنامهٔ این دور در سوابق شما می‌ماند.", Align="Center", BestFit=True)),
             node("Buttons", rect(size=(860, 96)), fixed(860, 96),
                  {"type": "HorizontalLayout", "Spacing": 40, "CrossAlign": "Center", "Align": "Center"}, children=[
                      button("Accept", rect(size=(340, 90)), "Primary", "Primary Button", "Button_AcceptTryAgain",
                             "شروع دوباره", "Next Label"),
                      button("Refuse", rect(size=(340, 90)), "Secondary", "Secondary Button", "Button_RefuseTryAgain",
                             "نه، بمانم", "Secondary Label")]),
         ])], active=False)
for child in try_again["children"][0]["children"][-1]["children"]:
    child["components"].append(fixed(340, 90))

# --- the screen ---------------------------------------------------------------------------------

final_result = node("Final Result", fill(),
    {"type": "FinalResultUI", "Content": "result.final",
     "FirstPageGroup": "First Page", "SecondPageGroup": "Second Page", "ThirdPageGroup": "Third Page",
     "FadeActor": "Fade",
     "Button_PresidentLetter": "First Page/Paper/President Tab", "Button_PeopleLetter": "First Page/Paper/People Tab",
     **LETTER_PATHS,
     "ScoreLabel": "First Page/Performance/Score", "Performance_ProgressBar": "First Page/Performance/Bar Box/Bar/Fill",
     "Performance_ValueLabel": "First Page/Performance/Value",
     "Performance_Stars": [f"First Page/Performance/Stars/Slot {k}/Star" for k in range(1, 6)],
     "SlideImageHolder": "Second Page/Slide", "SlideEmblem": "Second Page/Emblem Plate/Emblem",
     "WorldRank_Label": "Second Page/Card/World Rank", "RankSubject_Label": "Second Page/Card/Subject",
     "CurrentRank_Label": "Second Page/Card/Current Rank", "RankDelta_Label": "Second Page/Card/Rank Delta",
     "RankIcon": "Second Page/Card/Rank Icon",
     "SlideNextPageButton": "Second Page/Buttons/Next Button", "ReplaySlideButton": "Second Page/Buttons/Replay Button",
     "Chart_Popularity_Points": [f"Third Page/Popularity Chart/Plot/Origin/Points/Point {i + 1}" for i in range(CHART_POINTS)],
     "Chart_Popularity_Lines": [f"Third Page/Popularity Chart/Plot/Origin/Lines/Line {i + 1}" for i in range(CHART_POINTS - 1)],
     "DealQualityChartUIs": [
         {"RepresentQuality": {"Mode": grade}, "QualityTextLabel": f"Third Page/Deal Chart/Row {k + 1}/Name",
          "PercentLabel": f"Third Page/Deal Chart/Row {k + 1}/Percent",
          "QualityProgressbar": f"Third Page/Deal Chart/Row {k + 1}/Track/Bar"}
         for k, grade in enumerate(GRADES)],
     "TryAgainPage": "Try Again", "PercentFormat": "{0}٪"},
    children=[
        node("Backdrop", fill(), picture("scenes/office")),
        node("Shade", fill(), framed("Dossier Shade")),
        first_page,
        second_page,
        third_page,
        try_again,
        # Black over everything while a page or a slide changes; it takes the taps meanwhile.
        node("Fade", fill(), {"type": "UIImage", "Color": "#00000000"}, active=False),
    ], active=False)


def files(screen, template, document):
    return {"final_result.json": screen("final_result", final_result)}
