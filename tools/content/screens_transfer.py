"""The goods-transfer window: over a dimmed page, a card with the partner's flag on the left and
Iran's on the right, the moving unit travelling between them with its name, the "+1"/"-1" rising
over Iran's flag and a skip button. Imported by make_game_screens.py, which writes FILES."""
from scene_nodes import (alpha_track, fill, framed, node, picture, position_track, rect, scale_track,
                         state, styled, styled_button)

CARD_WIDTH, CARD_HEIGHT = 1180, 640
# Both flags sit on one line; the unit travels between them and never over them.
FLAG_X, FLAG_Y = 390, -40
FLAG_WIDTH, FLAG_HEIGHT = 260, 195
UNIT_WIDTH = 240
TRAVEL_X = FLAG_X - FLAG_WIDTH // 2 - UNIT_WIDTH // 2 - 10
NOTIFY_Y = FLAG_Y - FLAG_HEIGHT // 2 - 40
NOTIFY_RISE = 45
# The "+1" and the "-1" side by side over Iran's flag: the first unit leaving sets off as the
# last one arrives, and both labels rise at once.
NOTIFY_WIDTH = 120
ADDED_X, REMOVED_X = FLAG_X + 65, FLAG_X - 65
# The unit arrives at ARRIVE of its second and fades out by its end, when the next one starts.
UNIT_SECONDS, ARRIVE = 1.0, 0.8

# The sound hooks live on the moving unit; its clips call them at their moments.
HOOKS = "Card/Resource"


def hook(time, operation):
    return {"Time": time, "Actions": [{"target": HOOKS, "operation": operation}]}


def travel(name, start_x, end_x, start_hook, end_hook):
    s = state(name, UNIT_SECONDS, [
        position_track("", [(0, (start_x, FLAG_Y)), (ARRIVE, (end_x, FLAG_Y))]),
        alpha_track("", [(0, 0), (0.15, 1), (ARRIVE, 1), (UNIT_SECONDS, 0)]),
        scale_track("", [(0, 0.7), (0.15, 1), (ARRIVE, 1), (UNIT_SECONDS, 0.8)])])
    s["Events"] = [hook(0, start_hook), hook(ARRIVE, end_hook)]
    return s


def notify(name, x):
    # Rises over Iran's flag and fades; the window gives it its colour and text.
    return state(name, 0.9, [
        position_track("", [(0, (x, NOTIFY_Y)), (0.9, (x, NOTIFY_Y - NOTIFY_RISE))]),
        alpha_track("", [(0, 0), (0.15, 1), (0.6, 1), (0.9, 0)])])


def count_label(name, x, anim):
    return node(name, rect(pos=(x, NOTIFY_Y), size=(NOTIFY_WIDTH, 80)),
                {"type": "UIGroup", "Alpha": 0, "BlocksRaycasts": False},
                styled("Transfer Count", "", Align="Center", Wrap=False),
                {"type": "Animator", "States": [state("Idle", 1.0, [alpha_track("", [(0, 0), (1, 0)])]),
                                                notify(anim, x)]})


def side(name, sprite, caption, x):
    # A flag over its country's name.
    return node(name, rect(pos=(x, FLAG_Y + 30), size=(320, FLAG_HEIGHT + 70)), children=[
        node("Flag", rect((0.5, 0), (0.5, 0), (0.5, 0), (0, 0), (FLAG_WIDTH, FLAG_HEIGHT)),
             picture(sprite, PreserveAspect=True)),
        node("Name", rect((0, 1), (1, 1), (0.5, 1), (0, 0), (0, 48)),
             styled("Card Heading", caption, Align="Center", Wrap=False))])


def burst(name, sprite, colors):
    # Small and slow, so the sparks stay on the card around Iran's flag.
    return node(name, rect(pos=(FLAG_X, FLAG_Y), size=(10, 10)),
                {"type": "UIParticleBurst", "Sprite": sprite, "Colors": colors, "Speed": 150,
                 "Gravity": 120, "Size": 18, "Lifetime": 0.7})


