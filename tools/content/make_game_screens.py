#!/usr/bin/env python3
"""Writes the screens of the game scene (assets/scenes/Game.scene.json): the news programme and
the situation box in the scene, the congress, the character selection and the loading curtain as
screen files (assets/screens/) instanced into it, the curtain on top; adds the game flow to the
game systems and the player's looks to the player controller. Everything else in the scene
is kept as it is. Run it again after editing; the scene's other objects are untouched."""
import json
import os

ROOT = os.path.join(os.path.dirname(__file__), "..", "..", "assets")
SCENE = os.path.join(ROOT, "scenes", "Game.scene.json")

from scene_nodes import fill, image, node, rect, text

def button(target, operation, **extra):
    b = {"type": "UIButton", "PressedColor": "#D8C9A8", "DisabledColor": "#9AA3B0B0",
         "OnClick": [{"target": target, "operation": operation}]}
    b.update(extra)
    return b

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

# Lips: the open mouth is shown in short beats while the host talks.
def lips(talk, quiet):
    beats = [(0.0, 0), (0.11, 0), (0.12, 1), (0.23, 1), (0.24, 0), (0.31, 0), (0.32, 1), (0.41, 1), (0.42, 0), (0.5, 0)]
    return animator(state(quiet, 1.0, [alpha_track("Talking", [(0, 0), (1, 0)])], loop=True),
                    state(talk, 0.5, [alpha_track("Talking", beats)], loop=True))

# The host sits behind the anchor desk: the body is drawn first, the desk over its lower part, and
# the arms, papers and hands last, resting on the desktop. The desk's front edge (110 px below its
# top) is where the figure's picture ends.
def host(name, sprite, talk, quiet, x):
    return node(name, rect((0, 1), (0, 1), (0.5, 1), (x, -200), (520, 640)), lips(talk, quiet),
                children=[node("Still", fill(), image(sprite, RaycastTarget=False)),
                          node("Talking", fill(), image(sprite + "_talking", RaycastTarget=False), {"type": "UIGroup", "Alpha": 0}),
                          node("Desk", rect((0.5, 1), (0.5, 1), (0.5, 0), (0, -110), (760, 260)), image("scenes/news_desk", RaycastTarget=False)),
                          node("Hands", rect((0, 1), (1, 1), (0.5, 1), (0, 0), (0, 220)), image(sprite + "_hands", RaycastTarget=False))],
                active=False)

# --- the news programme ------------------------------------------------------------------------

N = "Canvas/Narrative Box"
# The box of a line is sized to its rows by the narrative box, which rests it on the bottom of
# the lines area and moves it up when the next line comes.
def line_text(name):
    return node(name, rect((0, 0), (1, 0), (0.5, 0), (0, 0), (-80, 140)),
                text("", 40, "#F5F1E6", "Right", LineSpacing=1.15, Vertical="Top"), {"type": "UIGroup"},
                {"type": "typewriterUI_v2", "RtlProText": f"{N}/Panel/Lines/{name}", "timeBtwChars": 0.035})

