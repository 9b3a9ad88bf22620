"""The nobleman's hall and the information agent's briefing room: the two scenes of the window
cycle. Each step has its own window (the question, four options, the long answer, the result)
that opens with a short animation and closes through its reverse animation, whose length is the
wait before the next window. The windows' taps raise the cycle's channels. Imported by
make_game_screens.py, which writes FILES."""
from scene_nodes import (OVERLAY, alpha_track, fill, framed, node, picture, rect, scale_track, state,
                         styled, styled_button)

OPEN_SECONDS = 0.35
REVERSE_SECONDS = 0.4
WINDOW_WIDTH = 1000
# The windows stand between the host on the left and the player on the right.
WINDOW_X = -20


def window_animator(stem):
    """The opening and the reverse animation of a window, on the window itself."""
    return {"type": "Animator", "States": [
        state(stem, OPEN_SECONDS, [alpha_track("", [(0, 0), (OPEN_SECONDS, 1)]),
                                   scale_track("", [(0, 0.94), (OPEN_SECONDS, 1)])]),
        state(stem + "_Reversed", REVERSE_SECONDS, [alpha_track("", [(0, 1), (REVERSE_SECONDS, 0)]),
                                                    scale_track("", [(0, 1), (REVERSE_SECONDS, 0.94)])])]}


def panel(frame):
    """A window's frame as its first child: the window itself is the clear tap area, which its
    button style keeps clear."""
    return node("Panel", fill(), framed(frame, RaycastTarget=False))


def raiser(path, channel, style="Tap Area"):
    """A tap on the node raises `channel`."""
    return [styled_button(style, path, "Raise"), {"type": "ChannelRaiser", "Channel": f"channel.{channel}"}]


def hint(text, **look):
    return node("Hint", rect((0.5, 1), (0.5, 1), (0.5, 1), (0, -26), (WINDOW_WIDTH - 160, 40)),
                styled("Window Hint", text, Align="Center", Wrap=False, BestFit=True, **look))


def question_window(speaker, tap_hint):
    return node("Question Window", rect(pos=(WINDOW_X, -60), size=(WINDOW_WIDTH, 420)), framed("Clear"),
                {"type": "UIGroup"}, window_animator("A_Nobleman_Question"), *raiser("Question Window", "Event_QuestionSkip"),
                children=[panel("Question Panel"),
                          node("Speaker", rect((1, 0), (1, 0), (1, 0.5), (-70, 0), (420, 64)), framed("Title Plate", RaycastTarget=False),
                               children=[node("Label", rect((0, 0), (1, 1), size=(-40, -8)),
                                              styled("Card Heading", speaker, FontSize=30, Align="Center", Wrap=False, BestFit=True))]),
                          # Clear of the panel's ornaments; a long question is drawn smaller.
                          node("Text", rect((0, 0), (1, 1), size=(-140, -120)), styled("Question", BestFit=True, MinFontSize=26)),
                          # Dark on the light panel.
                          hint(tap_hint, Color="Dossier Brown")], active=False)


def option(k):
    return node(f"Item0{k}Button", rect(size=(WINDOW_WIDTH, 112)), framed("Answer Bar"),
                *raiser(f"Options Window/Item0{k}Button", f"Event_Answer0{k}", "Answer"),
                children=[node("Label", rect((0, 0), (1, 1), size=(-230, -20)), styled("Answer", Wrap=False, BestFit=True))])


def options_window():
    return node("Options Window", rect(pos=(WINDOW_X, -40), size=(WINDOW_WIDTH, 4 * 112 + 3 * 18)), {"type": "UIGroup"},
                window_animator("A_Nobleman_ShowItems"),
                {"type": "VerticalLayout", "Spacing": 18, "CrossAlign": "Stretch"},
                children=[option(k) for k in range(1, 5)], active=False)


def long_answer_window(tap_hint):
    return node("Long Answer Window", rect(pos=(WINDOW_X, -60), size=(WINDOW_WIDTH, 420)), framed("Clear"),
                {"type": "UIGroup"}, window_animator("A_Nobleman_LongAnswer"),
                *raiser("Long Answer Window", "Event_LongAnswerSkip"),
                children=[panel("Dialog"),
                          node("Text", rect((0, 0), (1, 1), size=(-150, -130)),
                               styled("Dialog", Vertical="Middle", BestFit=True, MinFontSize=26)),
                          hint(tap_hint)], active=False)