transfer_window = node("Transfer Window", fill(),
    {"type": "UIGroup"},
    {"type": "Animator", "States": [
        state("A_Transfer_Page_Open", 0.35, [alpha_track("", [(0, 0), (0.35, 1)]),
                                             scale_track("Card", [(0, 0.94), (0.35, 1)])]),
        state("A_Transfer_Page_Close", 0.5, [alpha_track("", [(0, 1), (0.5, 0)])])]},
    {"type": "DealResourcesTransferAnimation",
     "ResourceIcon": "Card/Resource/Icon", "ResourceName": "Card/Resource/Name",
     "TextNotify": "Card/Notify", "TextNotifyRemove": "Card/Notify Removed",
     "TextRemoveAnimComp": "Card/Notify Removed", "DealerFlag": "Card/Partner/Flag", "DealerName": "Card/Partner/Name",
     "BankPicture": "icons/building-bank", "BankName": "بانک مرکزی",
     "ResourceAnimComp": "Card/Resource", "Resource_DealerToIran_AnimName": "A_Resource_DealerToIran",
     "Resource_IranToDealer_AnimName": "A_Resource_IranToDealer", "AnimSpeed": 1.0,
     "TextNotifyAnimComp": "Card/Notify", "TextAddedAnimName": "A_TextNotify_Added",
     "TextRemoveAnimName": "A_TextNotify_Removed", "TextAddedColor": "Vote Green", "TextRemoveColor": "Vote Red",
     "ResourceAddedFX": "Card/Added Sparks", "ResourceRemoveFX": "Card/Removed Sparks",
     "WindowAnimComp": ".", "CloseWindowEvent": "channel.TransferWindowClose",
     "SelectedCountryEvent": "channel.SelectedCountry"},
    children=[
        # Takes the taps meant for the page below while the goods move.
        node("Backdrop", fill(), framed("Dim")),
        node("Card", rect(size=(CARD_WIDTH, CARD_HEIGHT)), framed("Dialog"), children=[
            node("Title", rect(pos=(0, -CARD_HEIGHT // 2 + 64), size=(480, 64)),
                 styled("Window Title", "انتقال کالا", Align="Center", Wrap=False)),
            side("Partner", "icons/building-bank", "بانک مرکزی", -FLAG_X),
            side("Iran", "flags/Iran", "ایران", FLAG_X),
            node("Resource", rect(pos=(-TRAVEL_X, FLAG_Y), size=(UNIT_WIDTH, 190)),
                 {"type": "UIGroup", "Alpha": 0, "BlocksRaycasts": False},
                 {"type": "Animator", "States": [
                     state("Idle", 1.0, [alpha_track("", [(0, 0), (1, 0)])]),
                     travel("A_Resource_DealerToIran", -TRAVEL_X, TRAVEL_X,
                            "Event_PlayResource_DealerToIran_Start", "Event_PlayResource_DealerToIran_End"),
                     travel("A_Resource_IranToDealer", TRAVEL_X, -TRAVEL_X,
                            "Event_PlayResource_IranToDealer_Start", "Event_PlayResource_IranToDealer_End")]},
                 {"type": "DealResourcesTransferAnimEvent"},
                 children=[
                     node("Icon", rect((0.5, 0), (0.5, 0), (0.5, 0), (0, 0), (120, 120)),
                          picture("resources/Oil", PreserveAspect=True)),
                     node("Name", rect((0, 1), (1, 1), (0.5, 1), (0, 0), (0, 52)),
                          styled("Transfer Resource", "", Align="Center", Wrap=False))]),
            count_label("Notify", ADDED_X, "A_TextNotify_Added"),
            count_label("Notify Removed", REMOVED_X, "A_TextNotify_Removed"),
            burst("Added Sparks", "ui/particle_star", ["Star Gold", "Vote Green"]),
            burst("Removed Sparks", "ui/particle_spark", ["Vote Red", "Ember"]),
            node("Skip", rect((0.5, 1), (0.5, 1), (0.5, 1), (0, -56), (300, 80)), framed("Secondary Button"),
                 styled_button("Secondary", ".", "Button_Skip"),
                 children=[node("Label", rect((0, 0), (1, 1), size=(-40, -8)),
                                styled("Secondary Label", "رد کردن", Align="Center", Wrap=False))]),
        ]),
    ], active=False)


def files(screen, template, document):
    return {"transfer_window.json": screen("transfer_window", transfer_window)}