narrative = node("Narrative Box",
    fill(),
    {"type": "NarrativeBoxUI",
     "FirstText": f"{N}/Panel/Lines/First Text", "SecondText": f"{N}/Panel/Lines/Second Text",
     "FirstTextTypeWriter": f"{N}/Panel/Lines/First Text", "SecondTextTypeWriter": f"{N}/Panel/Lines/Second Text",
     "TimeLabel": f"{N}/Clock/Time", "RequestForExitNarrativeBoxIOEvent": "channel.RequestForExitNarrativeBox",
     "HostMan": f"{N}/Host Man", "ProgramHostAnim": f"{N}/Host Man",
     "HostWoman": f"{N}/Host Woman", "HostWomanAnimationComponent": f"{N}/Host Woman",
     "SubtitleParent": f"{N}/Ticker/Lane", "SubtitleTemplate": "template.ticker_line", "SubtitleOffset": 60},
    children=[
        node("Studio", fill(), image("scenes/tv_studio", RaycastTarget=False)),
        host("Host Man", "scenes/host_man", "Talking", "Idle", 420),
        host("Host Woman", "scenes/host_woman", "CH_07_Reporter_lip", "CH_07_Reporter_Nolip", 420),
        node("Panel", rect((1, 0), (1, 0), (1, 0), (-70, 150), (960, 520)), image("ui/panel", "#FFFFFFE8"),
             children=[
                 node("Live", rect((1, 0), (1, 0), (1, 0.5), (-40, 0), (180, 64)), image("ui/news_badge"),
                      children=[node("Label", rect((0, 0), (1, 1), size=(-60, 0), pos=(-18, 0)), text("زنده", 30, "#FFFFFF", "Center", True))]),
                 node("Heading", rect((0, 0), (1, 0), (0.5, 0), (0, 48), (-300, 56)), text("اخبار ساعت", 34, "#E8B84A", "Right", True), ),
                 node("Lines", rect((0, 0), (1, 1), size=(0, -188), pos=(0, 14)), {"type": "UIMask"},
                      children=[line_text("First Text"), line_text("Second Text")]),
                 node("Hint", rect((0, 1), (1, 1), (0.5, 1), (0, -24), (-80, 40)), text("برای ادامه، صفحه را لمس کنید", 26, "#B9C2D0", "Left")),
             ]),
        node("Clock", rect((1, 0), (1, 0), (1, 0), (-70, 40), (260, 90)), image("ui/badge", "#0B1626D0"),
             children=[node("Face", rect((1, 0.5), (1, 0.5), (1, 0.5), (-10, 0), (76, 76)), image("ui/clock_face", RaycastTarget=False)),
                       node("Time", rect((0, 0), (1, 1), size=(-100, 0), pos=(-40, 0)), text("۰۰:۰۰", 40, "#F5F1E6", "Center", True))]),
        node("Ticker", rect((0, 1), (1, 1), (0.5, 1), (0, -24), (0, 72)), image("ui/news_ticker_bar"),
             children=[node("Title", rect((1, 0.5), (1, 0.5), (1, 0.5), (0, 0), (220, 72)), image("ui/news_badge"),
                            children=[node("Label", fill(), text("خبر فوری", 30, "#FFFFFF", "Center", True))]),
                       node("Lane", rect((0, 0), (1, 1), size=(-240, 0), pos=(-120, 0)), {"type": "UIMask"})]),
        node("Tap Area", fill(), image("", "#00000000"), button(N, "Button_GoToNext", NormalColor="#00000000", PressedColor="#00000000")),
    ], active=False)

def cheer(k):
    # Deputies applauding an answer; the congress removes the copy once it has played.
    return {"type": "ObjectTemplate", "id": f"template.congress_cheer_0{k}", "Object":
            node(f"SFX_Ahsant_0{k}", {"type": "AudioSource", "Clip": f"audio.Sfx_Congress_Ahsant_0{k}", "OutputGroup": "FX", "Volume": 0.8})}

ticker_template = {"assets": [cheer(1), cheer(2), {"type": "ObjectTemplate", "id": "template.ticker_line", "Object":
    node("Ticker Line", rect((0, 0.5), (0, 0.5), (1, 0.5), (0, 0), (600, 64)),
         text("", 32, "#FFFFFF", "Center", True, Wrap=False),
         {"type": "SubtitleText"},
         animator(state("Scroll", 20.0, [position_track("", [(0, (0, 0)), (20, (2600, 0))])])))}]}

# --- the situation box -------------------------------------------------------------------------

