"""The leaderboard panel, over every screen of the game: a dimmed backdrop and a card whose body
shows one window at a time (the busy indicator, no connection, offline, the invitation to
register, the registration form, the phone code, the turn ranking, the event ranking), the event's
introduction page over the card, and the custom events manager beside the game's systems.
Imported by make_game_screens.py, which writes FILES.

The province lists are read from the wire protocol's own list (online/protocol/ServerProtocol.cpp)
so the form, the filter and the server agree on every name; a test compares them again."""
import os
import re

from scene_nodes import OVERLAY, alpha_track, animator, fill, framed, node, picture, rect, scale_track, state, styled, styled_button

ROOT = os.path.join(os.path.dirname(__file__), "..", "..")
PANEL = "/Canvas/Leaderboard"


def read_provinces():
    with open(os.path.join(ROOT, "online", "protocol", "ServerProtocol.cpp"), encoding="utf-8") as f:
        source = f.read()
    body = re.search(r"Provinces\(\) \{\s*static const std::vector<std::string> list = \{(.*?)\};", source, re.S).group(1)
    with open(os.path.join(ROOT, "online", "protocol", "ServerProtocol.h"), encoding="utf-8") as f:
        header = f.read()
    every = re.search(r'kAllProvinces = "([^"]*)"', header).group(1)
    return re.findall(r'"([^"]*)"', body), every


PROVINCES, ALL_PROVINCES = read_provinces()
DIGITS = "۰۱۲۳۴۵۶۷۸۹"


def persian(n):
    return "".join(DIGITS[int(c)] for c in str(n))


TURNS = ["دور " + w for w in ["نخست", "دوم", "سوم", "چهارم", "پنجم", "ششم", "هفتم", "هشتم", "نهم", "دهم"]] + ["نتیجه‌ی نهایی"]
GENDERS = ["همه", "مرد", "زن"]
LIST_ROWS = 50
CARD = (1600, 980)
BODY_TOP = 118

# --- small builders -------------------------------------------------------------------------------


def resolve(tree, at=""):
    """Writes the paths a component gives from its own object ("~/Name") as paths from the
    screen's root, which is how the loader reads them; `at` is the tree's path from that root."""
    def fix(value, here):
        if isinstance(value, str) and value.startswith("~/"):
            return here + value[2:]
        if isinstance(value, list):
            return [fix(v, here) for v in value]
        return value
    here = at + "/" if at else ""
    for component in tree["components"]:
        for key in list(component):
            component[key] = fix(component[key], here)
    for child in tree.get("children", []):
        resolve(child, here + child["name"])
    return tree


def label(name, box, style, value="", **extra):
    return node(name, box, styled(style, value, **extra))


def icon(name, box, sprite, color="Gold"):
    return node(name, box, picture(sprite, Color=color, PreserveAspect=True))


def button(name, box, kind, operation, caption, target=PANEL, sprite=None, active=True, label_name="Label"):
    """A primary or secondary button: its frame, its caption and, at the caption's right, an icon."""
    frame, style = {"Primary": ("Primary Button", "Button Label"), "Secondary": ("Secondary Button", "Secondary Label")}[kind]
    children = []
    inset = 44
    if sprite:
        children.append(node("Icon", rect((1, 0.5), (1, 0.5), (1, 0.5), (-30, 0), (40, 40)),
                             picture(sprite, Color="Cream", PreserveAspect=True)))
        inset = 84
    children.append(node(label_name, rect((0, 0), (1, 1), (0, 0.5), (30, 0), (-(inset + 30), -10)),
                         styled(style, caption, FontSize=32 if kind == "Primary" else 30, Align="Center", Wrap=False, BestFit=True)))
    return node(name, box, framed(frame), styled_button(kind, target, operation), children=children, active=active)


def close_button(name, operation, target=PANEL, at=(26, 26)):
    return node(name, rect((0, 0), (0, 0), (0, 0), at, (76, 76)), framed("Round Button"),
                styled_button("Secondary", target, operation),
                children=[icon("Icon", rect(size=(38, 38)), "icons/close", "Cream")])


def centred(y, size):
    """A box centred across its parent, its top y below the parent's top."""
    return rect((0.5, 0), (0.5, 0), (0.5, 0), (0, y), size)


def input_field(name, box, hint, limit, at):
    """A text field; `at` is its path from the panel's root."""
    return node(name, box, framed("Form Field"),
                {"type": "UIInputField", "CharacterLimit": limit, "TextComponent": at + "/Text", "Placeholder": at + "/Placeholder"},
                children=[node("Placeholder", fill(22), styled("Field Hint", hint, Wrap=False, BestFit=True)),
                          node("Text", fill(22), styled("Field Text", "", Wrap=False, RichText=False))])


def dropdown(name, box, options, at, list_at, on_change=None, value=0):
    """A drop-down: its caption and arrow; its option list lies where `list_at` says (outside the
    field, last in its window, so it opens over what follows the field)."""
    d = {"type": "UIDropdown", "Options": options, "Value": value, "CaptionText": at + "/Caption", "List": list_at,
         "RowSprite": "online/option_row", "RowHeight": 58, "FontSize": 27, "RowColor": "White", "TextColor": "Ink"}
    if on_change:
        d["OnValueChanged"] = [{"target": PANEL, "operation": on_change}]
    return node(name, box, framed("Drop Field"), d, children=[
        node("Caption", rect((0, 0), (1, 1), (0.5, 0.5), (22, 0), (-88, -8)), styled("Field Text", "", Wrap=False, BestFit=True, MinFontSize=20)),
        node("Arrow", rect((0, 0.5), (0, 0.5), (0, 0.5), (20, 0), (30, 30)), picture("icons/chevron-down", Color="Ink", PreserveAspect=True))])


def option_list(name, box, rows_shown=None):
    """Where a drop-down makes its rows. A long list scrolls inside a masked view of `rows_shown`
    rows; the view draws nothing while the list is closed."""
    if rows_shown is None:
        return node(name, box, OVERLAY, framed("Option List"), {"type": "UIGroup"}, active=False)
    view = dict(box)
    view["SizeDelta"] = [box["SizeDelta"][0], rows_shown * 58]
    return node(name + " View", view, OVERLAY, framed("Clear", RaycastTarget=False), {"type": "UIMask"},
                {"type": "UIScrollView", "Content": f"~/{name}", "ScrollSensitivity": 58},
                children=[node(name, rect((0, 0), (1, 0), (0.5, 0), (0, 0), (0, 0)), framed("Option List"), active=False)])


