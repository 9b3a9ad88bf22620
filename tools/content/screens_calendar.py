"""The year board between turns: 48 week tiles in four season rows of twelve, read right to
left as the Persian year runs (spring on top), three month names over each row, the turns'
tiles drawn gold with a check mark once played, the indicator that walks from the last turn's
tile to this one's and the selector it leaves there, then the next and leaderboard buttons.
Imported by make_game_screens.py, which writes FILES."""
from scene_nodes import OVERLAY, fill, framed, node, picture, rect, scale_track, state, styled, styled_button

SEASONS = [("بهار", ["فروردین", "اردیبهشت", "خرداد"]),
           ("تابستان", ["تیر", "مرداد", "شهریور"]),
           ("پاییز", ["مهر", "آبان", "آذر"]),
           ("زمستان", ["دی", "بهمن", "اسفند"])]
ROW = 12
TILE = 96
PITCH = 108
MONTH_ROW = 38
ROW_PITCH = 160
GRID = (ROW * PITCH - (PITCH - TILE), len(SEASONS) * ROW_PITCH - (ROW_PITCH - TILE - MONTH_ROW))

# The tile of each turn, in turn order. The game's pace quickens over the year; the walk of
# the fifth turn crosses from the end of spring into summer (11 to 12), where the indicator
# jumps to the row below instead of gliding across the board.
ACTIVE_TILES = [3, 6, 8, 10, 13, 18, 23, 29, 35, 42]

REST_WARNING = ("مدتی است که پشت میز کار نشسته‌اید. کمی به چشم‌هایتان استراحت بدهید، "
                "چند قدمی راه بروید و اگر خسته‌اید، بازی را همین‌جا نگه دارید؛ "
                "پرونده‌ها تا بازگشت شما منتظر می‌مانند.")
LEADERBOARD_UNAVAILABLE = "جدول امتیازهای برخط هنوز آماده نیست؛ به‌زودی می‌توانید جایگاه خود را در آن ببینید."

DIGITS = "۰۱۲۳۴۵۶۷۸۹"


def persian(n):
    return "".join(DIGITS[int(c)] for c in str(n))


def tile_center(k):
    """A tile's centre in the grid's frame (its anchors at the grid's centre; y grows down)."""
    row, col = divmod(k, ROW)
    x = GRID[0] / 2 - TILE / 2 - col * PITCH
    y = -GRID[1] / 2 + MONTH_ROW + TILE / 2 + row * ROW_PITCH
    return (x, y)


def tile(k):
    week = k % 4 + 1
    return node(f"Tile {k:02d}", rect(pos=tile_center(k), size=(TILE, TILE)), framed("Vote Tile", RaycastTarget=False), children=[
        # The gold face of a turn's tile; the calendar enables it on the turns' tiles only.
        node("Turn Mark", fill(), dict(framed("Card Glow", Color="Gold", RaycastTarget=False), enabled=False)),
        node("Week", fill(8), styled("Vote Caption", persian(week), FontSize=34, Align="Center", Wrap=False))])


def month_label(row, m, name):
    first = row * ROW + m * 4
    x = (tile_center(first)[0] + tile_center(first + 3)[0]) / 2
    y = tile_center(first)[1] - TILE / 2 - MONTH_ROW / 2 - 2
    return node(f"Month {row * 3 + m + 1:02d}", rect(pos=(x, y), size=(4 * PITCH - 16, MONTH_ROW)), children=[
        node("Rule", rect((0, 1), (1, 1), (0.5, 1), (0, 0), (0, 3)), framed("Clear", Color="Gold", RaycastTarget=False)),
        node("Label", fill(), styled("Card Heading", name, FontSize=27, Align="Center", Wrap=False))])


def season_label(row, name):
    x = GRID[0] / 2 + 22 + 75
    y = tile_center(row * ROW)[1]
    return node(f"Season {row + 1}", rect(pos=(x, y), size=(150, TILE)), framed("Title Badge", RaycastTarget=False), children=[
        node("Label", fill(6), styled("Badge", name, FontSize=30, Align="Center", Wrap=False, BestFit=True, MinFontSize=22))])


def check_template():
    # Copied onto each past turn's tile at its top left corner (the copy's anchored origin).
    return node("Check", rect((0, 0), (0, 0), (0.5, 0.5), (0, 0), (44, 44)), picture("scenes/calendar_check"), active=False)


indicator = node("Indicator", rect(size=(TILE, TILE)),
                 {"type": "Animator", "States": [
                     state("Idle", 0.1, [scale_track("Pin", [(0, 1), (0.1, 1)])]),
                     state("A_Indicator_Scale", 0.4, [scale_track("Pin", [(0, 1), (0.15, 1.25), (0.4, 1)])])]},
                 children=[node("Pin", rect((0.5, 0.5), (0.5, 0.5), (0.5, 1), (0, 6), (72, 90)),
                                picture("scenes/calendar_indicator", PreserveAspect=True))],
                 active=False)