S = "Canvas/Situation Box"
situation = node("Situation Box", fill(),
    {"type": "SituationBoxUI", "MainText": f"{S}/Dialog/Text", "MainTextTypeWriter": f"{S}/Dialog/Text",
     "Icon": f"{S}/Dialog/Icon", "ConfirmButton": f"{S}/Dialog/Confirm", "ScreenAnimator": S},
    animator(state("A_Situationbox_Open", 0.5, [alpha_track("Dialog", [(0, 0), (0.5, 1)]), scale_track("Dialog", [(0, 0.92), (0.5, 1)])])),
    children=[
        node("Dim", fill(), image("", "#060B14B8")),
        node("Dialog", rect(size=(1180, 640)), image("ui/dialog_frame"), {"type": "UIGroup"},
             children=[
                 node("Icon", rect((0.5, 0), (0.5, 0), (0.5, 0), (0, 50), (150, 150)), image("", PreserveAspect=True, RaycastTarget=False)),
                 node("Text", rect((0, 0), (1, 0), (0.5, 0), (0, 230), (-160, 250)),
                      text("", 38, "#1E2A40", "Right", LineSpacing=1.2),
                      {"type": "typewriterUI_v2", "RtlProText": f"{S}/Dialog/Text", "timeBtwChars": 0.03, "startOnEnable": True}),
                 node("Tap Area", fill(), image("", "#00000000"), button(S, "SkipText", NormalColor="#00000000", PressedColor="#00000000")),
                 node("Confirm", rect((0.5, 1), (0.5, 1), (0.5, 1), (0, -50), (360, 84)), image("ui/button_primary"),
                      button(f"{S}/Dialog/Confirm", "Raise"),
                      {"type": "ChannelRaiser", "Channel": "channel.RequestForExitSituationBox"},
                      children=[node("Label", fill(), text("ادامه", 38, "#FFF8E8", "Center", True))], active=False),
             ]),
    ], active=False)

# --- the player's figure -------------------------------------------------------------------------

# The looks of the character selection, in skin-id order (the PlayerVisualSO's list).
LOOK_SPRITES = ["scenes/character_1", "scenes/character_2", "scenes/character_3"]
# Every look object of the scene, for the player controller to switch.
SKIN_PATHS = []

def player_looks(parent_path, size, top=0):
    """The player's figure, one child per look: each shows itself when its look is the chosen one
    (the player controller switches them); the first look shows until one is chosen."""
    looks = []
    for skin, sprite in enumerate(LOOK_SPRITES):
        name = f"Look {skin}"
        SKIN_PATHS.append(f"{parent_path}/{name}")
        looks.append(node(name, rect((0.5, 0), (0.5, 0), (0.5, 0), (0, top), size),
                          image(sprite, PreserveAspect=True, RaycastTarget=False),
                          {"type": "PlayerSkinActivator", "SkinID": skin}, active=skin == 0))
    return looks

# The minister at the parliament's rostrum: the figure stands behind it, shown from the chest up;
# the frame clips the legs at the bottom of the screen.
def minister_at_rostrum(scene_path):
    path = f"{scene_path}/Minister"
    return node("Minister", rect((0, 1), (0, 1), (0.5, 1), (210, 0), (360, 560)), {"type": "UIMask"},
                children=player_looks(path, (336, 608), 6)
                + [node("Rostrum", rect((0.5, 1), (0.5, 1), (0.5, 1), (0, 0), (300, 370)), image("scenes/rostrum", RaycastTarget=False))])

# --- the congress --------------------------------------------------------------------------------

# Paths inside a screen file are relative to its root ("." is the root itself).
# A child a layout box leaves where its own anchors put it.
OVERLAY = {"type": "LayoutElement", "IgnoreLayout": True}
C = "."
def answer(k):
    return node(f"Answer_Button_0{k}", rect(size=(1300, 112)), image("ui/answer_button"),
                button(C, f"Button_Answer_0{k}", PressedColor="#F1DA96"),
                animator(state("Idle", 1.0, [scale_track("", [(0, 1), (1, 1)])], loop=True),
                         state("A_Congress_Answ_Click", 0.3, [scale_track("", [(0, 1), (0.12, 0.95), (0.3, 1)])], next_state="Idle")),
                # Clear of the ornaments at both ends of the bar.
                children=[node("Label", rect((0, 0), (1, 1), size=(-230, -20)), text("", 28, "#F5F1E6", "Right", Wrap=False, BestFit=True, MinFontSize=21))])