# --- windows of the card's body -----------------------------------------------------------------------


def message_window(name, sprite, title, text, buttons, active=False, extra=()):
    """A notice: its picture, title and text down the middle of the body, its buttons below."""
    return node(name, fill(), children=[
        icon("Picture", centred(110, (260, 200)), sprite, "White"),
        label("Title", centred(332, (1200, 70)), "Board Title", title, Align="Center", Wrap=False, BestFit=True),
        label("Text", centred(416, (1080, 170)), "Board Text", text, Align="Center", Vertical="Top"),
        node("Buttons", centred(630, (1200, 92)), {"type": "HorizontalLayout", "Spacing": 40, "Align": "Center", "CrossAlign": "Center"},
             children=buttons),
        *extra], active=active)


def dot(k, count=10, radius=70):
    import math
    a = 2 * math.pi * k / count - math.pi / 2
    at = (round(radius * math.cos(a), 1), round(radius * math.sin(a), 1))
    return node(f"Dot {k}", rect(pos=at, size=(30, 30)), picture("online/spinner_dot", Color="Gold"))


def spinner_state(count=10, period=1.0):
    # Each dot brightens in turn, so the ring seems to turn.
    tracks = []
    for k in range(count):
        t = period * k / count
        keys = [(0, 0.25), (t, 0.25), (t + 0.05, 1), (min(period, t + 0.45), 0.25), (period, 0.25)]
        keys = sorted({round(time, 3): v for time, v in keys}.items())
        tracks.append(alpha_track(f"Ring/Dot {k}", keys))
    return state("Turning", period, tracks, loop=True)


loading_window = node("Window_LoadingBar", fill(), animator(spinner_state()), children=[
    node("Ring", centred(230, (200, 200)), children=[icon("Track", fill(), "online/spinner_ring", "White")] + [dot(k) for k in range(10)]),
    label("Text", centred(480, (1000, 60)), "Board Text", "در حال گفت‌وگو با سرور بازی؛ چند لحظه صبر کنید…", Align="Center", Wrap=False, BestFit=True),
], active=False)

no_internet_window = message_window(
    "Window_NoInternetConnection", "online/no_signal", "ارتباط با سرور برقرار نشد",
    "ظاهراً اینترنت در دسترس نیست یا سرور بازی فعلاً پاسخ نمی‌دهد. لطفاً اتصال خود را بررسی کنید و دوباره امتحان کنید؛ "
    "بازی شما بدون جدول امتیازها هم ادامه پیدا می‌کند.",
    [button("Recheck", rect(size=(380, 88)), "Primary", "Button_RecheckOnNoInternet", "دوباره امتحان کنید", sprite="icons/refresh"),
     button("Close", rect(size=(300, 88)), "Secondary", "Button_CloseLeaderboardWindow", "بستن")])

offline_window = message_window(
    "Window_Offline", "online/offline_cloud", "بازی در حالت آفلاین است",
    "این نسخه از بازی به سرور جدول امتیازها وصل نیست. جای نگرانی نیست: همه‌ی دورها را می‌توانید بی‌هیچ کم‌وکاستی بازی کنید "
    "و امتیازهایتان روی همین دستگاه نگه داشته می‌شود.",
    [button("Close", rect(size=(340, 88)), "Primary", "Button_CloseLeaderboardWindow", "متوجه شدم", sprite="icons/check")])

no_register_window = message_window(
    "Window_NoRegister", "online/trophy", "به جمع وزیران رقیب بپیوندید",
    "با یک ثبت‌نام کوتاه، امتیاز هر دور شما در جدول سراسری ثبت می‌شود و می‌بینید در میان بازیکنان هم‌استانی و سراسر کشور "
    "چه جایگاهی دارید.",
    [button("Register", rect(size=(380, 88)), "Primary", "Button_GoToRegisterWindow", "ثبت‌نام می‌کنم", sprite="online/user-plus"),
     button("Close", rect(size=(300, 88)), "Secondary", "Button_CloseLeaderboardWindow", "شاید بعداً")])

# The registration form: a caption at the right of each row, the control left of it.
REG = "Card/Body/Window_PlayerRegisteration"
FORM_X = 260  # the controls' right edge, measured from the form's right edge


def form_row(name, y, caption, control, note=None):
    children = [label("Caption", rect((1, 0.5), (1, 0.5), (1, 0.5), (0, 0), (240, 60)), "Field Label", caption, Wrap=False, BestFit=True),
                control]
    if note:
        children.append(label("Note", rect((0, 0.5), (0, 0.5), (0, 0.5), (0, 0), (330, 60)), "Field Note", note, Wrap=False, BestFit=True))
    return node(name, rect((0.5, 0), (0.5, 0), (0.5, 0), (0, y), (1240, 80)), children=children)


def control_box(width):
    return rect((1, 0.5), (1, 0.5), (1, 0.5), (-FORM_X, 0), (width, 76))


