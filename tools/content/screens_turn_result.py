"""The page that closes a turn's mission: its verdict in four steps, the graded trades and the trade window. Imported by make_game_screens.py, which writes FILES."""
from scene_nodes import OVERLAY, alpha_track, fill, framed, node, picture, rect, state, styled, styled_button

# The verdict lies on a dossier at the right, where a Persian reader starts; the turn's trades
# are a dark list at the left; the trade window opens over both.
BOARD_WIDTH, BOARD_HEIGHT = 1180, 1010
LIST_WIDTH, LIST_HEIGHT = 620, 1010
ROW_HEIGHT = 124
STAR_SIZE = 104
# The trade window's goods: the offer form's tile, four to a row.
TILE_WIDTH, TILE_HEIGHT = 160, 130
TILE_SPACING = 12
TILE_COLUMNS = 4
BOX_WIDTH = TILE_COLUMNS * TILE_WIDTH + (TILE_COLUMNS - 1) * TILE_SPACING


def fixed(width=-1, height=-1):
    """A child of a box that keeps the size it asks for."""
    return {"type": "LayoutElement", "PreferredWidth": width, "PreferredHeight": height, "Flexible": 0}


FLEXIBLE = {"type": "LayoutElement", "PreferredWidth": 0, "Flexible": 1}


def scale_x_track(target, keys):
    # A fill grows from the right end of its bar, its pivot, keeping its height.
    return {"Target": target, "Property": "Scale", "Keys": [{"Time": t, "Value": [v, 1]} for t, v in keys]}


def pop_track(target, keys):
    return {"Target": target, "Property": "Scale", "Keys": [{"Time": t, "Value": [v, v]} for t, v in keys]}


def marks(*timed):
    """Animation events: at each time, the page's operations named."""
    return [{"Time": t, "Actions": [{"target": ".", "operation": op} for op in ops]} for t, *ops in timed]


def timed_state(name, length, tracks, events):
    s = state(name, length, tracks)
    s["Events"] = events
    return s


# --- the verdict rows ---------------------------------------------------------------------------

def bar(fills):
    """A track with its fills laid along it from the right; the page sets their span."""
    return node("Bar", rect(size=(0, 30)), FLEXIBLE, framed("Progress Track"), children=[
        node(name, rect((0, 0), (1, 1), (1, 0.5), (0, 0), (0, -8), Scale=[1, 1]), framed("Progress Fill", Color=color))
        for name, color in fills])


def result_row(name, icon, caption, fills, change_name="Change", extra=None):
    """Right to left: the icon, the caption, the bar, the change it brought, and a value of its own."""
    return node(name, rect(size=(0, ROW_HEIGHT)), fixed(height=ROW_HEIGHT), framed("Task Row"), {"type": "UIGroup"},
                {"type": "HorizontalLayout", "Padding": {"Left": 26, "Right": 26, "Top": 10, "Bottom": 10}, "Spacing": 22,
                 "CrossAlign": "Center", "Expand": True},
                children=[
                    node("Icon", rect(size=(60, 60)), fixed(60, 60), picture(icon, Color="Dossier Brown", PreserveAspect=True)),
                    node("Caption", rect(size=(220, 60)), fixed(220, 60), styled("Task Title", caption, Wrap=False, BestFit=True, Vertical="Middle")),
                    bar(fills),
                    node(change_name, rect(size=(120, 60)), fixed(120, 60),
                         styled("Task Progress", "", FontSize=30, Align="Center", Wrap=False, BestFit=True, Vertical="Middle")),
                    extra or node("Extra", rect(size=(130, 60)), fixed(130, 60)),
                ])


def value_box(name, icon, style_extra=None):
    """A small value with its icon, ending a row."""
    return node("Extra", rect(size=(130, 60)), fixed(130, 60),
                {"type": "HorizontalLayout", "Spacing": 8, "CrossAlign": "Center", "Align": "Center"}, children=[
                    node("Icon", rect(size=(30, 30)), fixed(30, 30), picture(icon, Color="Dossier Ink", PreserveAspect=True)),
                    node(name, rect(size=(92, 60)), fixed(92, 60),
                         styled("Task Progress", "", FontSize=30, Align="Center", Wrap=False, BestFit=True, Vertical="Middle",
                                **(style_extra or {})))])


