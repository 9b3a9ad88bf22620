#!/usr/bin/env python3
"""Writes the screens of the game scene (assets/scenes/Game.scene.json): the news programme, the
situation box, the congress and the character selection, laid out for the 1920x1080 canvas, with
the loading curtain on top; adds the game flow to the game systems. Everything else in the scene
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
def minister_at_rostrum(parent_path):
    path = f"{parent_path}/Minister"
    return node("Minister", rect((0, 1), (0, 1), (0.5, 1), (210, 0), (360, 560)), {"type": "UIMask"},
                children=player_looks(path, (336, 608), 6)
                + [node("Rostrum", rect((0.5, 1), (0.5, 1), (0.5, 1), (0, 0), (300, 370)), image("scenes/rostrum", RaycastTarget=False))])

# --- the congress --------------------------------------------------------------------------------

C = "Canvas/Congress"
def answer(k, y):
    return node(f"Answer_Button_0{k}", rect((0.5, 0), (0.5, 0), (0.5, 0.5), (100, y), (1300, 112)), image("ui/answer_button"),
                button(C, f"Button_Answer_0{k}", PressedColor="#F1DA96"),
                animator(state("Idle", 1.0, [scale_track("", [(0, 1), (1, 1)])], loop=True),
                         state("A_Congress_Answ_Click", 0.3, [scale_track("", [(0, 1), (0.12, 0.95), (0.3, 1)])], next_state="Idle")),
                # Clear of the ornaments at both ends of the bar.
                children=[node("Label", rect((0, 0), (1, 1), size=(-230, -20)), text("", 28, "#F5F1E6", "Right", LineSpacing=1.05))])

def count_row(name, caption, label_color, y):
    return node(name, rect((0, 0), (1, 0), (0.5, 0), (0, y), (-140, 64)), children=[
        node("Caption", rect((1, 0.5), (1, 0.5), (1, 0.5), (0, 0), (420, 64)), text(caption, 36, "#E9DFC6")),
        node("Count", rect((0, 0.5), (0, 0.5), (0, 0.5), (0, 0), (300, 64)), text("۰", 44, label_color, "Left", True))])

def burst(name, sprite, colors, speed=520):
    return node(name, rect((0.5, 0.5), (0.5, 0.5), (0.5, 0.5), (0, -80), (10, 10)),
                {"type": "UIParticleBurst", "Sprite": sprite, "Colors": colors, "Speed": speed, "Size": 30, "Lifetime": 1.4})

congress = node("Congress", fill(),
    {"type": "CongressUI",
     "Result_Succeed": "مجلس به شما رأی اعتماد داد", "Result_Failed": "مجلس به شما رأی اعتماد نداد",
     "Result_Succeed_Color": "#3DDC84", "Result_Failed_Color": "#FF5A4F",
     "CongressExitIOEvent": "channel.RequestForExitCongress", "CongressFailedIOEvent": "channel.CongressFailedExit",
     "QuestionGroup": f"{C}/Question Group", "QuestionText": f"{C}/Question Group/Question/Text",
     "Answer_Button_01": f"{C}/Question Group/Answer_Button_01", "Answer_Button_02": f"{C}/Question Group/Answer_Button_02",
     "Answer_Button_03": f"{C}/Question Group/Answer_Button_03", "Answer_Button_04": f"{C}/Question Group/Answer_Button_04",
     "ResultGroup": f"{C}/Result Group", "ResultLabel": f"{C}/Result Group/Board/Result",
     "AllVoteLabel": f"{C}/Result Group/Board/All/Count", "AbsentCountLabel": f"{C}/Result Group/Board/Absent/Count",
     "InFavourVotesLabel": f"{C}/Result Group/Board/In Favour/Count", "AgainstVotesLabel": f"{C}/Result Group/Board/Against/Count",
     "AbstentionVotesLabel": f"{C}/Result Group/Board/Abstention/Count", "ConfirmButton": f"{C}/Result Group/Board/Confirm",
     "Positive": f"{C}/Positive", "Negative": f"{C}/Negative", "Angry": f"{C}/Angry", "ScreenAnimator": C,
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
        minister_at_rostrum(C),
        node("Question Group", fill(), {"type": "UIGroup"}, children=[
            node("Question", rect((0.5, 0), (0.5, 0), (0.5, 0), (100, 130), (1300, 250)), image("ui/question_panel"),
                 children=[node("Text", fill(60), text("", 40, "#1E2A40", "Right", True, LineSpacing=1.2))]),
            answer(1, 455), answer(2, 582), answer(3, 709), answer(4, 836)], active=False),
        burst("Positive", "ui/particle_star", ["#FFD25A", "#3DDC84", "#FFFFFF"]),
        burst("Negative", "ui/particle_spark", ["#FF5A4F", "#C0392B"]),
        burst("Angry", "ui/particle_angry", ["#FFFFFF"], 380),
        node("Result Group", fill(), children=[
            node("Board", rect(size=(1120, 800)), image("ui/vote_board"), children=[
                node("Heading", rect((0, 0), (1, 0), (0.5, 0), (0, 70), (-120, 70)), text("نتیجهٔ رأی‌گیری", 46, "#E8B84A", "Center", True)),
                count_row("All", "کل نمایندگان", "#F5F1E6", 170),
                count_row("Absent", "غایبان", "#B9C2D0", 240),
                count_row("In Favour", "موافق", "#3DDC84", 330),
                count_row("Against", "مخالف", "#FF5A4F", 400),
                count_row("Abstention", "ممتنع", "#E9DFC6", 470),
                node("Result", rect((0, 0), (1, 0), (0.5, 0), (0, 580), (-120, 80)), text("", 48, "#3DDC84", "Center", True), active=False),
                node("Confirm", rect((0.5, 1), (0.5, 1), (0.5, 1), (0, -50), (360, 84)), image("ui/button_primary"),
                     button(C, "Button_Exit"),
                     children=[node("Label", fill(), text("ادامه", 38, "#FFF8E8", "Center", True))], active=False)])], active=False),
    ], active=False)

# --- the character selection ------------------------------------------------------------------------

P = "Canvas/Character Selection"
PARTIES = [("Reformist", "scenes/party_reform", "حزب سپیده", "پنجره‌ها را رو به دنیا باز کنیم؛ آفتاب برای همه می‌تابد."),
           ("Independent", "scenes/party_independent", "جمعیت ترازو", "نه چپ، نه راست؛ کفهٔ ترازو فقط به سمت سفرهٔ مردم سنگین می‌شود."),
           ("Principlist", "scenes/party_principle", "جبههٔ ریشه‌ها", "درختی که ریشه دارد از هیچ بادی نمی‌لرزد؛ اول تولید ملی، بعد تعارف با دنیا.")]
LOOKS = [("scenes/character_1", "کت‌وشلوار سرمه‌ای و عینک؛ تکنوکرات وقت‌شناسی که جدول‌ها را از بر است."),
         ("scenes/character_2", "جوان و بی‌کراوات؛ مذاکره‌کننده‌ای که حرف آخر را او می‌زند."),
         ("scenes/character_3", "مقنعه و کت رسمی؛ کهنه‌کار بازار که بوی سود را از فرسنگ‌ها حس می‌کند.")]

def party_card(i, kind, emblem, name, motto):
    x = 560 - i * 560  # right to left: the first card on the right
    return node(f"Button_Party_{kind}", rect((0.5, 0.5), (0.5, 0.5), (0.5, 0.5), (x, 40), (440, 580)), image("ui/card"),
                button(P, f"Button_Select_{kind}"),
                children=[node("Wave", fill(-14), image("ui/card_selected", RaycastTarget=False), active=False),
                          node("Emblem", rect((0.5, 0), (0.5, 0), (0.5, 0), (0, 60), (220, 220)), image(emblem, RaycastTarget=False)),
                          node("Name", rect((0, 0), (1, 0), (0.5, 0), (0, 310), (-60, 64)), text(name, 42, "#F1DA96", "Center", True)),
                          node("Motto", rect((0, 0), (1, 0), (0.5, 0), (0, 400), (-80, 140)), text(motto, 28, "#DCE3EE", "Center", LineSpacing=1.2))])

def look_card(i, sprite, caption):
    x = 560 - i * 560
    return node(f"Character {i}", rect((0.5, 0.5), (0.5, 0.5), (0.5, 0.5), (x, 20), (440, 720)), image("ui/card"),
                button(P, f"Button_SelectCharacter_{i}"),
                children=[node("Figure", rect((0.5, 0), (0.5, 0), (0.5, 0), (0, 30), (330, 560)), image(sprite, PreserveAspect=True, RaycastTarget=False)),
                          node("Caption", rect((0, 1), (1, 1), (0.5, 1), (0, -24), (-60, 110)), text(caption, 26, "#DCE3EE", "Center", LineSpacing=1.2))])

selection = node("Character Selection", fill(),
    {"type": "CharacterSelectionUI",
     "PartySelectionGroup": f"{P}/Party Page",
     "Button_Party_Reformist": f"{P}/Party Page/Button_Party_Reformist",
     "Button_Party_Independent": f"{P}/Party Page/Button_Party_Independent",
     "Button_Party_Principlist": f"{P}/Party Page/Button_Party_Principlist",
     "CharacterSelectionGroup": f"{P}/Character Page",
     "Button_DefaultCharacter": f"{P}/Character Page/Default",
     "AllCharacters": [f"{P}/Character Page/Character {i}" for i in range(len(LOOKS))],
     "NextButton": f"{P}/Next", "NextButtonShine": f"{P}/Next/Shine",
     "ExitFromCharacterSelectionEvent": "channel.RequestForExitCharacterSelection"},
    children=[
        node("Office", fill(), image("scenes/office", RaycastTarget=False)),
        node("Shade", fill(), image("", "#0B162680", RaycastTarget=False)),
        node("Party Page", fill(), children=[
            node("Heading", rect((0.5, 0), (0.5, 0), (0.5, 0), (0, 50), (1400, 80)), text("با کدام حزب به میدان می‌آیید؟", 52, "#F5F1E6", "Center", True))]
            + [party_card(i, *p) for i, p in enumerate(PARTIES)]),
        node("Character Page", fill(), children=[
            node("Heading", rect((0.5, 0), (0.5, 0), (0.5, 0), (0, 40), (1400, 80)), text("چهرهٔ وزیر را انتخاب کنید", 52, "#F5F1E6", "Center", True))]
            + [look_card(i, *l) for i, l in enumerate(LOOKS)]
            + [node("Default", rect((1, 1), (1, 1), (1, 1), (-60, -40), (360, 76)), image("ui/button_secondary"),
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
    {"type": "LoadingManager", "LoadingAnimator": "Canvas/Loading Overlay", "SpeedMuliplier": 1.0, "WhenScreenIsFullyCovered": 0.25},
    children=[node("Curtain", fill(), image("ui/loading_curtain", RaycastTarget=False), {"type": "UIGroup", "Alpha": 0, "BlocksRaycasts": False})])

canvas = node("Canvas", {"type": "Canvas"}, rect((0, 0), (1, 1), size=(0, 0)),
              children=[node("Backdrop", fill(), image("ui/background_vignette", RaycastTarget=False)),
                        narrative, situation, congress, selection, loading])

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
    os.makedirs(os.path.join(ROOT, "templates"), exist_ok=True)
    with open(os.path.join(ROOT, "templates", "screens.json"), "w", encoding="utf-8") as f:
        json.dump(ticker_template, f, ensure_ascii=False, indent=2)
        f.write("\n")

if __name__ == "__main__":
    main()