registration_window = node("Window_PlayerRegisteration", fill(), children=[
    label("Title", centred(6, (1200, 64)), "Board Title", "ثبت‌نام در جدول امتیازها", Align="Center", Wrap=False),
    label("Hint", centred(74, (1240, 44)), "Board Hint", "نام کاربری شما در جدول برای همه دیده می‌شود؛ شماره‌ی همراه فقط برای فرستادن کد تأیید به کار می‌رود.",
          Align="Center", Wrap=False, BestFit=True),
    form_row("Username Row", 140, "نام کاربری",
             input_field("UsernameField", control_box(560), "نامی که در جدول دیده شود", 15, REG + "/Username Row/UsernameField"),
             "از ۵ تا ۱۵ نویسه"),
    form_row("Phone Row", 236, "شماره‌ی همراه",
             input_field("PhoneField", control_box(560), "مثلاً ۰۹۱۲۱۲۳۴۵۶۷", 15, REG + "/Phone Row/PhoneField"),
             "فقط رقم، بی‌فاصله"),
    form_row("Gender Row", 332, "جنسیت",
             dropdown("GenderField", control_box(300), ["مرد", "زن"], REG + "/Gender Row/GenderField", REG + "/Gender List")),
    form_row("State Row", 428, "استان",
             dropdown("StateField", control_box(560), PROVINCES, REG + "/State Row/StateField", REG + "/State List View/State List")),
    node("Rules Row", rect((0.5, 0), (0.5, 0), (0.5, 0), (0, 528), (1240, 70)), children=[
        node("RulesField", rect((1, 0.5), (1, 0.5), (1, 0.5), (-FORM_X, 0), (56, 56)), framed("Check Box"),
             {"type": "UIToggle", "IsOn": False, "Checkmark": REG + "/Rules Row/RulesField/Mark"},
             children=[node("Mark", fill(), picture("ui/checkbox_on"))]),
        label("Text", rect((1, 0.5), (1, 0.5), (1, 0.5), (-FORM_X - 76, 0), (470, 60)), "Field Label", "قوانین و شیوه‌ی حفظ حریم خصوصی را می‌پذیرم.",
              Wrap=False, BestFit=True, MinFontSize=20),
        node("Button_ShowRegisterRules", rect((0, 0.5), (0, 0.5), (0, 0.5), (60, 0), (300, 64)), framed("Link Button"),
             styled_button("Secondary", PANEL, "Button_ShowRegisterRules"),
             children=[label("Label", fill(8), "Link Label", "خواندن قوانین", Align="Center", Wrap=False, BestFit=True)])]),
    label("RegisterFormWarning", centred(612, (1240, 52)), "Form Warning", "", Align="Center", Wrap=False, BestFit=True, MinFontSize=20),
    button("Button_RegisterPlayer", centred(676, (420, 92)), "Primary", "Button_RegisterPlayer", "ثبت‌نام و دریافت کد", sprite="icons/send"),
    # The option lists, last so that they open over the rows below their fields.
    option_list("Gender List", rect((0.5, 0), (0.5, 0), (1, 0), (620 - FORM_X, 332 + 80), (300, 0))),
    option_list("State List", rect((0.5, 0), (0.5, 0), (1, 0), (620 - FORM_X, 428 + 80), (560, 0)), rows_shown=6),
], active=False)

ACT = "Card/Body/Window_PhoneActivation"
activation_window = node("Window_PhoneActivation", fill(), children=[
    icon("Picture", centred(50, (170, 150)), "online/phone_code", "White"),
    label("Title", centred(208, (1200, 64)), "Board Title", "کد تأیید را وارد کنید", Align="Center", Wrap=False),
    label("Sent To", centred(280, (1200, 48)), "Board Hint", "کدی را که با پیامک به این شماره فرستادیم بنویسید:", Align="Center", Wrap=False, BestFit=True),
    node("Number", centred(336, (520, 72)), framed("Count Plate"), children=[
        label("PhoneLabel", fill(10), "Phone Number", "", Align="Center", Wrap=False, BestFit=True, RichText=False)]),
    input_field("PhoneValidationCodeField", centred(434, (420, 80)), "کد تأیید", 8, ACT + "/PhoneValidationCodeField"),
    node("Timer", centred(530, (300, 52)), children=[
        icon("Icon", rect((1, 0.5), (1, 0.5), (1, 0.5), (-20, 0), (40, 40)), "icons/clock", "Mist"),
        label("SmsTimerLabel", rect((0, 0), (1, 1), (0.5, 0.5), (-30, 0), (-100, 0)), "Timer Text", "", Align="Center", Wrap=False, BestFit=True)]),
    label("PhoneActivationFormWarning", centred(590, (1240, 50)), "Form Warning", "", Align="Center", Wrap=False, BestFit=True, MinFontSize=20),
    node("Buttons", centred(660, (1300, 92)), {"type": "HorizontalLayout", "Spacing": 34, "Align": "Center", "CrossAlign": "Center"}, children=[
        button("Button_CheckSmsCodeValidation", rect(size=(340, 88)), "Primary", "Button_CheckSmsCodeValidation", "تأیید کد", sprite="icons/check"),
        button("PhoneActivation_ResendSMS", rect(size=(360, 88)), "Secondary", "Button_ResendSMS", "فرستادن دوباره‌ی کد", sprite="icons/refresh"),
        button("PhoneActivation_ChangeNumberButton", rect(size=(320, 88)), "Secondary", "Button_ChangePhoneNumber", "تغییر شماره", sprite="icons/back")]),
], active=False)

# --- score rows ---------------------------------------------------------------------------------------

ROW = (860, 68)


def list_row(name, active=False, frame="Score Row", width=ROW[0]):
    """A place in a ranking, right to left: the place, the name, the gender, the province, the score."""
    return node(name, rect(size=(width, ROW[1])), framed(frame),
                {"type": "ScoreItemUI", "Rank": "~/Rank/Text", "Username": "~/Name", "Gender": "~/Gender", "State": "~/State", "Score": "~/Score"},
                children=[
                    node("Rank", rect((1, 0.5), (1, 0.5), (1, 0.5), (-14, 0), (76, 48)), framed("Rank Badge"), children=[
                        label("Text", fill(4), "Rank Text", "", Align="Center", Wrap=False, BestFit=True, MinFontSize=16)]),
                    label("Name", rect((1, 0.5), (1, 0.5), (1, 0.5), (-110, 0), (width * 0.34, 56)), "Score Name", "", Wrap=False, BestFit=True, RichText=False),
                    label("Gender", rect((1, 0.5), (1, 0.5), (1, 0.5), (-110 - width * 0.34 - 16, 0), (70, 56)), "Score Meta", "", Align="Center", Wrap=False, BestFit=True),
                    label("State", rect((1, 0.5), (1, 0.5), (1, 0.5), (-110 - width * 0.34 - 102, 0), (width * 0.25, 56)), "Score Meta", "", Wrap=False, BestFit=True, RichText=False),
                    label("Score", rect((0, 0.5), (0, 0.5), (0, 0.5), (22, 0), (width * 0.16, 56)), "Score Value", "", Align="Left", Wrap=False, BestFit=True)],
                active=active)


MEDALS = [("gold", "Podium Gold"), ("silver", "Podium Silver"), ("bronze", "Podium Bronze")]


