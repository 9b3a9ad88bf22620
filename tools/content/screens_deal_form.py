"""The offer form of the deal page: both sides' goods, the two offer boxes with their capacity
bars, sending, and the partner's answer; and the resource tile of its four lists. Imported by
make_game_screens.py, which writes FILES."""
from scene_nodes import (OVERLAY, alpha_track, animator, fill, framed, node, picture, position_track,
                         rect, scale_track, state, styled, styled_button)

# The form fills the deal page's main area, between the back button and the inventory button at
# the left and the partner sidebar at the right.
BOARD_X, BOARD_Y, BOARD_WIDTH, BOARD_HEIGHT = 270, 90, 1300, 970
SIDE_WIDTH = 560
OFFER_TOP, OFFER_HEIGHT = 96, 346
INVENTORY_TOP = 452
INVENTORY_HEIGHT = BOARD_HEIGHT - INVENTORY_TOP

# A tile; inventories are grids of three columns, offer boxes of four at three quarters' size.
TILE_WIDTH, TILE_HEIGHT = 160, 130
TILE_SPACING = 12
INVENTORY_COLUMNS = 3
GRID_WIDTH = INVENTORY_COLUMNS * TILE_WIDTH + (INVENTORY_COLUMNS - 1) * TILE_SPACING
OFFER_SCALE = 0.75
OFFER_COLUMNS = 4
OFFER_GAP = 10
# Offer-box cells keep the tile's full size (the tile is scaled about its centre), so the cells
# overlap by what the scale takes off and the padding takes back the margin it leaves.
OFFER_STEP = (TILE_WIDTH * OFFER_SCALE + OFFER_GAP, TILE_HEIGHT * OFFER_SCALE + OFFER_GAP)
OFFER_MARGIN = (TILE_WIDTH * (1 - OFFER_SCALE) / 2, TILE_HEIGHT * (1 - OFFER_SCALE) / 2)


def fixed(width=-1, height=-1):
    """A child of a box that keeps the size it asks for."""
    return {"type": "LayoutElement", "PreferredWidth": width, "PreferredHeight": height, "Flexible": 0}


def burst(name, colors):
    return node(name, rect(size=(8, 8)),
                {"type": "UIParticleBurst", "Sprite": "ui/particle_star", "Colors": colors,
                 "Speed": 240, "Gravity": 260, "Size": 16, "Lifetime": 0.7})


# The picture with the name under it and the count on a badge at its top left. Its button is
# tinted by the tile's frame, so an untappable tile (a hated resource) shows faded.
trade_resource = node("Resource", rect(size=(TILE_WIDTH, TILE_HEIGHT)), framed("Bank Tile"),
    styled_button("Page", ".", "Button_ResourceSelect"),
    {"type": "ResourceItemOnTradeTemplate", "Icon": "Icon", "ResourceName": "Name",
     "CountText": "Count/Label", "CountGroup": "Count", "Button": ".",
     "AddItemParticle": "Add Burst", "RemoveItemParticle": "Remove Burst", "AnimComp": ".",
     "ResourceEvent": "channel.SelectedResource"},
    animator(state("Idle", 1.0, loop=True),
             state("A_ResourceTrade_Inv_Scale", 0.24, [scale_track("", [(0, 1), (0.1, 0.9), (0.24, 1)])], next_state="Idle"),
             state("A_ResourceTrade_Offer_Scale", 0.24,
                   [scale_track("", [(0, OFFER_SCALE), (0.1, OFFER_SCALE * 1.12), (0.24, OFFER_SCALE)])], next_state="Idle")),
    children=[
        node("Icon", rect((0.5, 0), (0.5, 0), (0.5, 0), (0, 12), (64, 64)), picture("resources/Oil", PreserveAspect=True)),
        node("Name", rect((0, 1), (1, 1), (0.5, 1), (0, -10), (-24, 36)), styled("Row Name", "", Align="Center", Wrap=False, BestFit=True)),
        node("Count", rect((0, 0), (0, 0), (0, 0), (8, 8), (52, 36)), framed("Count Badge"), children=[
            node("Label", rect((0, 0), (1, 1), size=(-8, -4)), styled("Row Value", "", Align="Center", Wrap=False, BestFit=True))]),
        burst("Add Burst", ["Star Gold", "Vote Green", "White"]),
        burst("Remove Burst", ["Mist", "White"]),
    ])