def star(k):
    # The slot always shows; the gold star in it only when earned.
    return node(f"Star {k}", rect(size=(STAR_SIZE, STAR_SIZE)), fixed(STAR_SIZE, STAR_SIZE),
                picture("ui/star", Color="#7A4E1E40", PreserveAspect=True), children=[
                    node("Earned", rect((0, 0), (1, 1), (0.5, 0.5), size=(0, 0)), picture("ui/star", Color="Star Gold", PreserveAspect=True),
                         active=False)])


def page_button(name, frame, style, operation, caption, label_style, icon, active=True, target="."):
    return node(name, rect(size=(330, 92)), fixed(330, 92), framed(frame), styled_button(style, target, operation),
                {"type": "HorizontalLayout", "Padding": {"Left": 28, "Right": 28}, "Spacing": 14, "Align": "Center", "CrossAlign": "Center"},
                children=[node("Icon", rect(size=(40, 40)), fixed(40, 40), picture(icon, Color="Cream", PreserveAspect=True)),
                          node("Label", rect(size=(210, 70)), fixed(210, 70), styled(label_style, caption, Align="Center", Wrap=False, BestFit=True, Vertical="Middle"))],
                active=active)


B = "Board/"
DEAL, TIME, POP, STARS, SCORE = B + "Deal", B + "Time", B + "Popularity", B + "Stars", B + "Score"

board = node("Board", rect((1, 0.5), (1, 0.5), (1, 0.5), (-30, 14), (BOARD_WIDTH, BOARD_HEIGHT)), framed("Dossier"),
    {"type": "VerticalLayout", "Padding": {"Top": 40, "Bottom": 28, "Left": 56, "Right": 56}, "Spacing": 10, "CrossAlign": "Stretch",
     "Expand": True},
    children=[
        node("Head", rect(size=(0, 128)), fixed(height=128), {"type": "VerticalLayout", "Spacing": 4, "CrossAlign": "Stretch"}, children=[
            node("Title", rect(size=(0, 56)), styled("Dossier Title", "کارنامهٔ این نوبت", Wrap=False)),
            node("Summary", rect(size=(0, 68)), styled("Dossier Summary", "", BestFit=True))]),
        node("Divider", rect(size=(0, 20)), fixed(height=20), picture("ui/divider")),
        result_row("Deal", "icons/scale", "ارزش معامله‌ها", [("Fill", "Teal")]),
        result_row("Time", "icons/clock", "زمان مأموریت", [("Fill", "Teal")], extra=value_box("Total", "icons/clock")),
        # The old popularity, and the change laid after it (a rise) or over its end (a fall).
        result_row("Popularity", "icons/users", "محبوبیت ملی", [("Fill", "Gold"), ("Delta", "Teal")],
                   extra=value_box("Next", "icons/chart-line", {"Color": "Dossier Brown"})),
        node("Stars", rect(size=(0, 136)), fixed(height=136), {"type": "UIGroup"},
             {"type": "HorizontalLayout", "Spacing": 26, "Align": "Center", "CrossAlign": "Center"},
             children=[star(k) for k in range(1, 6)]),
        node("Score", rect(size=(0, 84)), fixed(height=84), {"type": "UIGroup"},
             {"type": "HorizontalLayout", "Spacing": 24, "Align": "Center", "CrossAlign": "Center"}, children=[
                 node("Icon", rect(size=(54, 54)), fixed(54, 54), picture("icons/trophy", Color="Dossier Brown", PreserveAspect=True)),
                 node("Caption", rect(size=(260, 70)), fixed(260, 70), styled("Section Heading", "امتیاز این نوبت", Wrap=False, Vertical="Middle")),
                 node("Value", rect(size=(260, 84)), fixed(260, 84), styled("Dossier Title", "", FontSize=56, Align="Center", Wrap=False, BestFit=True, Vertical="Middle"))]),
        node("Gap", rect(size=(0, 10)), {"type": "LayoutElement", "PreferredHeight": 0, "Flexible": 1}),
        node("Buttons", rect(size=(0, 96)), fixed(height=96),
             {"type": "HorizontalLayout", "Spacing": 24, "Align": "Center", "CrossAlign": "Center"}, children=[
                 page_button("Confirm", "Primary Button", "Primary", "Button_Confirm", "ادامه", "Button Label", "icons/check", active=False),
                 page_button("Share", "Secondary Button", "Secondary", "Button_Share", "اشتراک کارنامه", "Secondary Label", "icons/send"),
                 page_button("Leaderboard", "Secondary Button", "Secondary", "Button_ActivateLeaderboardMainWindowByTurn", "جدول امتیازها",
                             "Secondary Label", "icons/trophy", target="/Canvas/Leaderboard")]),
    ])