def podium_row(k):
    """One of the first three places: its medal with the place on it, the name over the province and
    gender, the score at the left."""
    medal, frame = MEDALS[k]
    return node(f"Place {k + 1}", rect(size=(560, 150)), framed(frame),
                {"type": "ScoreItemUI", "Rank": "~/Medal/Rank", "Username": "~/Name", "Gender": "~/Meta/Gender", "State": "~/Meta/State", "Score": "~/Score"},
                children=[
                    node("Medal", rect((1, 0.5), (1, 0.5), (1, 0.5), (-16, 0), (104, 124)), picture(f"online/medal_{medal}", PreserveAspect=True), children=[
                        label("Rank", rect((0.5, 0), (0.5, 0), (0.5, 0.5), (0, 80), (60, 44)), "Medal Rank", "", Align="Center", Wrap=False, BestFit=True)]),
                    label("Name", rect((1, 0), (1, 0), (1, 0), (-134, 22), (250, 56)), "Podium Name", "", Wrap=False, BestFit=True, RichText=False),
                    node("Meta", rect((1, 0), (1, 0), (1, 0), (-134, 84), (250, 44)), children=[
                        label("State", rect((1, 0.5), (1, 0.5), (1, 0.5), (0, 0), (170, 44)), "Score Meta", "", Wrap=False, BestFit=True, RichText=False),
                        label("Gender", rect((0, 0.5), (0, 0.5), (0, 0.5), (0, 0), (70, 44)), "Score Meta", "", Align="Left", Wrap=False, BestFit=True)]),
                    label("Score", rect((0, 0.5), (0, 0.5), (0, 0.5), (24, 0), (150, 70)), "Podium Score", "", Align="Left", Wrap=False, BestFit=True)],
                active=False)


def ranking(prefix, top):
    """The podium at the right and the scrolling list of the other places at the left, from `top`."""
    content = f"{prefix}/List/{'OtherLeaderboardScrollRect'}/Content"
    return [
        node("Podium", rect((1, 0), (1, 0), (1, 0), (-40, top), (560, 486)),
             {"type": "VerticalLayout", "Spacing": 18, "CrossAlign": "Stretch"},
             children=[podium_row(k) for k in range(3)]),
        node("List", rect((0, 0), (0, 0), (0, 0), (40, top), (ROW[0] + 30, 486)), framed("List Well"), children=[
            node("OtherLeaderboardScrollRect", fill(10), framed("Clear"), {"type": "UIMask"},
                 {"type": "UIScrollView", "Content": content, "ScrollSensitivity": 72},
                 children=[node("Content", rect((0.5, 0), (0.5, 0), (0.5, 0), (0, 0), (ROW[0], 0)),
                                {"type": "VerticalLayout", "Spacing": 8, "FitHeight": True, "CrossAlign": "Stretch",
                                 "Padding": {"Top": 4, "Bottom": 4}},
                                children=[list_row(f"Place {k + 1}") for k in range(LIST_ROWS)])])]),
    ]


def place_mine(row):
    """The player's own row, at the left of its caption; until the server has a score of the
    player's it says so."""
    row["components"][0] = rect((0, 0.5), (0, 0.5), (0, 0.5), (0, 0), (1300, 76))
    row["children"][0]["children"][0]["components"][1]["Text"] = "—"
    name = row["children"][1]
    name["components"][0]["SizeDelta"] = [900, 56]
    name["components"][1]["Text"] = "هنوز امتیازی از شما در این جدول ثبت نشده است."
    return row


TURN_WIN = "Card/Body/Window_Leaderboard"
filter_bar = node("LeaderboardFilterGroup", rect((0.5, 0), (0.5, 0), (0.5, 0), (0, 0), (1520, 84)),
                  {"type": "HorizontalLayout", "Spacing": 22, "Align": "Center", "CrossAlign": "Center"}, children=[
    icon("Icon", rect(size=(44, 44)), "online/filter", "Gold"),
    dropdown("Leaderboard_Filter_Turn", rect(size=(300, 72)), TURNS, TURN_WIN + "/LeaderboardFilterGroup/Leaderboard_Filter_Turn",
             TURN_WIN + "/Turn List View/Turn List", "OnFilterValueChanged"),
    dropdown("Leaderboard_Filter_Gender", rect(size=(200, 72)), GENDERS, TURN_WIN + "/LeaderboardFilterGroup/Leaderboard_Filter_Gender",
             TURN_WIN + "/Gender List", "OnFilterValueChanged"),
    dropdown("Leaderboard_Filter_State", rect(size=(380, 72)), [ALL_PROVINCES] + PROVINCES,
             TURN_WIN + "/LeaderboardFilterGroup/Leaderboard_Filter_State", TURN_WIN + "/State List View/State List", "OnFilterValueChanged"),
    button("Leaderboard_UpdateButton", rect(size=(290, 76)), "Primary", "Button_UpdateLeaderboard", "نمایش جدول", sprite="icons/refresh"),
])

# Where the filter bar's lists open: under their fields (the bar is centred, right to left: the
# icon, the turn, the gender, the province, the button; 44 + 22 + 300 + 22 + 200 + 22 + 380 + 22 + 290).
BAR_W = 44 + 22 + 300 + 22 + 200 + 22 + 380 + 22 + 290


def bar_slot(offset, width):
    right = BAR_W / 2 - offset
    return rect((0.5, 0), (0.5, 0), (1, 0), (right, 84), (width, 0))


def footer(share, event_button):
    return node("Footer", rect((0.5, 1), (0.5, 1), (0.5, 1), (0, -10), (1520, 96)), children=[
        event_button,
        node("CustomEvent_Leaderboard_WarningTextHolder", rect((0.5, 0.5), (0.5, 0.5), (0.5, 0.5), (0, 0), (560, 80)), framed("Status Plate"),
             children=[label("Text", fill(12), "Status Text", "", Align="Center", BestFit=True, MinFontSize=18)], active=False),
        share])


turn_window = node("Window_Leaderboard", fill(), children=[
    filter_bar,
    *ranking(TURN_WIN, 104),
    node("My Row", rect((0.5, 0), (0.5, 0), (0.5, 0), (0, 606), (1520, 84)), children=[
        label("Caption", rect((1, 0.5), (1, 0.5), (1, 0.5), (0, 0), (190, 60)), "Field Label", "جایگاه شما", Wrap=False, BestFit=True),
        place_mine(list_row("MyScoreUIItem", active=True, frame="My Score Row", width=1300))]),
    footer(button("Button_Share", rect((0, 0.5), (0, 0.5), (0, 0.5), (0, 0), (330, 88)), "Secondary", "Button_Share", "اشتراک جایگاه من", sprite="online/share"),
           node("Button_StartCustomEvent", rect((1, 0.5), (1, 0.5), (1, 0.5), (0, 0), (440, 88)), framed("Event Button"),
                styled_button("Primary", PANEL, "Button_StartCustomEvent"), children=[
                    icon("Icon", rect((1, 0.5), (1, 0.5), (1, 0.5), (-26, 0), (46, 46)), "online/calendar-event", "Cream"),
                    label("Leaderboard_CustomEventButton_Text", rect((0, 0), (1, 1), (0, 0.5), (26, 0), (-110, -10)), "Button Label",
                          "رویداد ویژه", FontSize=30, Align="Center", Wrap=False, BestFit=True, MinFontSize=20)])),
    option_list("Turn List", bar_slot(66, 300), rows_shown=6),
    option_list("Gender List", bar_slot(388, 200)),
    option_list("State List", bar_slot(610, 380), rows_shown=6),
], active=False)

