"""The two press scenes: the special interview in the TV studio (a reporter across a low table
from the player) and the government spokesperson's press conference (the player at the podium,
journalists and cameras in front). Both run the same question cycle: a question, up to four
short answers, the long answer, and a result page with its items and a close button. Imported
by make_game_screens.py, which writes FILES."""
from scene_nodes import (alpha_track, animator, fill, framed, node, picture, position_track,
                         rect, scale_track, state, styled, styled_button)

ANSWER = (1040, 104)
ITEM_STEP = 230


def tap_area(operation):
    # A tap anywhere on the screen moves on: the group's last child, over its frames.
    return node("Tap Area", fill(), framed("Clear"), styled_button("Tap Area", ".", operation))


def hint(text, pos):
    # On its own dark badge: the studio's window behind it is bright.
    return node("Hint", rect((0.5, 0), (0.5, 0), (0.5, 0), pos, (620, 50)), framed("Title Badge", RaycastTarget=False),
                children=[node("Label", rect((0, 0), (1, 1), size=(-40, -6)),
                               styled("News Hint", text, Align="Center", Wrap=False, BestFit=True))])


def answer_button(k, root):
    return node(f"ShortAnswer_0{k}", rect(size=ANSWER), framed("Answer Bar"),
                styled_button("Answer", root, f"Button_ShortAnswer_0{k}"),
                # Clear of the ornaments at both ends of the bar; a long answer wraps to two rows
                # or is drawn smaller, never over the frame.
                children=[node("Label", rect((0, 0), (1, 1), size=(-200, -18)),
                               styled("Answer", BestFit=True, LineSpacing=1.05))])


def question_group(box, root, title):
    return node("Question Group", fill(), children=[
        node("Question", box, framed("Question Panel", RaycastTarget=False),
             children=[node("Asker", rect((1, 0), (1, 0), (1, 0.5), (-70, 12), (420, 50)), framed("Title Badge"),
                            children=[node("Label", rect((0, 0), (1, 1), size=(-30, -6)), styled("Congress Title", title, FontSize=28, Align="Center", Wrap=False, BestFit=True))]),
                       node("Text", rect((0, 0), (1, 1), pos=(0, 8), size=(-120, -84)), styled("Question", BestFit=True))]),
        hint("برای دیدن پاسخ‌ها صفحه را لمس کنید", (box["AnchoredPosition"][0], box["AnchoredPosition"][1] + box["SizeDelta"][1] + 14)),
        # Over everything of the group: a tap anywhere shows the answers.
        tap_area("Button_GoFromQuestionToShortAnswer"),
    ], active=False)


def answers_group(x, top, root):
    return node("Short Answer Group", fill(),
                {"type": "VerticalLayout", "Padding": {"Top": top, "Left": max(0, 2 * x), "Right": max(0, -2 * x)},
                 "Spacing": 22, "CrossAlign": "Center"},
                children=[answer_button(k, root) for k in range(1, 5)], active=False)


def long_group(box, heading):
    return node("Long Answer Group", fill(), children=[
        node("Card", box, framed("Dialog", RaycastTarget=False), children=[
            node("Heading", rect((0, 0), (1, 0), (0.5, 0), (0, 46), (-140, 52)), styled("News Heading", heading, Wrap=False)),
            node("Text", rect((0, 0), (1, 1), (0.5, 0.5), (0, 26), (-140, -170)),
                 styled("Dialog", Vertical="Top", BestFit=True)),
            node("Hint", rect((0, 1), (1, 1), (0.5, 1), (0, -34), (-140, 36)),
                 styled("News Hint", "برای ادامه صفحه را لمس کنید", Align="Left", Wrap=False))]),
        tap_area("Button_GoFromLongAnswerToQuestion")], active=False)