def scroll_grid(path, top, height, grid):
    """A masked scrolling view over a grid that grows with its items; `path` is the view's own,
    from the screen's root."""
    return node("Viewport", rect((0.5, 0), (0.5, 0), (0.5, 0), (0, top), (GRID_WIDTH, height)),
                {"type": "UIImage", "Color": "Clear"}, {"type": "UIMask"},
                {"type": "UIScrollView", "Content": path + "/Content"},
                children=[node("Content", rect((0, 0), (1, 0), (0.5, 0), (0, 0), (0, 0)), grid)])


inventory_grid = {"type": "GridLayout", "CellSize": [TILE_WIDTH, TILE_HEIGHT], "Spacing": [TILE_SPACING, TILE_SPACING],
                  "Columns": INVENTORY_COLUMNS, "FitHeight": True}
offer_grid = {"type": "GridLayout", "CellSize": [TILE_WIDTH, TILE_HEIGHT],
              "Spacing": [OFFER_STEP[0] - TILE_WIDTH, OFFER_STEP[1] - TILE_HEIGHT], "Columns": OFFER_COLUMNS,
              "Padding": {"Left": -OFFER_MARGIN[0], "Right": -OFFER_MARGIN[0], "Top": -OFFER_MARGIN[1], "Bottom": -OFFER_MARGIN[1]},
              "FitHeight": True}


def offer_box(side, title, hint, fill_pivot):
    # The bar's fill is pinned at its side's outer end, so the two bars grow from opposite ends.
    fill_anchor = (fill_pivot, 0.5)
    return node("Offer", rect((0.5, 0), (0.5, 0), (0.5, 0), (0, OFFER_TOP), (SIDE_WIDTH, OFFER_HEIGHT)), framed("Side Panel"), children=[
        node("Title", rect((0, 0), (1, 0), (0.5, 0), (0, 22), (-80, 48)), styled("Card Heading", title, Align="Center", Wrap=False)),
        node("Capacity", rect((0.5, 0), (0.5, 0), (0.5, 0), (0, 76), (GRID_WIDTH, 24)), framed("Progress Track"), children=[
            node("Fill", rect((0, 0), (1, 1), (fill_pivot, 0.5), ((3 if fill_pivot == 0 else -3), 0), (-6, -6), Scale=[0, 1]),
                 framed("Progress Fill"))]),
        scroll_grid(f"Board/{side} Side/Offer/Viewport", 110, OFFER_HEIGHT - 136, offer_grid),
        node("Info", rect((0.5, 0), (0.5, 0), (0.5, 0), (0, 150), (GRID_WIDTH - 40, 130)),
             styled("Card Text", hint, Align="Center", Vertical="Middle")),
    ])


def tab(name, icon, caption, operation):
    return node(name, rect(size=(160, 60)), fixed(160, 60), framed("Tab"), styled_button("Tab", ".", operation),
                {"type": "HorizontalLayout", "Padding": {"Left": 10, "Right": 12}, "Spacing": 8, "Align": "Center", "CrossAlign": "Center"},
                children=[node(name + "_Icon", rect(size=(32, 32)), fixed(32, 32), picture(icon, PreserveAspect=True)),
                          node("Label", rect(size=(96, 44)), fixed(96, 44), styled("Tab Label", caption, Align="Center", Wrap=False, BestFit=True))])