EVENT_WIN = "Card/Body/Window_Leaderboard_CustomEvent"
event_ranking = ranking(EVENT_WIN, 104)
event_ranking[1]["children"][0]["name"] = "OtherLeaderboardScrollRect_CustomEvent"
event_ranking[1]["children"][0]["components"][3]["Content"] = f"{EVENT_WIN}/List/OtherLeaderboardScrollRect_CustomEvent/Content"

event_window = node("Window_Leaderboard_CustomEvent", fill(), children=[
    node("Header", rect((0.5, 0), (0.5, 0), (0.5, 0), (0, 0), (1520, 84)), framed("Status Plate"), children=[
        icon("Icon", rect((1, 0.5), (1, 0.5), (1, 0.5), (-24, 0), (48, 48)), "online/calendar-event", "Gold"),
        label("Leaderboard_CustomEvent_EventName_TextHolder", rect((1, 0.5), (1, 0.5), (1, 0.5), (-90, 0), (640, 64)), "Event Name", "رویداد ویژه",
              Wrap=False, BestFit=True),
        node("Timer", rect((0, 0.5), (0, 0.5), (0, 0.5), (24, 0), (720, 64)), children=[
            label("TextHolder_EventTimeCounter_Status", rect((1, 0.5), (1, 0.5), (1, 0.5), (0, 0), (240, 60)), "Timer Caption", "", Wrap=False, BestFit=True),
            label("TextHolder_EventTimeCounter", rect((0, 0.5), (0, 0.5), (0, 0.5), (0, 0), (460, 60)), "Timer Text", "", Align="Left", Wrap=False, BestFit=True)])]),
    *event_ranking,
    node("My Row", rect((0.5, 0), (0.5, 0), (0.5, 0), (0, 606), (1520, 84)), children=[
        label("Caption", rect((1, 0.5), (1, 0.5), (1, 0.5), (0, 0), (190, 60)), "Field Label", "جایگاه شما", Wrap=False, BestFit=True),
        place_mine(list_row("MyScoreUIItem_CustomEvent", active=True, frame="My Score Row", width=1300))]),
    node("Footer", rect((0.5, 1), (0.5, 1), (0.5, 1), (0, -10), (1520, 96)), children=[
        button("Back", rect((1, 0.5), (1, 0.5), (1, 0.5), (0, 0), (400, 88)), "Secondary", "Button_UpdateLeaderboard", "بازگشت به جدول دورها", sprite="icons/back"),
        label("Hint", rect((0, 0.5), (0, 0.5), (0, 0.5), (0, 0), (1060, 80)), "Board Hint",
              "امتیاز رویداد، جمع بهترین امتیاز دورهای دوم تا نهم است که در زمان برگزاری رویداد بازی کرده‌اید.", Wrap=True, BestFit=True, MinFontSize=18)]),
], active=False)

# --- the event's introduction page, over the card ----------------------------------------------------

INTRO = "CustomEventIntroductionPage"
SOCIAL = [("Telegram", "online/brand-telegram", "https://t.me/tolvaris_game"),
          ("Instagram", "online/brand-instagram", "https://www.instagram.com/tolvaris.game")]


def column(name, x_anchor, title):
    return node(name, rect((x_anchor, 0), (x_anchor, 0), (x_anchor, 0), (0 if x_anchor == 1 else 0, 0), (620, 300)), framed("Event Column"), children=[
        label("Heading", rect((0.5, 0), (0.5, 0), (0.5, 0), (0, 16), (560, 48)), "Card Heading", title, Align="Center", Wrap=False, BestFit=True),
        label("Text", rect((0, 0), (1, 1), (0.5, 1), (0, -18), (-48, -86)), "Event Text", "", Vertical="Top", BestFit=True, MinFontSize=18)])