# One graded trade: the partner's flag and name at the right, the grade at the left.
trade_button = node("Trade", rect(size=(LIST_WIDTH - 70, 92)), fixed(LIST_WIDTH - 70, 92),
    {"type": "UIImage", "Sprite": "ui/list_row", "Color": "White"},
    styled_button("Card", ".", "Button_ShowTradeHistory"),
    {"type": "TradeHistoryCountryTemplate", "BaseSprite": ".", "CountryIcon": "Flag", "CountryName": "Name",
     "DealQualityStatus": "Grade"},
    children=[
        node("Flag", rect((1, 0.5), (1, 0.5), (1, 0.5), (-18, 0), (66, 44)), picture("flags/Iran", PreserveAspect=True)),
        node("Name", rect((0.45, 0), (1, 1), (1, 0.5), (-100, 0), (-100, -16)), styled("Row Name", "", Wrap=False, BestFit=True)),
        node("Grade", rect((0, 0), (0.45, 1), (0, 0.5), (56, 0), (-64, -16)), styled("Row Value", "", Align="Left", Wrap=False, BestFit=True)),
        node("More", rect((0, 0.5), (0, 0.5), (0, 0.5), (16, 0), (30, 30)), picture("icons/chevron-left", Color="Mist")),
    ])

trade_list = node("Trades", rect((0, 0.5), (0, 0.5), (0, 0.5), (30, 14), (LIST_WIDTH, LIST_HEIGHT)), framed("Side Panel"), children=[
    node("Title", rect((0, 0), (1, 0), (0.5, 0), (0, 34), (-70, 56)), styled("Window Title", "معامله‌های این نوبت", Align="Center", Wrap=False, BestFit=True)),
    node("Hint", rect((0, 0), (1, 0), (0.5, 0), (0, 96), (-80, 72)), styled("Card Text", "هر معامله را لمس کنید تا ببینید چه دادیم و چه گرفتیم.", Align="Center")),
    node("Viewport", rect((0, 0), (1, 1), (0.5, 0), (0, 186), (-40, -220)), {"type": "UIImage", "Color": "Clear"},
         {"type": "UIMask"}, {"type": "UIScrollView", "Content": "Trades/Viewport/Content"},
         children=[node("Content", rect((0, 0), (1, 0), (0.5, 0), (0, 0), (0, 0)),
                        {"type": "VerticalLayout", "Spacing": 12, "CrossAlign": "Center", "FitHeight": True})]),
    node("Empty", rect((0, 0), (1, 0), (0.5, 0), (0, 220), (-90, 160)),
         styled("Notice Text", "در این نوبت معامله‌ای بسته نشد.", Align="Center"), active=False),
])


