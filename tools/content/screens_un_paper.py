"""The United Nations vote (the assembly hall, the player at the delegation desk, the resolution
card with its three vote buttons, the result card with the friendship cards) and the newspaper
screen (three front pages on the minister's desk, with the political and financial tabs of the
office). Imported by make_game_screens.py, which writes FILES."""
from scene_nodes import (OVERLAY, alpha_track, animator, fill, framed, node, picture, position_track,
                         rect, scale_track, state, styled, styled_button)


def label(text, style, **extra):
    # A little above the middle: clear of the lip along the button's foot.
    return node("Label", rect((0, 0), (1, 1), (0.5, 0.5), (0, -4), (-40, -16)), styled(style, text, Align="Center", Wrap=False, BestFit=True, **extra))


def icon(name, sprite, size, color):
    return node(name, rect(size=(size, size)), picture(sprite, Color=color, PreserveAspect=True))


# --- the United Nations ------------------------------------------------------------------------

# The votes in reading order (the first on the right): button, operation, caption, frame.
VOTES = [("InFavour", "Button_InfavourChose", "موافق", "Vote In Favour"),
         ("Abstention", "Button_AbstentionChose", "ممتنع", "Vote Abstain"),
         ("Against", "Button_AgainstChose", "مخالف", "Vote Against")]

QUESTION_CARD = (1180, 660)
RESULT_CARD = (1180, 840)
# The friendship cards march right to left from the start point, one card and a gap apart; four
# fit the card.
ITEM_SPACE = -230
ITEM_ROW_HALF = 345


def vote_button(name, operation, caption, frame):
    return node(name, rect(size=(300, 96)), framed(frame), styled_button("Page", ".", operation),
                children=[label(caption, "Vote Label")])


def delegation(figure):
    # The player seated at the country's desk, from the chest up; the mask keeps the figure's
    # legs out of the hall.
    return node("Delegation", rect((1, 1), (1, 1), (0.5, 1), (-330, 0), (560, 600)), {"type": "UIMask"}, children=[
        figure(rect((0.5, 1), (0.5, 1), (0.5, 1), (0, 200), (400, 724))),
        node("Desk", rect((0.5, 1), (0.5, 1), (0.5, 1), (0, 0), (560, 260)), picture("scenes/un_delegation_desk")),
        node("Nameplate", rect((0.5, 1), (0.5, 1), (0.5, 1), (-90, -196), (240, 72)), picture("scenes/un_nameplate"),
             children=[node("Label", rect((0, 0), (1, 1), (0.5, 0.5), (0, -4), (-56, -20)),
                            styled("Nameplate", "ایران", Align="Center", Wrap=False, BestFit=True))])])


def heading_badge(text):
    return node("Title", rect((0.5, 0), (0.5, 0), (0.5, 0), (0, 30), (1040, 76)), framed("Title Badge"),
                children=[node("Label", rect((0, 0), (1, 1), size=(-60, -8)),
                               styled("Congress Title", text, Align="Center", Wrap=False, BestFit=True))])


def card(name, size, children, active=True):
    return node(name, fill(), {"type": "UIGroup"}, children=[
        node("Card", rect((0.5, 0.5), (0.5, 0.5), (0.5, 0.5), (-250, 30), size), framed("Assembly Card"),
             {"type": "VerticalLayout", "Padding": {"Top": 40, "Bottom": 40, "Left": 56, "Right": 56},
              "Spacing": 22, "CrossAlign": "Center"}, children=children)], active=active)


question_group = card("Question Group", QUESTION_CARD, [
    node("Heading", rect(size=(1068, 60)), styled("Vote Heading", "قطعنامهٔ پیشنهادی", Align="Center", Wrap=False)),
    node("Rule", rect(size=(720, 3)), framed("Paper Rule", Color="Gold")),
    # Four to five rows of the longest resolution; a longer one is drawn smaller.
    node("Text", rect(size=(1068, 300)), styled("Resolution", Align="Center", BestFit=True)),
    node("Prompt", rect(size=(1068, 44)), styled("Vote Caption", "رأی هیئت نمایندگی ایران چیست؟", Align="Center", Wrap=False)),
    node("Votes", rect(size=(1068, 100)), {"type": "HorizontalLayout", "Spacing": 40, "Align": "Center", "CrossAlign": "Center"},
         children=[vote_button(*v) for v in VOTES]),
], active=False)