intro_page = node(INTRO, fill(),
    {"type": "EventPageOnLeaderboard", "EventDataWindow": "~/Page/EventDataWindow", "NoConnectionWindow": "~/Page/NoConnectionWindow",
     "TextHolder_Title_CurrentEvent": "~/Page/EventDataWindow/Title", "TextHolder_Description_CurrentEvent": "~/Page/EventDataWindow/Description",
     "TextHolder_TotalEventCounter": "~/Page/EventDataWindow/Counter/Text",
     "TextHolder_Description_LeftColumn": "~/Page/EventDataWindow/Columns/Left/Text",
     "TextHolder_Description_RightColumn": "~/Page/EventDataWindow/Columns/Right/Text"},
    animator(state("Idle", 0.3, [alpha_track("Page", [(0, 0), (0.3, 1)]), scale_track("Page", [(0, 0.94), (0.3, 1)])]),
             state("A_Window_CustomEventIntroduction_Close", 1.05, [scale_track("Page", [(0, 1), (0.5, 0.94), (1.05, 0.94)]),
                                                                    alpha_track("Page", [(0, 1), (0.6, 0), (1.05, 0)])])),
    children=[
        node("Backdrop", fill(), framed("Dim")),
        node("Page", rect(pos=(0, 10), size=(1480, 900)), framed("Event Card"), children=[
            node("Ribbon", centred(-34, (760, 112)), framed("Event Ribbon"), children=[
                label("Title", fill(18), "Ribbon Title", "رویداد ویژه‌ی تولواریس", Align="Center", Wrap=False, BestFit=True)]),
            node("EventDataWindow", rect((0, 0), (1, 1), size=(-100, -230), pos=(0, -10)), active=False, children=[
                node("Counter", rect((1, 0), (1, 0), (1, 0), (0, 4), (230, 60)), framed("Count Plate"), children=[
                    label("Text", fill(8), "Counter Text", "", Align="Center", Wrap=False, BestFit=True)]),
                label("Title", rect((0, 0), (1, 0), (1, 0), (-250, 0), (-250, 70)), "Event Name", "", Wrap=False, BestFit=True),
                label("Description", rect((0, 0), (1, 0), (0.5, 0), (0, 84), (0, 110)), "Event Text", "", Vertical="Top", BestFit=True, MinFontSize=18),
                node("Columns", rect((0, 0), (1, 0), (0.5, 0), (0, 206), (0, 300)), children=[
                    column("Right", 1, "شرایط شرکت"), column("Left", 0, "جایزه‌ها")]),
                node("Players", rect((1, 0), (1, 0), (1, 0), (0, 524), (560, 56)), children=[
                    icon("Icon", rect((1, 0.5), (1, 0.5), (1, 0.5), (0, 0), (44, 44)), "icons/users", "Gold"),
                    label("Caption", rect((1, 0.5), (1, 0.5), (1, 0.5), (-60, 0), (300, 56)), "Field Label", "شرکت‌کنندگان تا این لحظه:", Wrap=False, BestFit=True),
                    label("Text_CustomEvent_PlayersCount", rect((0, 0.5), (0, 0.5), (0, 0.5), (0, 0), (180, 56)), "Counter Text", "—", Wrap=False, BestFit=True)]),
                node("Social", rect((0, 0), (0, 0), (0, 0), (0, 520), (640, 64)), {"type": "HorizontalLayout", "Spacing": 18, "Align": "Center", "CrossAlign": "Center"},
                     children=[label("Caption", rect(size=(260, 56)), "Board Hint", "خبرهای رویداد را دنبال کنید:", Wrap=False, BestFit=True)] +
                     [node(f"Link {n}", rect(size=(180, 60)), framed("Link Button"), styled_button("Secondary", f"{INTRO}/Page/EventDataWindow/Social/Link {n}", "OpenSocialMediaLink"),
                           {"type": "SocialMediaLink", "Link": url, "Page": INTRO}, children=[
                               icon("Icon", rect((1, 0.5), (1, 0.5), (1, 0.5), (-14, 0), (36, 36)), sprite, "Ink"),
                               label("Label", rect((0, 0), (1, 1), (0, 0.5), (12, 0), (-66, -8)), "Link Label", {"Telegram": "تلگرام", "Instagram": "اینستاگرام"}[n],
                                     Align="Center", Wrap=False, BestFit=True, MinFontSize=16)]) for n, sprite, url in SOCIAL]),
            ]),
            node("NoConnectionWindow", rect((0, 0), (1, 1), size=(-100, -230), pos=(0, -10)), children=[
                icon("Picture", centred(40, (240, 180)), "online/no_signal", "White"),
                label("Title", centred(240, (1100, 64)), "Board Title", "اطلاعات رویداد هنوز نرسیده است", Align="Center", Wrap=False, BestFit=True),
                label("Text", centred(318, (1100, 120)), "Board Text",
                      "ارتباط با سرور برقرار نشد یا فعلاً رویدادی اعلام نشده است. کمی بعد دوباره سر بزنید.", Align="Center", Vertical="Top")],
                 active=False),
            node("Buttons", rect((0.5, 1), (0.5, 1), (0.5, 1), (0, -36), (1100, 92)),
                 {"type": "HorizontalLayout", "Spacing": 40, "Align": "Center", "CrossAlign": "Center"}, children=[
                     node("ManageCustomEvent", rect(size=(460, 90)), framed("Primary Button"), styled_button("Primary", PANEL, "ManageCustomEvent"), children=[
                         icon("Icon", rect((1, 0.5), (1, 0.5), (1, 0.5), (-30, 0), (42, 42)), "icons/trophy", "Cream"),
                         label("Text_AttendEventButtonText", rect((0, 0), (1, 1), (0, 0.5), (30, 0), (-116, -10)), "Button Label", "",
                               FontSize=32, Align="Center", Wrap=False, BestFit=True)]),
                     button("Button_CloseCustomEventIntroductionPage", rect(size=(300, 90)), "Secondary", "Button_CloseCustomEventIntroductionPage", "بستن")]),
        ]),
    ], active=False)

# --- the panel -------------------------------------------------------------------------------------------

B = "Card/Body/"
TR = B + "Window_Leaderboard/"
EV = B + "Window_Leaderboard_CustomEvent/"
REGP = B + "Window_PlayerRegisteration/"
ACTP = B + "Window_PhoneActivation/"

WARNINGS = {
    "Warning_Default": "",
    "Warning_PhoneIsEmpty": "شماره‌ی همراه را بنویسید.",
    "Warning_UsernameIsEmpty": "یک نام کاربری برای خود انتخاب کنید.",
    "Warning_UsernameIsLong": "نام کاربری حداکثر ۱۵ نویسه باشد.",
    "Warning_UsernameIsShort": "نام کاربری دست‌کم ۵ نویسه باشد.",
    "Warning_RulesNoAccepted": "برای ثبت‌نام، پذیرفتن قوانین لازم است.",
    "Warning_PhoneNumberIsNotValid": "شماره‌ی همراه فقط از رقم تشکیل می‌شود؛ بی‌فاصله، خط تیره یا علامت +.",
    "Warning_PhoneActivationDefaultWarning": "",
    "Warning_CodeFieldIsEmpty": "کد تأیید را بنویسید.",
    "Warning_CodeIsWrong": "این کد درست نیست؛ پیامک را دوباره نگاه کنید.",
}

