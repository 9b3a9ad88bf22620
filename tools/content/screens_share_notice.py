"""The card that tells the player where a shared picture and its text were saved. It lies over
every screen but the loading curtain. Imported by make_game_screens.py, which writes FILES."""
from scene_nodes import fill, framed, node, picture, rect, styled, styled_button

CARD_WIDTH, CARD_HEIGHT = 1180, 250

share_notice = node("Share Notice", fill(),
    {"type": "ShareNotice", "Card": "Card", "Title": "Card/Title", "Body": "Card/Body",
     "Folder": "Card/Folder"},
    children=[
        # Anywhere on the card closes it; the rest of the screen stays usable.
        node("Card", rect((0.5, 0), (0.5, 0), (0.5, 0), (0, 36), (CARD_WIDTH, CARD_HEIGHT)), framed("Dialog"),
             styled_button("Secondary", ".", "Button_Close"),
             children=[
                 node("Icon", rect((1, 0), (1, 0), (1, 0), (-48, 44), (72, 72)),
                      picture("icons/photo", Color="Gold", PreserveAspect=True)),
                 node("Title", rect((0, 0), (1, 0), (0.5, 0), (-60, 40), (-240, 56)),
                      styled("Window Title", "", Wrap=False, BestFit=True)),
                 node("Body", rect((0, 0), (1, 0), (0.5, 0), (-60, 104), (-240, 48)),
                      styled("Card Text", "", Wrap=False, BestFit=True)),
                 node("Folder", rect((0, 0), (1, 0), (0.5, 0), (-60, 160), (-240, 48)),
                      styled("Card Text", "", Wrap=False, BestFit=True, Color="Gold")),
                 node("Close", rect((0, 0), (0, 0), (0, 0), (44, 44), (48, 48)),
                      picture("icons/close", Color="Linen", PreserveAspect=True)),
             ]),
    ], active=False)


def files(screen, template, document):
    return {"share_notice.json": screen("share_notice", share_notice)}