result_group = card("Result Group", RESULT_CARD, [
    node("Heading", rect(size=(1068, 60)), styled("Vote Heading", "نتیجهٔ رأی‌گیری", Align="Center", Wrap=False)),
    node("Text", rect(size=(1068, 110)), styled("Resolution", Align="Center", BestFit=True)),
    # The friendship cards are made under the start point; the first on the right.
    node("Items", rect(size=(1068, 430)), children=[
        node("Start Point", rect((0.5, 0.5), (0.5, 0.5), (0.5, 0.5), (ITEM_ROW_HALF, 0), (200, 430))),
        node("No Effect", rect(size=(900, 120)), framed("Vote Tile"), children=[
            node("Label", rect((0, 0), (1, 1), size=(-60, -20)),
                 styled("Vote Caption", "این رأی دوستی هیچ کشوری را با ما تغییر نداد.", Align="Center", Wrap=False, BestFit=True))],
             active=False)]),
    # At the card's foot, outside the column.
    node("Close", rect((0.5, 1), (0.5, 1), (0.5, 1), (0, -40), (340, 84)), OVERLAY, framed("Primary Button"),
         styled_button("Primary", ".", "Button_Close"),
         children=[label("ادامه", "Button Label")]),
], active=False)


def un_animations():
    q, r = "Question Group", "Result Group"
    return animator(
        state("Idle", 1.0, loop=True),
        state("A_UnitedNations_OpenQuestion", 0.5, [alpha_track(q, [(0, 0), (0.5, 1)]),
                                                     position_track(f"{q}/Card", [(0, (-250, 70)), (0.5, (-250, 30))])]),
        # The card fades while the vote sinks in; it stays faded until the result replaces it.
        state("A_UnitedNations_CloseQuestion", 0.6, [alpha_track(q, [(0, 1), (0.6, 0)])], next_state="Closed"),
        state("Closed", 1.0, [alpha_track(q, [(0, 0), (1, 0)])], loop=True),
        state("A_UnitedNations_OpenResult", 0.5, [alpha_track(r, [(0, 0), (0.5, 1)]),
                                                   scale_track(f"{r}/Card", [(0, 0.94), (0.5, 1)])], next_state="Idle"))


def united_nations(figure):
    return node("United Nations", fill(),
        {"type": "UnitedNationsUI",
         "QuestionGroup": "Question Group", "QuestionLabel": "Question Group/Card/Text",
         "ResultGroup": "Result Group", "ResultLabel": "Result Group/Card/Text",
         "EffectorItemTemplateUI": "template.effector_item",
         "EffectedItemsStartPoint": "Result Group/Card/Items/Start Point", "EffectedItemsSpace": ITEM_SPACE,
         "NoEffectNote": "Result Group/Card/Items/No Effect",
         "ExitEventChannel": "channel.RequestForExitUnitedNations", "ScreenAnimator": "."},
        un_animations(),
        children=[
            node("Hall", fill(), picture("scenes/un_hall")),
            node("Shade", fill(), framed("Hall Shade", RaycastTarget=False)),
            heading_badge("مجمع عمومی سازمان ملل متحد"),
            delegation(figure),
            question_group,
            result_group,
        ], active=False)


# --- the newspaper -----------------------------------------------------------------------------

# The papers in reading order (the first on the right): the field's stem, the kicker over the
# lead article and the date line.
PAPERS = [("Reformist", "سرمقاله", "سال هجدهم · شمارهٔ ۵۲۱۴ · ۱۶ صفحه"),
          ("Independent", "گزارش روز", "سال یازدهم · شمارهٔ ۳۰۷۸ · ۱۲ صفحه"),
          ("Principlist", "یادداشت نخست", "سال بیست‌وچهارم · شمارهٔ ۷۶۴۱ · ۱۶ صفحه")]
NAMES = {"ReformistName": "افق تازه", "IndependentName": "راه میانه", "PrinciplistName": "سنگر ارزش‌ها",
         "FinancialName_01": "ترازوی بازار", "FinancialName_02": "نبض اقتصاد", "FinancialName_03": "سرمایه و صنعت"}
PAGE = (540, 760)
BODY_WIDTH = PAGE[0] - 64


def front_page(kind, kicker, dateline):
    return node(kind, rect(size=PAGE), framed("Front Page"), {"type": "UIGroup"},
                {"type": "VerticalLayout", "Padding": {"Top": 34, "Bottom": 40, "Left": 32, "Right": 32},
                 "Spacing": 10, "CrossAlign": "Center"},
                children=[
                    node("Masthead", rect(size=(BODY_WIDTH, 72)), styled("Masthead", NAMES[f"{kind}Name"], Align="Center", Wrap=False, BestFit=True)),
                    node("Rule", rect(size=(BODY_WIDTH, 4)), framed("Paper Rule")),
                    node("Dateline", rect(size=(BODY_WIDTH, 28)), styled("Paper Dateline", dateline, Align="Center", Wrap=False, BestFit=True)),
                    node("Rule 2", rect(size=(BODY_WIDTH, 2)), framed("Paper Rule")),
                    node("Kicker", rect(size=(BODY_WIDTH, 44)), styled("Paper Kicker", kicker, Wrap=False)),
                    # The lead article: the longest four sentences are drawn smaller rather than
                    # over the page's foot.
                    node("Body", rect(size=(BODY_WIDTH, 476)), styled("Paper Body", Vertical="Top", BestFit=True)),
                ])