manager = {
    "type": "LeaderboardManager",
    "Window_NoInternetConnection": B + "Window_NoInternetConnection", "Window_NoRegister": B + "Window_NoRegister",
    "Window_PlayerRegisteration": B + "Window_PlayerRegisteration", "Window_PhoneActivation": B + "Window_PhoneActivation",
    "Window_Leaderboard": B + "Window_Leaderboard", "Window_LoadingBar": B + "Window_LoadingBar",
    "Window_Leaderboard_CustomEvent": B + "Window_Leaderboard_CustomEvent", "Window_Offline": B + "Window_Offline",
    "PhoneField": REGP + "Phone Row/PhoneField", "UsernameField": REGP + "Username Row/UsernameField",
    "GenderField": REGP + "Gender Row/GenderField", "StateField": REGP + "State Row/StateField",
    "RulesField": REGP + "Rules Row/RulesField", "RegisterFormWarning": REGP + "RegisterFormWarning",
    "PhoneLabel": ACTP + "Number/PhoneLabel", "SmsTimerLabel": ACTP + "Timer/SmsTimerLabel",
    "PhoneValidationCodeField": ACTP + "PhoneValidationCodeField", "PhoneActivationFormWarning": ACTP + "PhoneActivationFormWarning",
    "PhoneActivation_ChangeNumberButton": ACTP + "Buttons/PhoneActivation_ChangeNumberButton",
    "PhoneActivation_ResendSMS": ACTP + "Buttons/PhoneActivation_ResendSMS",
    **WARNINGS,
    "PersianDigits": list(DIGITS),
    "LeaderboardFilterGroup": TR + "LeaderboardFilterGroup",
    "Leaderboard_Filter_Turn": TR + "LeaderboardFilterGroup/Leaderboard_Filter_Turn",
    "Leaderboard_Filter_Gender": TR + "LeaderboardFilterGroup/Leaderboard_Filter_Gender",
    "Leaderboard_Filter_State": TR + "LeaderboardFilterGroup/Leaderboard_Filter_State",
    "Leaderboard_UpdateButton": TR + "LeaderboardFilterGroup/Leaderboard_UpdateButton",
    "BestThreeScoresUIItems": [TR + f"Podium/Place {k}" for k in range(1, 4)],
    "OtherScoresUIItems": [TR + f"List/OtherLeaderboardScrollRect/Content/Place {k}" for k in range(1, LIST_ROWS + 1)],
    "MyScoreUIItem": TR + "My Row/MyScoreUIItem",
    "OtherLeaderboardScrollRect": TR + "List/OtherLeaderboardScrollRect",
    "MaleInPersian": "مرد", "FemaleInPersian": "زن",
    "Leaderboard_CustomEventButton_Text": TR + "Footer/Button_StartCustomEvent/Leaderboard_CustomEventButton_Text",
    "CustomEvent_Leaderboard_WarningTextHolder": TR + "Footer/CustomEvent_Leaderboard_WarningTextHolder/Text",
    "ShareSubject": "جایگاه من در جدول امتیازهای تولواریس",
    "ShareText_StartText": "من، وزیر",
    "ShareText_OfState": "از استان",
    "ShareText_EndText": "، در جدول امتیازهای تولواریس جای گرفتم. تو هم بیا و ببین در وزارت بازرگانی چند مرده حلاجی!",
    "ShareText_DownloadLink": "بازی را از این‌جا بگیرید: https://tolvaris.example/download",
    "ShareText_ChannelLink": "خبرها و رویدادها در کانال ما: https://t.me/tolvaris_game",
    "CustomEventIntroductionPage": INTRO,
    "Text_CustomEvent_PlayersCount": INTRO + "/Page/EventDataWindow/Players/Text_CustomEvent_PlayersCount",
    "Text_AttendEventButtonText": INTRO + "/Page/Buttons/ManageCustomEvent/Text_AttendEventButtonText",
    "AttendEventButtonText_Default": "ورود به رویداد",
    "AttendEventButtonText_SeeScores": "دیدن جدول رویداد",
    "AttendEventButtonText_Attend": "شرکت در رویداد",
    "BestThreeScoresUIItems_CustomEvent": [EV + f"Podium/Place {k}" for k in range(1, 4)],
    "OtherScoresUIItems_CustomEvent": [EV + f"List/OtherLeaderboardScrollRect_CustomEvent/Content/Place {k}" for k in range(1, LIST_ROWS + 1)],
    "MyScoreUIItem_CustomEvent": EV + "My Row/MyScoreUIItem_CustomEvent",
    "OtherLeaderboardScrollRect_CustomEvent": EV + "List/OtherLeaderboardScrollRect_CustomEvent",
    "Leaderboard_CustomEvent_EventName_TextHolder": EV + "Header/Leaderboard_CustomEvent_EventName_TextHolder",
    "TextHolder_EventTimeCounter": EV + "Header/Timer/TextHolder_EventTimeCounter",
    "TextHolder_EventTimeCounter_Status": EV + "Header/Timer/TextHolder_EventTimeCounter_Status",
    "Text_ToStartEvent": "تا آغاز رویداد:",
    "Text_ToEndEvent": "تا پایان رویداد:",
    "Text_EventFinished": "رویداد به پایان رسیده است",
    "LeaderboardOpenEvent": "channel.LeaderboardOpen",
}

panel = node("Leaderboard", fill(), manager, children=[
    node("Backdrop", fill(), framed("Dim")),
    node("Card", rect(pos=(0, 0), size=CARD), framed("Leaderboard Card"), children=[
        node("Heading", centred(-30, (700, 108)), framed("Event Ribbon"), children=[
            icon("Trophy", rect((1, 0.5), (1, 0.5), (1, 0.5), (-110, -4), (56, 56)), "icons/trophy", "Cream"),
            label("Title", rect((0, 0), (1, 1), (0.5, 0.5), (-30, -4), (-280, -30)), "Ribbon Title", "جدول امتیازها", Align="Center", Wrap=False, BestFit=True)]),
        node("Body", rect((0, 0), (1, 1), (0.5, 1), (0, -40), (-40, -BODY_TOP - 40)), children=[
            loading_window, no_internet_window, offline_window, no_register_window,
            registration_window, activation_window, turn_window, event_window]),
        close_button("Button_CloseLeaderboardWindow", "Button_CloseLeaderboardWindow"),
    ]),
    intro_page,
], active=False)

# The custom events manager, beside the game's systems: it fetches the event's description once
# the scene starts, offline it does nothing. The leaderboard's opener shares its object.
events_manager = node("CustomEventManager", {
    "type": "CustomEventManager",
    "DayInPersian": "روز", "HourInPersian": "ساعت", "MinutesInPersian": "دقیقه",
    "Msg_EventNotStarted": "رویداد هنوز آغاز نشده است؛ امتیازهای شما از روز آغاز رویداد شمرده می‌شود.",
    "Msg_EventRunning": "رویداد در جریان است؛ امتیاز دورهایی که از این پس بازی می‌کنید در جدول رویداد ثبت می‌شود.",
    "Msg_EventFinished": "رویداد به پایان رسیده است؛ جدول نهایی را ببینید."},
    # Always active, so the calendar's button reaches the panel while it is switched off.
    {"type": "LeaderboardOpener", "LeaderboardOpenEvent": "channel.LeaderboardOpen", "Panel": PANEL})


def files(screen, template, document):
    return {"leaderboard.json": screen("leaderboard", resolve(panel)),
            "custom_events.json": screen("custom_events", events_manager)}


# --- the office: its two online buttons and the event window ---------------------------------------------

def office_plate(name, box, sprite, caption, components):
    return node(name, box, framed("Gauge Plate"), *components, children=[
        icon("Icon", rect((1, 0.5), (1, 0.5), (1, 0.5), (-22, 0), (48, 48)), sprite, "Gold"),
        label("Label", rect((0, 0), (1, 1), (0, 0.5), (18, 0), (-104, -16)), "Dock Label", caption, FontSize=28, Wrap=False, BestFit=True)])