def goods_box(name, caption):
    return node(name, rect(size=(BOX_WIDTH + 48, 470)), fixed(BOX_WIDTH + 48, 470), framed("Side Panel"), children=[
        node("Caption", rect((0, 0), (1, 0), (0.5, 0), (0, 22), (-48, 48)), styled("Section Heading", caption, Color="Gold", Align="Center", Wrap=False)),
        node("Viewport", rect((0.5, 0), (0.5, 1), (0.5, 0), (0, 86), (BOX_WIDTH, -110)), {"type": "UIImage", "Color": "Clear"},
             {"type": "UIMask"}, {"type": "UIScrollView", "Content": f"Trade Window/Card/Goods/{name}/Viewport/Content"},
             children=[node("Content", rect((0, 0), (1, 0), (0.5, 0), (0, 0), (0, 0)),
                            {"type": "GridLayout", "CellSize": [TILE_WIDTH, TILE_HEIGHT], "Spacing": [TILE_SPACING, TILE_SPACING],
                             "Columns": TILE_COLUMNS, "FitHeight": True})])])


W = "Trade Window/Card/"
trade_window = node("Trade Window", fill(), framed("Dim"), children=[
    node("Card", rect(pos=(0, 0), size=(1560, 760)), framed("Dialog"),
         {"type": "VerticalLayout", "Padding": {"Top": 40, "Bottom": 36, "Left": 56, "Right": 56}, "Spacing": 18, "CrossAlign": "Center"},
         children=[
             node("Head", rect(size=(1400, 70)), fixed(1400, 70),
                  {"type": "HorizontalLayout", "Spacing": 20, "CrossAlign": "Center", "Expand": True}, children=[
                      node("Flag", rect(size=(96, 64)), fixed(96, 64), picture("flags/Turkey", PreserveAspect=True)),
                      node("Name", rect(size=(600, 70)), fixed(600, 70), styled("Window Title", "", Wrap=False, BestFit=True, Vertical="Middle")),
                      node("Gap", rect(size=(0, 10)), FLEXIBLE),
                      node("Grade Caption", rect(size=(260, 60)), fixed(260, 60), styled("Card Text", "این معامله برای ما:", Align="Left", Wrap=False, Vertical="Middle")),
                      node("Grade", rect(size=(260, 70)), fixed(260, 70), styled("Window Title", "", Align="Left", Wrap=False, BestFit=True, Vertical="Middle"))]),
             node("Goods", rect(size=(1400, 470)), fixed(1400, 470),
                  {"type": "HorizontalLayout", "Spacing": 40, "Align": "Center", "CrossAlign": "Center"}, children=[
                      goods_box("Given", "آنچه دادیم"),
                      goods_box("Received", "آنچه گرفتیم")]),
             node("Close", rect(size=(300, 92)), fixed(300, 92), framed("Primary Button"),
                  styled_button("Primary", ".", "Button_CloseTradeWindow"),
                  children=[node("Label", rect((0, 0), (1, 1), size=(-40, -10)), styled("Button Label", "بستن", Align="Center", Wrap=False))]),
         ])], active=False)


# --- the steps ----------------------------------------------------------------------------------

ROWS = (DEAL, TIME, POP, STARS, SCORE)


def hidden(*rows):
    return [alpha_track(row, [(0, 0)]) for row in rows]


def reveal(row):
    return alpha_track(row, [(0, 0), (0.3, 1)])


def bar_step(name, row, fills, length=1.7):
    """A row fades in, its bar's back and then its fill show, then the change it brought."""
    later = ROWS[ROWS.index(row) + 1:]
    tracks = [reveal(row)] + hidden(*later)
    start = 0.5
    for fill_name in fills:
        tracks.append(scale_x_track(f"{row}/Bar/{fill_name}", [(0, 0), (start, 0), (start + 0.6, 1)]))
        start += 0.4
    tracks.append(alpha_track(f"{row}/Change", [(0, 0), (start + 0.2, 0), (start + 0.45, 1)]))
    events = marks((0.0, "Event_PlaySfx_PlayWhoosh"), (0.1, "Event_PlaySfx_ShowIcon"),
                   (0.35, "Event_PlaySfx_ShowProgressBack"), (0.5, "Event_PlaySfx_ShowFillProgress"),
                   (start + 0.25, "Event_PlaySfx_ShowText"),
                   (length - 0.05, "Event_ShowConfirmButton", "Event_PlaySfx_ShowConfirmBtn"))
    return timed_state(name, length, tracks, events)