selector = node("Selector", rect(size=(TILE + 28, TILE + 28)), picture("scenes/calendar_selector"), active=False)

grid = node("Grid", rect((0.5, 0), (0.5, 0), (0.5, 0), (-88, 196), GRID), children=[
    node("Months", fill(), children=[month_label(r, m, name) for r, (_, months) in enumerate(SEASONS) for m, name in enumerate(months)]),
    node("Seasons", fill(), children=[season_label(r, name) for r, (name, _) in enumerate(SEASONS)]),
    node("Tiles", fill(), children=[tile(k) for k in range(ROW * len(SEASONS))]),
    selector,
    indicator])

calendar = node("Calender", fill(),
    {"type": "CalenderUI", "TilesParent": "Board/Grid/Tiles", "TileMarkName": "Turn Mark", "ActiveTiles": ACTIVE_TILES,
     "ExitEvent": "channel.RequestForExitCalender", "Indicator": "Board/Grid/Indicator", "IndicatorMoveSpeed": 5.0,
     "CurrentTileSelector": "Board/Grid/Selector", "Chcked": "template.calendar_check",
     "ConsultantExitEvent": "channel.ConsultantExit", "ConsultantText": REST_WARNING,
     "ConsultantAudio": "voice.calendar.rest",
     "MaximumPlayTimeForConsultantWarning": 300.0,
     "NextButton": "Board/Footer/Next", "LeaderboardButton": "Board/Footer/Leaderboard",
     "LeaderboardOpenEvent": "channel.LeaderboardOpen", "LeaderboardUnavailableText": LEADERBOARD_UNAVAILABLE},
    children=[
        node("Wall", fill(), picture("scenes/calendar_wall")),
        node("Shade", fill(), framed("Hall Shade", RaycastTarget=False)),
        node("Board", rect(pos=(0, -10), size=(1780, 960)), framed("Gauge Plate", Color="White", RaycastTarget=False), children=[
            node("Heading", rect((0.5, 0), (0.5, 0), (0.5, 0), (0, 30), (980, 92)), framed("Title Plate"), children=[
                node("Title", fill(10), styled("Page Title", "گاه‌شمار یک سال وزارت", Align="Center", Wrap=False, BestFit=True, MinFontSize=32))]),
            node("Hint", rect((0.5, 0), (0.5, 0), (0.5, 0), (0, 134), (1560, 40)),
                 styled("Gauge Caption", "هر خانهٔ طلایی یک دور کار شماست و دورهای گذشته تیک خورده‌اند؛ نشانگر تا دور امروز پیش می‌رود.",
                        FontSize=27, Align="Center", Wrap=False, BestFit=True, MinFontSize=20)),
            grid,
            node("Footer", rect((0.5, 1), (0.5, 1), (0.5, 1), (0, -28), (1660, 96)), children=[
                node("Legend", rect((1, 0.5), (1, 0.5), (1, 0.5), (0, 0), (900, 60)), children=[
                    node("Gold", rect((1, 0.5), (1, 0.5), (1, 0.5), (0, 0), (44, 44)), framed("Card Glow", Color="Gold", RaycastTarget=False)),
                    node("Gold Label", rect((1, 0.5), (1, 0.5), (1, 0.5), (-58, 0), (330, 50)),
                         styled("Gauge Caption", "دور کار", FontSize=27, Align="Right", Wrap=False)),
                    node("Check", rect((1, 0.5), (1, 0.5), (1, 0.5), (-250, 0), (44, 44)), picture("scenes/calendar_check")),
                    node("Check Label", rect((1, 0.5), (1, 0.5), (1, 0.5), (-308, 0), (400, 50)),
                         styled("Gauge Caption", "دور به پایان رسیده", FontSize=27, Align="Right", Wrap=False))]),
                node("Next", rect((0, 0.5), (0, 0.5), (0, 0.5), (0, 0), (300, 88)), framed("Primary Button"),
                     styled_button("Primary", ".", "Button_Next"),
                     children=[node("Label", rect((0, 0), (1, 1), size=(-40, -8)), styled("Button Label", "ادامه", Align="Center", Wrap=False))],
                     active=False),
                node("Leaderboard", rect((0, 0.5), (0, 0.5), (0, 0.5), (330, 0), (330, 88)), framed("Secondary Button"),
                     styled_button("Secondary", ".", "Button_Leaderboard"),
                     children=[node("Label", rect((0, 0), (1, 1), size=(-40, -8)), styled("Secondary Label", "جدول امتیازها", Align="Center", Wrap=False, BestFit=True, MinFontSize=24))],
                     active=False)]),
        ]),
    ], active=False)


def files(screen, template, document):
    return {"calendar.json": screen("calendar", calendar, template("template.calendar_check", check_template()))}