def inventory(side, prefix):
    return node("Inventory", rect((0.5, 0), (0.5, 0), (0.5, 0), (0, INVENTORY_TOP), (SIDE_WIDTH, INVENTORY_HEIGHT)), framed("Side Panel"), children=[
        node("Tabs", rect((0.5, 0), (0.5, 0), (0.5, 0), (0, 22), (GRID_WIDTH, 60)),
             {"type": "HorizontalLayout", "Spacing": 12, "Align": "Center", "CrossAlign": "Center"}, children=[
                 tab(f"{prefix}_Tab_All", "icons/list", "همه", f"Button_Fill{side}InventoryWithAllResources"),
                 tab(f"{prefix}_Tab_LoveToBuy", "icons/shopping-cart-heart", "مشتاق خرید", f"Button_Fill{side}InventoryWithLoveToBuyResources"),
                 tab(f"{prefix}_Tab_LoveToSell", "icons/tag-heart", "مشتاق فروش", f"Button_Fill{side}InventoryWithLoveToSellResources")]),
        scroll_grid(f"Board/{side} Side/Inventory/Viewport", 96, INVENTORY_HEIGHT - 120, inventory_grid),
    ])


# Low enough to clear the office overlay's gauges at the top of the screen.
def head(flag_sprite, name_text):
    return node("Head", rect((0.5, 0), (0.5, 0), (0.5, 0), (0, 34), (SIDE_WIDTH, 56)),
                {"type": "HorizontalLayout", "Spacing": 18, "Align": "Center", "CrossAlign": "Center"}, children=[
                    node("Flag", rect(size=(72, 54)), fixed(72, 54), picture(flag_sprite, PreserveAspect=True)),
                    node("Name", rect(size=(380, 56)), fixed(380, 56), styled("Window Title", name_text, Wrap=False, BestFit=True))])


def message(name, text):
    """A box shown for a second or two over the form."""
    return node(name, rect((0.5, 0), (0.5, 0), (0.5, 0.5), (0, 450), (920, 150)), framed("Fail Box"),
                {"type": "HorizontalLayout", "Padding": {"Left": 56, "Right": 56}, "Spacing": 28,
                 "CrossAlign": "Center", "Expand": True},
                children=[
                    node("Icon", rect(size=(64, 64)), fixed(64), picture("icons/alert-triangle", Color="Star Gold")),
                    node("Label", rect(size=(0, 96)), {"type": "LayoutElement", "PreferredWidth": 0, "Flexible": 1},
                         styled("Fail Message", text))],
                active=False)


def grade_card(name, caption, anchor):
    return node(name, rect((anchor, 0), (anchor, 0), (anchor, 0), (0, INVENTORY_TOP + 10), (SIDE_WIDTH, 170)), framed("Side Panel"),
                {"type": "VerticalLayout", "Padding": {"Top": 28, "Bottom": 24, "Left": 40, "Right": 40}, "Spacing": 6, "CrossAlign": "Stretch"},
                children=[node("Caption", rect(size=(0, 40)), fixed(height=40), styled("Card Text", caption, Align="Center", Wrap=False)),
                          node("Grade", rect(size=(0, 60)), fixed(height=60), styled("Window Title", "", Align="Center", Wrap=False, BestFit=True))])


def result_button(name, frame, style, operation, caption, label_style):
    return node(name, rect(size=(320, 96)), fixed(320, 96), framed(frame), styled_button(style, ".", operation),
                children=[node("Label", rect((0, 0), (1, 1), size=(-48, -12)), styled(label_style, caption, Align="Center", Wrap=False, BestFit=True))])