def star_step(name):
    tracks = [reveal(STARS)] + hidden(SCORE)
    events = [(0.0, "Event_PlaySfx_PlayWhoosh")]
    for k in range(1, 6):
        at = 0.25 + 0.3 * k
        tracks.append(pop_track(f"{STARS}/Star {k}/Earned", [(0, 0), (at - 0.15, 0), (at, 1.25), (at + 0.15, 1)]))
        events.append((at, f"Event_PlaySfx_PlayStar_0{k}"))
    tracks.append(alpha_track(SCORE, [(0, 0), (2.0, 0), (2.3, 1)]))
    events += [(2.05, "Event_PlaySfx_ShowText"), (2.45, "Event_ShowConfirmButton", "Event_PlaySfx_ShowConfirmBtn")]
    return timed_state(name, 2.5, tracks, marks(*events))


steps = {"type": "Animator", "States": [
    state("A_TurnResult_Hidden", 0.1, hidden(*ROWS)),
    bar_step("A_TurnResult_DealQuality", DEAL, ["Fill"]),
    bar_step("A_TurnResult_TimeQuality", TIME, ["Fill"]),
    bar_step("A_TurnResult_PopularityQuality", POP, ["Fill", "Delta"], length=2.0),
    star_step("A_TurnResult_ShowStar"),
]}

turn_result = node("Turn Result", fill(),
    {"type": "TurnResultPageUI", "ExitEvent": "channel.RequestForExitTurnResult", "ScreenAnimator": ".",
     "AnimName_StartToDealQuality": "A_TurnResult_DealQuality", "AnimName_DealToTimeQuality": "A_TurnResult_TimeQuality",
     "AnimName_TimeToPopularityQuality": "A_TurnResult_PopularityQuality", "AnimName_ShowStar": "A_TurnResult_ShowStar",
     "PositiveDealColor": "Vote Green", "NegativeDealColor": "Vote Red",
     "DealProgressbar_Top": DEAL + "/Bar/Fill", "DealProgressbar_ChangeValue": DEAL + "/Change",
     "TimeProgressbar_Top": TIME + "/Bar/Fill", "TimeProgressbar_ChangeValue": TIME + "/Change",
     "TotalTime": TIME + "/Extra/Total",
     "PopularityProgressbar_Top": POP + "/Bar/Fill", "PopularityProgressbar_Delta": POP + "/Bar/Delta",
     "PopularityChangeValue": POP + "/Change", "PopularityNextValue": POP + "/Extra/Next",
     **{f"Star_0{k}": f"{STARS}/Star {k}/Earned" for k in range(1, 6)},
     "ScoreLabel": SCORE + "/Value", "MissionShortDescriptionTextObject": B + "Head/Summary",
     "ConfirmButton": B + "Buttons/Confirm",
     "TradeHistoryButtonTemplate": "template.turn_result_trade", "TradeHistoryCountryListBox": "Trades/Viewport/Content",
     "TradeHistoryEmptyNote": "Trades/Empty",
     "TradeHistoryWindow": "Trade Window", "DealerIconOnTradeHistory": W + "Head/Flag",
     "DealerNameOnTradeHistory": W + "Head/Name", "DealQualityStatusOnTradeHistory": W + "Head/Grade",
     "IranOfferboxListBox": W + "Goods/Given/Viewport/Content", "DealerOfferboxListBox": W + "Goods/Received/Viewport/Content",
     "ResourceItemTemplate": "template.trade_resource"},
    steps,
    children=[
        node("Room", fill(), picture("scenes/office")),
        node("Shade", fill(), framed("Dossier Shade")),
        board,
        trade_list,
        trade_window,
    ], active=False)


def files(screen, template, document):
    return {"turn_result.json": screen("turn_result", turn_result, template("template.turn_result_trade", trade_button))}