# The vote board: the three votes as large tiles side by side, the house and the absent below
# them as smaller ones; each tile is its count over its caption, both centred.
def tile(name, caption, color, size, count_size):
    return node(name, rect(size=size), image("ui/panel", "#0B1626C8"),
                {"type": "VerticalLayout", "Padding": {"Top": 14, "Bottom": 14, "Left": 16, "Right": 16},
                 "CrossAlign": "Stretch", "Align": "Center", "Spacing": 4},
                children=[node("Count", rect(size=(0, count_size * 1.5)), text("۰", count_size, color, "Center", True)),
                          node("Caption", rect(size=(0, 48)), text(caption, 30, "#E9DFC6", "Center", Wrap=False, BestFit=True, MinFontSize=22))])

def tile_row(name, *tiles):
    return node(name, rect(size=(0, 0)), {"type": "HorizontalLayout", "Spacing": 28, "FitWidth": True, "FitHeight": True,
                                           "CrossAlign": "Center"}, children=list(tiles))

def burst(name, sprite, colors, speed=520):
    return node(name, rect((0.5, 0.5), (0.5, 0.5), (0.5, 0.5), (0, -80), (10, 10)),
                {"type": "UIParticleBurst", "Sprite": sprite, "Colors": colors, "Speed": speed, "Size": 30, "Lifetime": 1.4})