FORM = "Board/"
deal_form = node("Deal Form", fill(),
    {"type": "DealFormUI", "DealPage": "/Canvas/Deal Page", "ResourceTemplate": "template.trade_resource",
     "IranInventoryRoot": FORM + "Iran Side/Inventory/Viewport/Content",
     "DealerInventoryRoot": FORM + "Dealer Side/Inventory/Viewport/Content",
     "IranOfferRoot": FORM + "Iran Side/Offer/Viewport/Content",
     "DealerOfferRoot": FORM + "Dealer Side/Offer/Viewport/Content",
     "IranInventoryScroll": FORM + "Iran Side/Inventory/Viewport",
     "DealerInventoryScroll": FORM + "Dealer Side/Inventory/Viewport",
     "IranOfferScroll": FORM + "Iran Side/Offer/Viewport",
     "DealerOfferScroll": FORM + "Dealer Side/Offer/Viewport",
     "OfferItemScale": OFFER_SCALE, "AnimComp": ".",
     "DealerFlag": FORM + "Dealer Side/Head/Flag", "DealerName": FORM + "Dealer Side/Head/Name",
     "SendRequestButton": FORM + "Send", "RightInventory": FORM + "Iran Side/Inventory",
     "LeftInventory": FORM + "Dealer Side/Inventory",
     **{f"{prefix}_Tab_{kind}": f"{FORM}{side} Side/Inventory/Tabs/{prefix}_Tab_{kind}"
        for prefix, side in (("Iran", "Iran"), ("Dealer", "Dealer")) for kind in ("All", "LoveToBuy", "LoveToSell")},
     **{f"{prefix}_Tab_{kind}_Icon": f"{FORM}{side} Side/Inventory/Tabs/{prefix}_Tab_{kind}/{prefix}_Tab_{kind}_Icon"
        for prefix, side in (("Iran", "Iran"), ("Dealer", "Dealer")) for kind in ("All", "LoveToBuy", "LoveToSell")},
     "Iran_Tab_DefaultColor": "White", "Dealer_Tab_DefaultColor": "White",
     "EmptyDealMessageBox": "Empty Box", "ItemExistOnIranOfferMSGBox": "On Iran Offer Box",
     "ItemExistOnDealerOfferMSGBox": "On Dealer Offer Box", "FullCapacityMessage": "Full Box",
     "ResourceChangedMessageBox": "Changed Box",
     "IranOfferInfoTextObject": FORM + "Iran Side/Offer/Info", "DealerOfferInfoTextObject": FORM + "Dealer Side/Offer/Info",
     "CapacityFullObject": FORM + "Iran Side/Offer/Capacity", "CapacityDealerFullObject": FORM + "Dealer Side/Offer/Capacity",
     "CapacityProgress": FORM + "Iran Side/Offer/Capacity/Fill", "CapacityDealerProgress": FORM + "Dealer Side/Offer/Capacity/Fill",
     "ResultButtonsGroup": FORM + "Result Buttons", "AcceptButton": FORM + "Result Buttons/Accept",
     "RejectButton": FORM + "Result Buttons/Reject", "NegotiationButton": FORM + "Result Buttons/Negotiate",
     "SigilBack": FORM + "Sigil", "SigilTextLabel": FORM + "Sigil/Label",
     "SigilSucceedColor": "Vote Green", "SigilFailedColor": "Vote Red",
     "SigilTextSucceed": "پذیرفته شد", "SigilTextFailed": "رد شد",
     "TradeQualityLogGroup": FORM + "Grades", "TradeQualityText_Iran": FORM + "Grades/Iran Grade/Grade",
     "TradeQualityText_Delear": FORM + "Grades/Dealer Grade/Grade",
     "SendRequestEvent": "channel.DealSendRequest", "NegotiationEvent": "channel.DealNegotiation",
     "AcceptEvent": "channel.DealAccept", "RejectEvent": "channel.DealReject"},
    animator(state("Idle", 1.0, loop=True),
             state("A_DealPage_Open", 0.3, [alpha_track("Board", [(0, 0), (0.3, 1)]),
                                             position_track("Board", [(0, (BOARD_X, BOARD_Y + 30)), (0.3, (BOARD_X, BOARD_Y))])], next_state="Idle"),
             state("A_DealPage_Negotiation", 0.3, [alpha_track("Board", [(0, 0.4), (0.3, 1)])], next_state="Idle")),
    children=[
        node("Board", rect((0, 0), (0, 0), (0, 0), (BOARD_X, BOARD_Y), (BOARD_WIDTH, BOARD_HEIGHT)), {"type": "UIGroup"}, children=[
            # Persian reads right to left: the player's side is on the right.
            node("Iran Side", rect((1, 0), (1, 0), (1, 0), (0, 0), (SIDE_WIDTH, BOARD_HEIGHT)), children=[
                head("flags/Iran", "ایران"),
                offer_box("Iran", "آنچه می‌دهیم", "کالایی را از انبار خودمان، پایین همین ستون، لمس کنید تا به پیشنهاد اضافه شود.", 1),
                inventory("Iran", "Iran")]),
            node("Dealer Side", rect((0, 0), (0, 0), (0, 0), (0, 0), (SIDE_WIDTH, BOARD_HEIGHT)), children=[
                head("flags/Turkey", ""),
                offer_box("Dealer", "آنچه می‌خواهیم", "کالایی را که از طرف مقابل می‌خواهید، از انبار او لمس کنید.", 0),
                inventory("Dealer", "Dealer")]),
            node("Send", rect((0.5, 0), (0.5, 0), (0.5, 0), (0, 610), (168, 200)), framed("Primary Button"),
                 styled_button("Primary", ".", "Button_SendOfferToDealer"),
                 {"type": "VerticalLayout", "Padding": {"Top": 26, "Bottom": 22, "Left": 18, "Right": 18}, "Spacing": 6,
                  "Align": "Center", "CrossAlign": "Center"},
                 children=[node("Icon", rect(size=(56, 56)), fixed(56, 56), picture("icons/send", Color="Cream", PreserveAspect=True)),
                           node("Label", rect(size=(128, 90)), fixed(128, 90), styled("Button Label", "ارسال پیشنهاد", Align="Center", Vertical="Middle"))]),
            # The partner's answer, shown in place of the inventories.
            node("Grades", fill(), children=[
                grade_card("Iran Grade", "این معامله برای ما", 1),
                grade_card("Dealer Grade", "این معامله برای طرف مقابل", 0)], active=False),
            node("Result Buttons", rect((0.5, 0), (0.5, 0), (0.5, 0), (0, 700), (1040, 96)),
                 {"type": "HorizontalLayout", "Spacing": 40, "Align": "Center", "CrossAlign": "Center"}, children=[
                     result_button("Accept", "Primary Button", "Primary", "Button_AcceptDeal", "قبول معامله", "Button Label"),
                     result_button("Reject", "Secondary Button", "Secondary", "Button_RejectDeal", "رد معامله", "Secondary Label"),
                     result_button("Negotiate", "Secondary Button", "Secondary", "Button_NegotiationDeal", "مذاکرهٔ دوباره", "Secondary Label")],
                 active=False),
            node("Sigil", rect((0.5, 0), (0.5, 0), (0.5, 0.5), (0, 263), (240, 240)), {"type": "UIImage", "Sprite": "ui/seal_blank", "Color": "White", "RaycastTarget": False},
                 children=[node("Label", rect((0.5, 0.5), (0.5, 0.5), (0.5, 0.5), (0, 0), (150, 70)),
                                styled("Seal Text", "", Align="Center", Vertical="Middle", Wrap=False, BestFit=True))],
                 active=False),
        ]),
        message("Empty Box", "هر دو سوی پیشنهاد باید دست‌کم یک کالا داشته باشند."),
        message("On Iran Offer Box", "این کالا را خودمان پیشنهاد داده‌ایم؛ نمی‌شود همان را از طرف مقابل هم خواست."),
        message("On Dealer Offer Box", "این کالا را از طرف مقابل خواسته‌ایم؛ نمی‌شود همان را خودمان هم داد."),
        message("Full Box", "جای این سوی معامله پر است؛ اول کالایی را از آن بردارید."),
        message("Changed Box", "موجودی انبار از زمان این پیشنهاد تغییر کرده است؛ پیشنهاد را دوباره تنظیم کنید."),
    ], active=False)


def files(screen, template, document):
    return {"deal_form.json": screen("deal_form", deal_form, template("template.trade_resource", trade_resource))}
