"""The consultant: his three notice boxes over every game screen (under the transfer window,
the share card and the loading curtain). Only the boxes take taps; a tap anywhere on a box
closes it, so the page under a notice stays usable around it. Imported by
make_game_screens.py, which writes FILES."""
from scene_nodes import alpha_track, animator, fill, framed, node, picture, rect, scale_track, state, styled, styled_button

OPEN, CLOSE = 0.3, 0.25


def clips(name):
    # The first state plays when the box is first shown; both hold their last frame.
    return animator(state(f"A_{name}_Open", OPEN, [alpha_track("", [(0, 0), (OPEN, 1)]), scale_track("", [(0, 0.92), (OPEN, 1)])]),
                    state(f"A_{name}_Close", CLOSE, [alpha_track("", [(0, 1), (CLOSE, 0)]), scale_track("", [(0, 1), (CLOSE, 0.92)])]))


def close_mark():
    return node("Close Mark", rect((0, 0), (0, 0), (0, 0), (22, 22), (40, 40)), picture("icons/close", Color="Linen", PreserveAspect=True))


# A short line near the bottom of the screen; its height along its track is set per notice.
small = node("Small", rect((0.5, 1), (0.5, 1), (0.5, 1), (0, -210), (1040, 176)), framed("Dialog"),
             {"type": "UIGroup", "Alpha": 1}, styled_button("Secondary", ".", "Button_Close_SmallNotification"), clips("Small"),
             children=[
                 node("Face", rect((1, 0.5), (1, 0.5), (1, 0.5), (-30, 0), (112, 136)), {"type": "UIMask"}, children=[
                     node("Picture", rect((0.5, 0), (0.5, 0), (0.5, 0), (0, -30), (200, 266)), picture("scenes/consultant", PreserveAspect=True))]),
                 node("Text", rect((0, 0), (1, 1), (0.5, 0.5), (-24, 0), (-260, -64)),
                      styled("Dialog", "", FontSize=30, LineSpacing=1.15, BestFit=True, MinFontSize=22)),
                 close_mark()],
             active=False)

# The consultant's (or the nobleman's) face beside a few lines, across the top of the screen
# under the pages' top bars: the bottom holds the office's dock and the deal form's buttons,
# which a notice must never cover.
medium = node("Medium", rect((0.5, 0), (0.5, 0), (0.5, 0), (0, 136), (1200, 172)), framed("Dialog"),
              {"type": "UIGroup", "Alpha": 1}, styled_button("Secondary", ".", "Button_Close_MediumNotification"), clips("Medium"),
              children=[
                  node("Face", rect((1, 0.5), (1, 0.5), (1, 0.5), (-30, 0), (128, 140)), framed("Vote Tile", RaycastTarget=False), children=[
                      node("Mask", fill(5), {"type": "UIMask"}, children=[
                          node("Avatar", rect((0.5, 0), (0.5, 0), (0.5, 0), (0, -28), (190, 253)), picture("scenes/consultant", PreserveAspect=True))])]),
                  node("Text", rect((0, 0), (1, 1), (0.5, 0.5), (-30, 0), (-300, -60)),
                       styled("Dialog", "", FontSize=30, LineSpacing=1.15, BestFit=True, MinFontSize=22)),
                  close_mark()],
              active=False)

# The big notice: the consultant stands beside it; the quit button shows only when asked for.
big = node("Big", fill(), {"type": "UIGroup", "Alpha": 1}, clips("Big"), children=[
    node("Shade", fill(), framed("Dim", RaycastTarget=False)),
    node("Figure", rect((0.5, 0.5), (0.5, 0.5), (0.5, 0.5), (560, 40), (420, 560)), picture("scenes/consultant", PreserveAspect=True)),
    node("Box", rect((0.5, 0.5), (0.5, 0.5), (0.5, 0.5), (-150, 0), (1080, 520)), framed("Dialog"),
         styled_button("Secondary", ".", "Button_Close_BigNotification"), children=[
             node("Title", rect((0, 0), (1, 0), (0.5, 0), (0, 44), (-120, 56)),
                  styled("Window Title", "سخنی از مشاور", Align="Center", Wrap=False)),
             node("Text", rect((0, 0), (1, 1), (0.5, 0.5), (0, -6), (-140, -250)),
                  styled("Dialog", "", FontSize=34, LineSpacing=1.2, Align="Center", Vertical="Middle", BestFit=True, MinFontSize=24)),
             node("Buttons", rect((0.5, 1), (0.5, 1), (0.5, 1), (0, -44), (760, 88)), children=[
                 node("Continue", rect((1, 0.5), (1, 0.5), (1, 0.5), (0, 0), (340, 88)), framed("Primary Button"),
                      styled_button("Primary", ".", "Button_Close_BigNotification"),
                      children=[node("Label", rect((0, 0), (1, 1), size=(-40, -8)), styled("Button Label", "ادامهٔ بازی", Align="Center", Wrap=False, BestFit=True, MinFontSize=26))]),
                 node("Quit", rect((0, 0.5), (0, 0.5), (0, 0.5), (0, 0), (340, 88)), framed("Secondary Button"),
                      styled_button("Secondary", ".", "Button_QuitGame"),
                      children=[node("Label", rect((0, 0), (1, 1), size=(-40, -8)), styled("Secondary Label", "خروج از بازی", Align="Center", Wrap=False, BestFit=True, MinFontSize=24))],
                      active=False)]),
             close_mark()])],
    active=False)

consultant = node("Consultant", fill(),
    {"type": "ConsultantUI", "AdviceText": "Advice",
     "SmallNotifGroup": "Small", "SmallNotifText": "Small/Text", "SmallNotifAnimComp": "Small",
     "SmallNotifOpen_AnimName": "A_Small_Open", "SmallNotifClose_AnimName": "A_Small_Close", "SmallNotif_AnimSpeed": 1.0,
     # From just above the bottom edge (0) up to under the page titles (1).
     "SmallNotif_MinPos": -200.0, "SmallNotif_MaxPos": -760.0,
     "MediumNotifGroup": "Medium", "MediumNotif_ConsultantAvatar": "scenes/consultant",
     "MediumNotif_NoblemanAvatar": "scenes/nobleman_avatar", "MediumNotif_Avatar": "Medium/Face/Mask/Avatar",
     "MediumNotifText": "Medium/Text", "MediumNotifAnimComp": "Medium",
     "MediumNotifOpen_AnimName": "A_Medium_Open", "MediumNotifClose_AnimName": "A_Medium_Close", "MediumNotif_AnimSpeed": 1.0,
     "BigNotifGroup": "Big", "BigNotifText": "Big/Box/Text", "BigNotifAnimComp": "Big",
     "BigNotifOpen_AnimName": "A_Big_Open", "BigNotifClose_AnimName": "A_Big_Close", "BigNotif_AnimSpeed": 1.0,
     "BigNotif_QuitButton": "Big/Box/Buttons/Quit",
     "OnExitEvent": "channel.ConsultantExit", "OnOpenEvent": "channel.ConsultantOpen"},
    children=[
        # The one-line advice some buttons write without opening a box: kept, never drawn.
        node("Advice", rect(size=(10, 10)), styled("Dialog", ""), active=False),
        small, medium, big])


def files(screen, template, document):
    return {"consultant.json": screen("consultant", consultant)}