def result_group(heading, root):
    return node("Result Group", fill(), children=[
        node("Dim", fill(), framed("Dim")),
        node("Board", rect(size=(1320, 900)), framed("Vote Board"), children=[
            node("Heading", rect((0.5, 0), (0.5, 0), (0.5, 0), (0, 56), (1100, 64)), styled("Vote Heading", heading, Align="Center", Wrap=False)),
            node("Text", rect((0.5, 0), (0.5, 0), (0.5, 0), (0, 134), (1100, 110)),
                 styled("Dialog", Align="Center", BestFit=True, FontSize=34, MinFontSize=24)),
            # The result items stand in a row centred here, one step apart.
            node("Items", rect((0.5, 0), (0.5, 0), (0.5, 0.5), (0, 500), (10, 10))),
            node("Close", rect((0.5, 1), (0.5, 1), (0.5, 1), (0, -48), (360, 84)), framed("Primary Button"),
                 styled_button("Primary", root, "Button_Close"),
                 children=[node("Label", rect((0, 0), (1, 1), size=(-40, -8)), styled("Button Label", "ادامه", Align="Center", Wrap=False))])]),
    ], active=False)


def fields(channel_field, channel):
    return {"EffectedItemsSpace": ITEM_STEP, "EffectorItemTemplateUI": "template.effector_item",
            "EffectedItemsStartPoint": "Result Group/Board/Items",
            "QuestionGroup": "Question Group", "QuestionText": "Question Group/Question/Text",
            "ShortAnswerGroup": "Short Answer Group",
            **{f"ShortAnswer_0{k}": f"Short Answer Group/ShortAnswer_0{k}" for k in range(1, 5)},
            "LongAnswerGroup": "Long Answer Group", "LongAnswerText": "Long Answer Group/Card/Text",
            "ResultGroup": "Result Group", "ResultText": "Result Group/Board/Text",
            "ScreenAnimator": ".", channel_field: channel}


def moves(prefix, names):
    """The open and close tracks of the groups: each comes in rising and fading in, and leaves
    fading out; the answers come in one after the other."""
    o = {
        "OpenQuestion": (0.5, [alpha_track("Question Group", [(0, 0), (0.5, 1)]),
                               position_track("Question Group", [(0, (0, 40)), (0.5, (0, 0))])]),
        "CloseQuestion": (0.4, [alpha_track("Question Group", [(0, 1), (0.4, 0)]),
                                scale_track("Question Group/Question", [(0, 1), (0.4, 0.96)])]),
        "ShortAnswer": (0.8, [alpha_track("Short Answer Group", [(0, 0), (0.3, 1)])]
                        + [scale_track(f"Short Answer Group/ShortAnswer_0{k}", [(0, 0.9), (round(0.1 * k, 2), 0.9), (round(0.1 * k + 0.3, 2), 1)]) for k in range(1, 5)]
                        + [alpha_track(f"Short Answer Group/ShortAnswer_0{k}", [(0, 0), (round(0.1 * k, 2), 0), (round(0.1 * k + 0.3, 2), 1)]) for k in range(1, 5)]),
        "CloseShortAnswer": (0.4, [alpha_track("Short Answer Group", [(0, 1), (0.4, 0)])]),
        "LongAnswer": (0.5, [alpha_track("Long Answer Group", [(0, 0), (0.5, 1)]),
                             scale_track("Long Answer Group/Card", [(0, 0.92), (0.5, 1)])]),
        "CloseLongAnswer": (0.4, [alpha_track("Long Answer Group", [(0, 1), (0.4, 0)])]),
        "Result": (0.7, [alpha_track("Result Group", [(0, 0), (0.5, 1)]),
                         scale_track("Result Group/Board", [(0, 0.85), (0.5, 1.03), (0.7, 1)])]),
    }
    return [state(f"{prefix}{names.get(k, k)}", length, tracks) for k, (length, tracks) in o.items()]


def group_alpha(*nodes):
    # The groups fade, so each carries its own alpha.
    for n in nodes:
        n["components"].append({"type": "UIGroup"})
    return list(nodes)


# --- the special interview -------------------------------------------------------------------------