def office_buttons():
    """Top left of the office, clear of the bookcase's crown: the leaderboard (the turn just
    played: this turn's score exists only once it ends) and the event window."""
    return node("Online Buttons", rect((0, 0), (0, 0), (0, 0), (34, 28), (520, 88)), children=[
        office_plate("Leaderboard Button", rect((0, 0.5), (0, 0.5), (0, 0.5), (0, 0), (250, 88)), "icons/trophy", "جدول امتیازها",
                     [styled_button("Page", PANEL, "Button_ActivateLeaderboardMainWindowByPreviousTurn")]),
        office_plate("Event Button", rect((0, 0.5), (0, 0.5), (0, 0.5), (270, 0), (250, 88)), "online/calendar-event", "رویداد ویژه",
                     [styled_button("Page", "Online Buttons/Event Button", "Show"), {"type": "WindowSwitch", "Window": "Event Window"}])])


def event_window_tree():
    """The event's notice in the office: its general and current titles and descriptions, the
    sponsor, and the button that opens the leaderboard panel to take part."""
    w = "Event Window"
    return node(w, fill(),
        {"type": "EventPageOnOffice", "EventDataWindow": "~/Card/EventDataWindow", "NoConnectionWindow": "~/Card/NoConnectionWindow",
         "Button_JoinEvent": "~/Card/EventDataWindow/Buttons/Button_JoinEvent",
         "TextHolder_Title_01": "~/Card/Ribbon/Title", "TextHolder_Title_02": "~/Card/EventDataWindow/Current",
         "TextHolder_Text_01": "~/Card/EventDataWindow/General", "TextHolder_Text_02": "~/Card/EventDataWindow/Description",
         "TextHolder_EventTimeCounter": "~/Card/EventDataWindow/Counter",
         "Text_ToStartEvent": "تا آغاز رویداد:", "Text_ToEndEvent": "تا پایان رویداد:", "Text_EventFinished": "رویداد به پایان رسیده است",
         "Sponser_Text": "~/Card/EventDataWindow/Sponsor/Name"},
        animator(state("Idle", 0.3, [alpha_track("Card", [(0, 0), (0.3, 1)]), scale_track("Card", [(0, 0.94), (0.3, 1)])]),
                 state("A_Window_CustomEvent_Close", 1.3, [scale_track("Card", [(0, 1), (0.6, 0.94), (1.3, 0.94)]),
                                                           alpha_track("Card", [(0, 1), (0.7, 0), (1.3, 0)])])),
        children=[
            node("Backdrop", fill(), framed("Dim")),
            node("Card", rect(pos=(0, 20), size=(1320, 820)), framed("Event Card"), children=[
                node("Ribbon", centred(-34, (780, 112)), framed("Event Ribbon"), children=[
                    label("Title", fill(18), "Ribbon Title", "رویداد ویژه‌ی تولواریس", Align="Center", Wrap=False, BestFit=True)]),
                # Starts below the ribbon and the corner's close button.
                node("EventDataWindow", rect((0, 0), (1, 1), size=(-110, -205), pos=(0, 17.5)), active=False, children=[
                    label("General", rect((0, 0), (1, 0), (0.5, 0), (0, 0), (0, 110)), "Event Text", "", Align="Center", Vertical="Top", BestFit=True, MinFontSize=18),
                    node("Rule", rect((0.5, 0), (0.5, 0), (0.5, 0), (0, 122), (640, 20)), picture("ui/divider")),
                    label("Current", rect((0, 0), (1, 0), (0.5, 0), (0, 150), (0, 64)), "Event Name", "", Wrap=False, BestFit=True),
                    label("Description", rect((0, 0), (1, 0), (0.5, 0), (0, 222), (0, 215)), "Event Text", "", Vertical="Top", BestFit=True, MinFontSize=18),
                    label("Counter", rect((0, 0), (0, 0), (0, 0), (0, 150), (10, 10)), "Board Hint", ""),
                    node("Sponsor", rect((1, 1), (1, 1), (1, 1), (0, -110), (700, 52)), children=[
                        label("Caption", rect((1, 0.5), (1, 0.5), (1, 0.5), (0, 0), (190, 52)), "Field Label", "حامی رویداد:", Wrap=False, BestFit=True),
                        label("Name", rect((0, 0.5), (0, 0.5), (0, 0.5), (0, 0), (490, 52)), "Counter Text", "", Wrap=False, BestFit=True)]),
                    node("Buttons", rect((0.5, 1), (0.5, 1), (0.5, 1), (0, 0), (1000, 92)),
                         {"type": "HorizontalLayout", "Spacing": 40, "Align": "Center", "CrossAlign": "Center"}, children=[
                             node("Button_JoinEvent", rect(size=(440, 90)), framed("Primary Button"),
                                  {"type": "UIButton", "Style": "Primary", "OnClick": [
                                      {"target": PANEL, "operation": "Button_ActivateLeaderboardMainWindowByPreviousTurn"},
                                      {"target": "Event Window", "operation": "CloseWindow"}]}, children=[
                                  icon("Icon", rect((1, 0.5), (1, 0.5), (1, 0.5), (-30, 0), (42, 42)), "icons/trophy", "Cream"),
                                  label("Label", rect((0, 0), (1, 1), (0, 0.5), (30, 0), (-116, -10)), "Button Label", "شرکت در رویداد",
                                        FontSize=32, Align="Center", Wrap=False, BestFit=True)]),
                             button("Close", rect(size=(300, 90)), "Secondary", "CloseWindow", "بستن", target="Event Window")])]),
                node("NoConnectionWindow", rect((0, 0), (1, 1), size=(-110, -130), pos=(0, -20)), children=[
                    icon("Picture", centred(30, (240, 180)), "online/no_signal", "White"),
                    label("Title", centred(230, (1100, 64)), "Board Title", "اطلاعات رویداد هنوز نرسیده است", Align="Center", Wrap=False, BestFit=True),
                    label("Text", centred(308, (1100, 120)), "Board Text",
                          "ارتباط با سرور برقرار نشد یا فعلاً رویدادی اعلام نشده است. کمی بعد دوباره سر بزنید.", Align="Center", Vertical="Top"),
                    button("Close", rect((0.5, 1), (0.5, 1), (0.5, 1), (0, 0), (300, 90)), "Secondary", "CloseWindow", "بستن", target="Event Window")]),
                close_button("Close Corner", "CloseWindow", target="Event Window", at=(26, 26)),
            ]),
        ], active=False)


def office_event_window():
    return resolve(event_window_tree(), "Event Window")