def result_window(title, with_item):
    # Clear of the frame's ornaments on both sides; the item, when there is one, on the left.
    text_width = 720 if with_item else 1040
    children = [node("Title", rect((0.5, 0), (0.5, 0), (0.5, 0), (0, 46), (900, 64)),
                     styled("Window Title", title, Align="Center", Wrap=False, BestFit=True)),
                node("Text", rect((1, 0.5), (1, 0.5), (1, 0.5), (-80 if with_item else -100, 10), (text_width, 380)),
                     styled("Dialog", Vertical="Middle", BestFit=True, MinFontSize=26))]
    if with_item:
        # The popularity item on the left of the text.
        children.append(node("Items", rect((0, 0.5), (0, 0.5), (0, 0.5), (90, 10), (200, 430))))
    children.append(node("Close", rect((0.5, 1), (0.5, 1), (0.5, 1), (0, -46), (360, 84)), framed("Primary Button"),
                         styled_button("Primary", ".", "Button_Close"),
                         children=[node("Label", rect((0, 0), (1, 1), size=(-40, -8)),
                                        styled("Button Label", "ادامه", Align="Center", Wrap=False))]))
    return node("Result Window", rect(pos=(WINDOW_X, -30), size=(1240, 700)), framed("Dialog"), children=children, active=False)


def fields(root_items, exit_field, exit_channel):
    f = {"Event_Answer01": "channel.Event_Answer01", "Event_Answer02": "channel.Event_Answer02",
         "Event_Answer03": "channel.Event_Answer03", "Event_Answer04": "channel.Event_Answer04",
         "Event_QuestionSkip": "channel.Event_QuestionSkip", "Event_LongAnswerSkip": "channel.Event_LongAnswerSkip",
         "QuestionWindow": "Question Window", "OptionsWindow": "Options Window",
         "LongAnswerWindow": "Long Answer Window", "ResultWindow": "Result Window",
         "QuestionTextLabel": "Question Window/Text", "LongAnswerTextLabel": "Long Answer Window/Text",
         "ResultLabel": "Result Window/Text", exit_field: exit_channel}
    for k in range(1, 5):
        f[f"Item0{k}Button"] = f"Options Window/Item0{k}Button"
        f[f"Item0{k}TextLabel"] = f"Options Window/Item0{k}Button/Label"
    if root_items:
        f.update({"EffectedItemsStartPoint": "Result Window/Items", "EffectedItemsSpace": 2,
                  "EffectorItemTemplateUI": "template.effector_item"})
    return f


def player():
    # The player in the chosen look, standing on the right as the guest.
    return node("Guest", rect((1, 1), (1, 1), (1, 1), (-70, -20), (420, 760)),
                children=[{"template": "screen.player_figure"}])


def title(text):
    return node("Title", rect((0.5, 0), (0.5, 0), (0.5, 0), (0, 28), (900, 84)), framed("Title Plate"),
                children=[node("Label", rect((0, 0), (1, 1), size=(-60, -10)),
                               styled("Page Title", text, FontSize=40, Align="Center", Wrap=False, BestFit=True))])


HOST = "منصور زرین‌دست"

nobleman = node("Nobleman", fill(),
    {"type": "NoblemanUI", **fields(True, "RequestForExitNobleman", "channel.RequestForExitNobleman"),
     "AllObjectDisableOnNewspaperMode": ["Host", "Title"]},
    children=[
        node("Hall", fill(), picture("scenes/nobleman_hall")),
        node("Shade", fill(), framed("Hall Shade", RaycastTarget=False)),
        title("عمارت زرین‌دست"),
        node("Host", rect((0, 1), (0, 1), (0, 1), (60, -20), (420, 760)), picture("scenes/nobleman", PreserveAspect=True)),
        player(),
        question_window(HOST, "برای پاسخ دادن بزنید"),
        options_window(),
        long_answer_window("برای ادامه بزنید"),
        result_window("پروندهٔ زرین‌دست", True),
    ], active=False)

agent = node("Information Agent", fill(),
    {"type": "InformationAgentUI", **fields(False, "RequestForExitInformationAgent", "channel.RequestForExitInformationAgent")},
    children=[
        node("Room", fill(), picture("scenes/briefing_room")),
        node("Shade", fill(), framed("Office Shade", RaycastTarget=False)),
        title("گزارش محرمانه"),
        node("Agent", rect((0, 1), (0, 1), (0, 1), (60, -20), (420, 760)), picture("scenes/agent", PreserveAspect=True)),
        player(),
        question_window("مأمور اطلاعات", "برای پاسخ دادن بزنید"),
        options_window(),
        long_answer_window("برای ادامه بزنید"),
        result_window("پایان گزارش", False),
    ], active=False)


def files(screen, template, document):
    return {"nobleman.json": screen("nobleman", nobleman),
            "information_agent.json": screen("information_agent", agent)}