def interview(figure):
    root = "."
    return node("Special Interview", fill(),
        {"type": "SpecialInterviewUI", **fields("RequestForExitSpecialInterviewIOEvent", "channel.RequestForExitSpecialInterview")},
        animator(state("Idle", 1.0, loop=True),
                 *moves("A_SpecialNewsInterview_", {"ShortAnswer": "ShowShortAnswer", "LongAnswer": "ShowLongAnswer", "Result": "ShowResult"})),
        children=[
            node("Studio", fill(), picture("scenes/tv_studio")),
            node("Shade", fill(), framed("Hall Shade", RaycastTarget=False)),
            # The reporter on the left faces the player on the right across the low table.
            node("Reporter", rect((0, 1), (0, 1), (0, 1), (40, 40), (500, 615)), picture("scenes/host_woman", PreserveAspect=True)),
            node("Guest", rect((1, 1), (1, 1), (1, 1), (-150, 250), (420, 760)), children=[figure(fill())]),
            node("Table", rect((0.5, 1), (0.5, 1), (0.5, 1), (0, 0), (760, 300)), picture("scenes/interview_table", PreserveAspect=True)),
            node("Title", rect((0.5, 0), (0.5, 0), (0.5, 0), (0, 28), (760, 76)), framed("Title Plate"), children=[
                node("Live", rect((1, 0.5), (1, 0.5), (1, 0.5), (-14, 0), (150, 52)), framed("News Badge"),
                     children=[node("Label", rect((0, 0), (1, 1), (0.5, 0.5), (-18, 0), (-56, 0)), styled("Badge", "زنده", Align="Center", Wrap=False))]),
                node("Label", rect((0, 0), (1, 1), (0.5, 0.5), (-60, 0), (-240, -8)), styled("Page Title", "گفت‌وگوی ویژه", FontSize=40, Align="Center", Wrap=False))]),
            *group_alpha(
                question_group(rect((0.5, 0), (0.5, 0), (0.5, 0), (0, 150), (1060, 300)), root, "پرسش خبرنگار"),
                answers_group(0, 150, root),
                long_group(rect((0.5, 0), (0.5, 0), (0.5, 0), (0, 140), (1100, 520)), "پاسخ شما"),
                result_group("بازتاب گفت‌وگو در پایتخت‌ها", root)),
        ], active=False)


# --- the spokesperson ---------------------------------------------------------------------------

def spokesperson(figure):
    root = "."
    return node("Spokesperson", fill(),
        {"type": "SpokespersonUI", **fields("RequestForExitSpokespersonIOEvent", "channel.RequestForExitSpokesperson")},
        animator(state("Idle", 1.0, loop=True),
                 *moves("A_Spokesperson_", {"OpenQuestion": "ShowQuestion", "Result": "OpenResult"})),
        children=[
            node("Press Room", fill(), picture("scenes/press_room")),
            # The player at the podium, from the chest up; the podium hides the rest.
            node("Speaker", rect((0, 1), (0, 1), (0.5, 1), (290, 0), (420, 640)), {"type": "UIMask"}, children=[
                node("Figure Box", rect((0.5, 0), (0.5, 0), (0.5, 0), (0, 0), (380, 690)), children=[figure(fill())]),
                node("Podium", rect((0.5, 1), (0.5, 1), (0.5, 1), (0, 0), (420, 470)), picture("scenes/press_podium"))]),
            node("Title", rect((0.5, 0), (0.5, 0), (0.5, 0), (260, 28), (820, 76)), framed("Title Plate"), children=[
                node("Label", rect((0, 0), (1, 1), size=(-60, -8)), styled("Page Title", "نشست خبری سخنگوی دولت", FontSize=40, Align="Center", Wrap=False, BestFit=True))]),
            node("Press", rect((0, 1), (1, 1), (0.5, 1), (0, 0), (0, 250)), picture("scenes/press_crowd")),
            *group_alpha(
                question_group(rect((0.5, 0), (0.5, 0), (0.5, 0), (260, 150), (1160, 300)), root, "پرسش خبرنگاران"),
                answers_group(260, 150, root),
                long_group(rect((0.5, 0), (0.5, 0), (0.5, 0), (260, 140), (1160, 520)), "پاسخ سخنگو"),
                result_group("بازتاب نشست در افکار عمومی", root)),
        ], active=False)


def files(screen, template, document, figure):
    return {"special_interview.json": screen("special_interview", interview(figure)),
            "spokesperson.json": screen("spokesperson", spokesperson(figure))}