congress = node("Congress", fill(),
    {"type": "CongressUI",
     "Result_Succeed": "مجلس به شما رأی اعتماد داد", "Result_Failed": "مجلس به شما رأی اعتماد نداد",
     "Result_Succeed_Color": "#3DDC84", "Result_Failed_Color": "#FF5A4F",
     "CongressExitIOEvent": "channel.RequestForExitCongress", "CongressFailedIOEvent": "channel.CongressFailedExit",
     "QuestionGroup": "Question Group", "QuestionText": "Question Group/Question/Text",
     "Answer_Button_01": "Question Group/Answer_Button_01", "Answer_Button_02": "Question Group/Answer_Button_02",
     "Answer_Button_03": "Question Group/Answer_Button_03", "Answer_Button_04": "Question Group/Answer_Button_04",
     "ResultGroup": "Result Group", "ResultLabel": "Result Group/Board/Result",
     "AllVoteLabel": "Result Group/Board/House/All/Count", "AbsentCountLabel": "Result Group/Board/House/Absent/Count",
     "InFavourVotesLabel": "Result Group/Board/Votes/In Favour/Count", "AgainstVotesLabel": "Result Group/Board/Votes/Against/Count",
     "AbstentionVotesLabel": "Result Group/Board/Votes/Abstention/Count", "ConfirmButton": "Result Group/Board/Confirm",
     "Positive": "Positive", "Negative": "Negative", "Angry": "Angry", "ScreenAnimator": ".",
     "SFX_Ahsant_01": "template.congress_cheer_01", "SFX_Ahsant_02": "template.congress_cheer_02"},
    animator(state("Idle", 1.0, loop=True),
             state("A_Congress_Question_Open", 0.45, [alpha_track("Question Group", [(0, 0), (0.45, 1)]),
                                                       position_track("Question Group", [(0, (0, 40)), (0.45, (0, 0))])]),
             state("A_Congress_Question_Close", 0.4, [alpha_track("Question Group", [(0, 1), (0.4, 0)])])),
    children=[
        node("Hall", fill(), image("scenes/parliament_hall", RaycastTarget=False)),
        node("Shade", fill(), image("", "#0B162650", RaycastTarget=False)),
        node("Title", rect((0.5, 0), (0.5, 0), (0.5, 0), (0, 30), (900, 70)), image("ui/badge", "#0B1626D8"),
             children=[node("Label", fill(), text("جلسهٔ علنی مجلس: رأی اعتماد", 36, "#E8B84A", "Center", True))]),
        minister_at_rostrum("Canvas/Congress"),
        # The question over its answers, in a column right of the minister.
        node("Question Group", fill(), {"type": "UIGroup"},
             {"type": "VerticalLayout", "Padding": {"Top": 130, "Left": 410, "Right": 210}, "Spacing": 16, "CrossAlign": "Stretch"},
             children=[node("Question", rect(size=(1300, 250)), image("ui/question_panel"),
                            children=[node("Text", fill(60), text("", 40, "#1E2A40", "Right", True, LineSpacing=1.2, BestFit=True, MinFontSize=28))])]
             + [answer(k) for k in range(1, 5)], active=False),
        burst("Positive", "ui/particle_star", ["#FFD25A", "#3DDC84", "#FFFFFF"]),
        burst("Negative", "ui/particle_spark", ["#FF5A4F", "#C0392B"]),
        burst("Angry", "ui/particle_angry", ["#FFFFFF"], 380),
        node("Result Group", fill(), children=[
            node("Board", rect(size=(1120, 800)), image("ui/vote_board"),
                 {"type": "VerticalLayout", "Padding": {"Top": 56, "Bottom": 48}, "Spacing": 30, "CrossAlign": "Center"}, children=[
                node("Heading", rect(size=(960, 64)), text("نتیجهٔ رأی‌گیری", 46, "#E8B84A", "Center", True)),
                tile_row("Votes", tile("In Favour", "موافق", "#3DDC84", (280, 190), 72),
                         tile("Against", "مخالف", "#FF5A4F", (280, 190), 72),
                         tile("Abstention", "ممتنع", "#F5F1E6", (280, 190), 72)),
                tile_row("House", tile("All", "کل نمایندگان", "#F5F1E6", (280, 150), 44),
                         tile("Absent", "غایبان", "#B9C2D0", (280, 150), 44)),
                # Shown only at the end, at the foot of the board, outside the column.
                node("Result", rect((0.5, 1), (0.5, 1), (0.5, 1), (0, -160), (960, 72)), OVERLAY, text("", 48, "#3DDC84", "Center", True, Wrap=False, BestFit=True, MinFontSize=30), active=False),
                node("Confirm", rect((0.5, 1), (0.5, 1), (0.5, 1), (0, -52), (360, 84)), OVERLAY, image("ui/button_primary"),
                     button(C, "Button_Exit"),
                     children=[node("Label", fill(), text("ادامه", 38, "#FFF8E8", "Center", True))], active=False)])], active=False),
    ], active=False)

# --- the character selection ------------------------------------------------------------------------

P = "."
PARTIES = [("Reformist", "scenes/party_reform", "حزب سپیده", "پنجره‌ها را رو به دنیا باز کنیم؛ آفتاب برای همه می‌تابد."),
           ("Independent", "scenes/party_independent", "جمعیت ترازو", "نه چپ، نه راست؛ کفهٔ ترازو فقط به سمت سفرهٔ مردم سنگین می‌شود."),
           ("Principlist", "scenes/party_principle", "جبههٔ ریشه‌ها", "درختی که ریشه دارد از هیچ بادی نمی‌لرزد؛ اول تولید ملی، بعد تعارف با دنیا.")]
LOOKS = [("scenes/character_1", "کت‌وشلوار سرمه‌ای و عینک؛ تکنوکرات وقت‌شناسی که جدول‌ها را از بر است."),
         ("scenes/character_2", "جوان و بی‌کراوات؛ مذاکره‌کننده‌ای که حرف آخر را او می‌زند."),
         ("scenes/character_3", "مقنعه و کت رسمی؛ کهنه‌کار بازار که بوی سود را از فرسنگ‌ها حس می‌کند.")]