def tab(name, caption, operation):
    # Shown only from the office, by the screen.
    # The tab style keeps a tab that takes no click (the one on show) at full colour.
    return node(name, rect(size=(180, 64)), {"type": "UIImage", "Sprite": "ui/tab_selected", "Color": "White"},
                styled_button("Tab", ".", operation),
                children=[node("Label", rect((0, 0), (1, 1), (0.5, 0.5), (0, 4), (-24, -12)),
                               styled("Tab Label", caption, FontSize=28, Align="Center", Wrap=False, BestFit=True))],
                active=False)


def paper_load():
    tracks = [alpha_track("Pages", [(0, 0), (0.25, 1)])]
    for k, (kind, _, _) in enumerate(PAPERS):
        start = round(0.1 + 0.15 * k, 2)
        tracks.append(alpha_track(f"Pages/{kind}", [(0, 0), (start, 0), (start + 0.35, 1)]))
        tracks.append(scale_track(f"Pages/{kind}", [(0, 0.9), (start, 0.9), (start + 0.35, 1)]))
    s = state("A_Newspaper_Load", 0.9, tracks, next_state="Idle")
    s["Events"] = [{"Time": 0.1, "Actions": [{"target": ".", "operation": "Event_PlayNewspaper_Open_SFX"}]}]
    return s


newspaper = node("Newspaper", fill(),
    {"type": "NewspaperUI",
     **{f"{kind}Title": f"Pages/{kind}/Masthead" for kind, _, _ in PAPERS},
     **{f"{kind}Text": f"Pages/{kind}/Body" for kind, _, _ in PAPERS},
     "ConfirmButton": "Confirm", "ExitButton": "Exit",
     "PoliticalButton": "Tabs/Political", "FinancialButton": "Tabs/Financial",
     "ButtonSelectedSprite": "ui/tab_selected", "ButtonNormalSprite": "ui/tab",
     **NAMES,
     "IOExitEvent": "channel.BackButton", "ConfirmExitEvent": "channel.RequestForExitNewspaper",
     "NewspaperAnimator": "."},
    animator(state("Idle", 1.0, loop=True), paper_load()),
    children=[
        node("Desk", fill(), picture("scenes/news_stand")),
        node("Heading", rect((0.5, 0), (0.5, 0), (0.5, 0), (0, 30), (820, 92)), framed("Title Plate"),
             children=[node("Label", rect((0, 0), (1, 1), size=(-80, -12)),
                            styled("Page Title", "روزنامه‌های امروز", Align="Center", Wrap=False, BestFit=True))]),
        # The office's two tabs, right of the title; the political one first.
        node("Tabs", rect((1, 0), (1, 0), (1, 0), (-70, 44), (372, 64)),
             {"type": "HorizontalLayout", "Spacing": 12, "CrossAlign": "Center"},
             children=[tab("Political", "سیاسی", "Button_PliticalNewspaper"),
                       tab("Financial", "اقتصادی", "Button_FinancialNewspaper")]),
        node("Pages", rect((0.5, 0.5), (0.5, 0.5), (0.5, 0.5), (0, 24), (3 * PAGE[0] + 2 * 46, PAGE[1])),
             {"type": "UIGroup"}, {"type": "HorizontalLayout", "Spacing": 46, "CrossAlign": "Center"},
             children=[front_page(*p) for p in PAPERS]),
        node("Confirm", rect((0.5, 1), (0.5, 1), (0.5, 1), (0, -26), (340, 84)), framed("Primary Button"),
             styled_button("Primary", ".", "Button_Confirm"), children=[label("ادامه", "Button Label")], active=False),
        # Where the office's back button stands, which the paper covers.
        node("Exit", rect((0, 0), (0, 0), (0, 0), (28, 26), (230, 92)), framed("Round Button"),
             styled_button("Secondary", ".", "Button_Exit"),
             {"type": "HorizontalLayout", "Padding": {"Left": 18, "Right": 18}, "Spacing": 10, "Align": "Center", "CrossAlign": "Center"},
             children=[icon("Icon", "icons/chevron-right", 40, "Cream"),
                       node("Label", rect(size=(140, 60)), styled("Back Label", "بازگشت", Wrap=False, BestFit=True))],
             active=False),
    ], active=False)


def files(screen, template, document, figure):
    return {"united_nations.json": screen("united_nations", united_nations(figure)),
            "newspaper.json": screen("newspaper", newspaper)}