def party_card(kind, emblem, name, motto):
    return node(f"Button_Party_{kind}", rect(size=(440, 580)), image("ui/card"),
                button(P, f"Button_Select_{kind}"),
                children=[node("Wave", fill(-14), image("ui/card_selected", RaycastTarget=False), active=False),
                          node("Emblem", rect((0.5, 0), (0.5, 0), (0.5, 0), (0, 60), (220, 220)), image(emblem, RaycastTarget=False)),
                          node("Name", rect((0, 0), (1, 0), (0.5, 0), (0, 310), (-100, 64)), text(name, 42, "#F1DA96", "Center", True, Wrap=False, BestFit=True, MinFontSize=30)),
                          # Clear of the corner ornaments.
                          node("Motto", rect((0, 0), (1, 0), (0.5, 0), (0, 396), (-120, 140)), text(motto, 28, "#DCE3EE", "Center", LineSpacing=1.15, BestFit=True, MinFontSize=20))])

def look_card(i, sprite, caption):
    return node(f"Character {i}", rect(size=(440, 720)), image("ui/card"),
                button(P, f"Button_SelectCharacter_{i}"),
                children=[node("Figure", rect((0.5, 0), (0.5, 0), (0.5, 0), (0, 30), (300, 510)), image(sprite, PreserveAspect=True, RaycastTarget=False)),
                          # Clear of the corner ornaments, room for three rows.
                          node("Caption", rect((0, 1), (1, 1), (0.5, 1), (0, -40), (-120, 140)), text(caption, 26, "#DCE3EE", "Center", LineSpacing=1.15, BestFit=True, MinFontSize=20))])

def card_row(top):
    return {"type": "HorizontalLayout", "Spacing": 120, "Align": "Center", "CrossAlign": "Center", "Padding": {"Top": top}}

# A title on its own plate, in front of the office's curtain rod rather than across it.
def heading(title):
    return node("Heading", rect((0.5, 0), (0.5, 0), (0.5, 0), (0, 28), (1040, 100)), image("ui/panel", "#0B1626E8"), OVERLAY,
                children=[node("Label", rect((0, 0), (1, 1), size=(-80, -12)), text(title, 48, "#F5F1E6", "Center", True, Wrap=False, BestFit=True, MinFontSize=32))])

selection = node("Character Selection", fill(),
    {"type": "CharacterSelectionUI",
     "PartySelectionGroup": f"Party Page",
     "Button_Party_Reformist": f"Party Page/Button_Party_Reformist",
     "Button_Party_Independent": f"Party Page/Button_Party_Independent",
     "Button_Party_Principlist": f"Party Page/Button_Party_Principlist",
     "CharacterSelectionGroup": f"Character Page",
     "Button_DefaultCharacter": f"Character Page/Default",
     "AllCharacters": [f"Character Page/Character {i}" for i in range(len(LOOKS))],
     "NextButton": f"Next", "NextButtonShine": f"Next/Shine",
     "ExitFromCharacterSelectionEvent": "channel.RequestForExitCharacterSelection"},
    children=[
        node("Office", fill(), image("scenes/office", RaycastTarget=False)),
        node("Shade", fill(), image("", "#0B162680", RaycastTarget=False)),
        # Each page is a row of cards, the first on the right, under its title plate.
        node("Party Page", fill(), card_row(100), children=[heading("با کدام حزب به میدان می‌آیید؟")]
            + [party_card(*p) for p in PARTIES]),
        node("Character Page", fill(), card_row(110), children=[heading("چهرهٔ وزیر را انتخاب کنید")]
            + [look_card(i, *l) for i, l in enumerate(LOOKS)]
            + [node("Default", rect((1, 1), (1, 1), (1, 1), (-60, -40), (360, 76)), image("ui/button_secondary"), OVERLAY,
                    button(P, "Button_DefaultCharacterSelect"),
                    children=[node("Label", fill(), text("همان ظاهر پیشین", 32, "#F3E9D2", "Center", True))])],
             active=False),
        node("Next", rect((0, 1), (0, 1), (0, 1), (60, -40), (360, 84)), image("ui/button_primary"),
             button(P, "Button_Next"),
             children=[node("Shine", fill(), image("ui/card_selected", "#FFFFFF00", RaycastTarget=False)),
                       node("Label", fill(), text("بعدی", 40, "#FFF8E8", "Center", True))], active=False),
    ], active=False)

# --- the loading curtain, over everything ------------------------------------------------------

loading = node("Loading Overlay", fill(),
    {"type": "Animator", "States": [
        state("Idle", 1.0, [alpha_track("Curtain", [(0, 0), (1, 0)])], loop=True),
        {"Name": "LoadingAnim", "Length": 0.75, "Next": "Idle", "SpeedParameter": "SpeedMultiplier",
         "Tracks": [alpha_track("Curtain", [(0, 0), (0.25, 1), (0.45, 1), (0.75, 0)])]}],
     "Parameters": [{"Name": "SpeedMultiplier", "Value": 1.0}]},
    {"type": "LoadingManager", "LoadingAnimator": ".", "SpeedMuliplier": 1.0, "WhenScreenIsFullyCovered": 0.25},
    children=[node("Curtain", fill(), image("ui/loading_curtain", RaycastTarget=False), {"type": "UIGroup", "Alpha": 0, "BlocksRaycasts": False})])

# The screens with their own files (assets/screens/NAME.json), instanced into the canvas in this
# order: the curtain last, over everything.
SCREENS = [("screen.congress", "congress", congress), ("screen.character_selection", "character_selection", selection),
           ("screen.loading_overlay", "loading_overlay", loading)]

canvas = node("Canvas", {"type": "Canvas"}, rect((0, 0), (1, 1), size=(0, 0)),
              children=[node("Backdrop", fill(), image("ui/background_vignette", RaycastTarget=False)),
                        narrative, situation] + [{"template": screen_id} for screen_id, _, _ in SCREENS])

game_manager = node("GameManager", {"type": "GameManager", "FullGameData": "game.data",
    "EventToRise": "channel.GameManagerLoad", "TurnEndEvent": "channel.TurnEnd",
    "NarrativeBoxExitEvent": "channel.RequestForExitNarrativeBox",
    "CharacterSelectionExitEvent": "channel.RequestForExitCharacterSelection",
    "CongressSucceedExitEvent": "channel.RequestForExitCongress",
    "CongressFailedExitEvent": "channel.CongressFailedExit"})

def main():
    with open(SCENE, encoding="utf-8") as f:
        scene = json.load(f)
    objects = [o for o in scene["objects"] if o["name"] != "Canvas"]
    systems = next(o for o in objects if o["name"] == "Game Systems")
    # After the turn stream: both hear the screens' exit channels, the stream first, so it can
    # tell that the game flow still has control.
    systems["children"] = [c for c in systems["children"] if c["name"] != "GameManager"] + [game_manager]
    player = next(c for c in systems["children"] if c["name"] == "PlayerController")
    next(c for c in player["components"] if c["type"] == "PlayerController")["PlayerSkins"] = SKIN_PATHS
    audio = next((i for i, o in enumerate(objects) if o["name"] == "Audio"), len(objects))
    objects.insert(audio, canvas)
    scene["objects"] = objects
    with open(SCENE, "w", encoding="utf-8") as f:
        json.dump(scene, f, ensure_ascii=False, indent=2)
        f.write("\n")
    os.makedirs(os.path.join(ROOT, "screens"), exist_ok=True)
    for screen_id, file_name, root in SCREENS:
        with open(os.path.join(ROOT, "screens", file_name + ".json"), "w", encoding="utf-8") as f:
            json.dump({"assets": [{"type": "ObjectTemplate", "id": screen_id, "Object": root}]}, f, ensure_ascii=False, indent=2)
            f.write("\n")
    os.makedirs(os.path.join(ROOT, "templates"), exist_ok=True)
    with open(os.path.join(ROOT, "templates", "screens.json"), "w", encoding="utf-8") as f:
        json.dump(ticker_template, f, ensure_ascii=False, indent=2)
        f.write("\n")

if __name__ == "__main__":
    main()
