"""The deal page: the partners the player opened in a sidebar, the thinking and cargo forms with
their countdowns and the history drawer. The offer form is its own screen (screens_deal_form.py),
drawn over this page. Imported by make_game_screens.py, which writes FILES."""
from scene_nodes import fill, framed, node, picture, rect, styled, styled_button

# The main area the forms share lies left of the sidebar, between the overlay's corners (back
# button top left 250×160, inventory bottom left 240×200, the history handle top centre).
MAIN_X = -40          # the main area's centre, from the screen's centre (x 270..1570)
SIDEBAR_WIDTH = 310


def fixed(width=-1, height=-1):
    return {"type": "LayoutElement", "PreferredWidth": width, "PreferredHeight": height, "Flexible": 0}


def centred_card(name, size, *components, children, active=False):
    return node(name, rect(pos=(MAIN_X, 0), size=size), framed("Dialog"),
                {"type": "VerticalLayout", "Padding": {"Top": 40, "Bottom": 40, "Left": 60, "Right": 60},
                 "Spacing": 16, "CrossAlign": "Center"}, *components, children=children, active=active)


def line(name, width, height, style, value="", **extra):
    return node(name, rect(size=(width, height)), fixed(width, height), styled(style, value, **extra))


def countdown(name, width):
    """Big seconds with their unit beside them."""
    return node(name, rect(size=(width, 110)), fixed(width, 110),
                {"type": "HorizontalLayout", "Spacing": 18, "Align": "Center", "CrossAlign": "Center"}, children=[
                    node("Seconds", rect(size=(200, 110)), fixed(200, 110),
                         styled("Dossier Title", "", Color="Gold", FontSize=84, Align="Center", Wrap=False)),
                    node("Unit", rect(size=(120, 60)), fixed(120, 60), styled("Card Heading", "ثانیه", Wrap=False))])


# A partner in the sidebar: its flag and name on a row that shows which one is open.
partner_entry = node("Partner", rect(size=(SIDEBAR_WIDTH - 48, 84)), fixed(SIDEBAR_WIDTH - 48, 84),
    {"type": "UIImage", "Sprite": "ui/list_row", "Color": "White"},
    styled_button("Card", ".", "Button_Select"),
    {"type": "CountryItemOnTradeList", "Button": ".", "SelectSprite": "ui/list_row_selected",
     "UnselectSprite": "ui/list_row", "Flag": "Flag", "CountryText": "Name"},
    children=[
        node("Flag", rect((1, 0.5), (1, 0.5), (1, 0.5), (-16, 0), (66, 44)), picture("flags/Iran", PreserveAspect=True)),
        node("Name", rect((0, 0), (1, 1), (1, 0.5), (-96, 0), (-112, -16)), styled("Row Name", "", Wrap=False, BestFit=True)),
    ])

sidebar = node("Sidebar", rect((1, 0), (1, 1), (1, 0.5), (-18, -110), (SIDEBAR_WIDTH, -300)), framed("Side Panel"), children=[
    node("Title", rect((0, 0), (1, 0), (0.5, 0), (0, 26), (-48, 52)), styled("Window Title", "شریکان تجاری", Align="Center", Wrap=False, BestFit=True)),
    node("Viewport", rect((0, 0), (1, 1), (0.5, 0), (0, 96), (-36, -250)), {"type": "UIImage", "Color": "Clear"},
         {"type": "UIMask"}, {"type": "UIScrollView", "Content": "Sidebar/Viewport/Content"},
         children=[node("Content", rect((0, 0), (1, 0), (0.5, 0), (0, 0), (0, 0)),
                        {"type": "VerticalLayout", "Spacing": 10, "CrossAlign": "Center", "FitHeight": True})]),
    node("Empty", rect((0, 0), (1, 0), (0.5, 0), (0, 110), (-60, 200)),
         styled("Card Text", "کشورهایی که برای مذاکره باز می‌کنید، این‌جا می‌مانند تا هر وقت خواستید به سراغشان برگردید.", Align="Center")),
    # A new offer to the partner on show; it glints to be noticed.
    node("New Offer", rect((0.5, 1), (0.5, 1), (0.5, 1), (0, -26), (SIDEBAR_WIDTH - 60, 88)), framed("Primary Button"),
         styled_button("Primary", ".", "OnNewOfferButtonPressed"), children=[
             node("Shine", rect((0, 0), (1, 1), size=(-10, -10)), {"type": "UIImage", "Color": "#FFF6D8", "RaycastTarget": False}),
             node("Label", rect((0, 0), (1, 1), size=(-30, -10)), styled("Button Label", "پیشنهاد تازه", Align="Center", Wrap=False, BestFit=True))],
         active=False),
])

no_country = centred_card("No Country", (900, 330), children=[
    node("Icon", rect(size=(84, 84)), fixed(84, 84), picture("icons/world", Color="Gold", PreserveAspect=True)),
    line("Title", 780, 56, "Window Title", "هنوز کشوری را برنگزیده‌اید", Align="Center", Wrap=False),
    line("Text", 780, 80, "Card Text", "روی نقشهٔ جهان کشوری را برگزینید و «آغاز مذاکره» را بزنید، یا یکی از شریکانی را که پیش‌تر باز کرده‌اید از فهرست کنار صفحه باز کنید.", Align="Center"),
], active=False)

thinking = centred_card("Thinking", (900, 630), children=[
    node("Icon", rect(size=(84, 84)), fixed(84, 84), picture("icons/scale", Color="Gold", PreserveAspect=True)),
    line("Title", 780, 60, "Window Title", "", Align="Center", Wrap=False, BestFit=True),
    line("Hint", 780, 40, "Card Text", "پاسخ طرف مقابل تا چند لحظهٔ دیگر می‌رسد.", Align="Center", Wrap=False),
    countdown("Countdown", 780),
    # In its last seconds the partner's face gives its answer away.
    node("Face", rect(size=(780, 150)), fixed(780, 150),
         {"type": "HorizontalLayout", "Spacing": 24, "Align": "Center", "CrossAlign": "Center"}, children=[
             node("Picture", rect(size=(130, 130)), fixed(130, 130), picture("faces/Face_Medium", PreserveAspect=True)),
             node("Caption", rect(size=(420, 80)), fixed(420, 80), styled("Card Heading", "از چهره‌اش پیداست چه در سر دارد…", Wrap=False, BestFit=True))],
         active=False),
])

cargo = centred_card("Cargo", (900, 520), children=[
    node("Flag", rect(size=(220, 146)), fixed(220, 146), picture("flags/Iran", PreserveAspect=True)),
    node("Head", rect(size=(780, 64)), fixed(780, 64),
         {"type": "HorizontalLayout", "Spacing": 16, "Align": "Center", "CrossAlign": "Center"}, children=[
             node("Icon", rect(size=(56, 56)), fixed(56, 56), picture("icons/ship", Color="Gold", PreserveAspect=True)),
             node("Title", rect(size=(560, 60)), fixed(560, 60), styled("Window Title", "معامله بسته شد؛ محموله در راه است", Wrap=False, BestFit=True))]),
    line("Hint", 780, 44, "Card Text", "تا رسیدن محموله نمی‌شود پیشنهاد تازه‌ای به این کشور داد.", Align="Center", Wrap=False, BestFit=True),
    countdown("Countdown", 780),
])

# One trade of the drawer: what the player gave (right) and received (left), and the seal.
HISTORY_WIDTH = 1240
history_item = node("Item", rect(size=(112, 132)), fixed(112, 132), children=[
    node("Icon", rect((0.5, 0), (0.5, 0), (0.5, 0), (0, 4), (64, 64)), picture("resources/Oil", PreserveAspect=True)),
    node("Name", rect((0, 0), (1, 0), (0.5, 0), (0, 72), (0, 32)), styled("Row Name", "", FontSize=22, Align="Center", Wrap=False, BestFit=True)),
    node("Count", rect((0, 0), (1, 0), (0.5, 0), (0, 102), (0, 28)), styled("Row Value", "", Align="Center", Wrap=False)),
])


def offer_row(name, caption, anchor):
    return node(name, rect((anchor, 0), (anchor, 1), (anchor, 0.5), (0, 0), (520, -20)), children=[
        node("Caption", rect((0, 0), (1, 0), (0.5, 0), (0, 10), (0, 36)), styled("Card Heading", caption, Align="Center", Wrap=False)),
        node("Items", rect((0, 0), (1, 1), (0.5, 1), (0, -6), (0, -54)),
             {"type": "HorizontalLayout", "Spacing": 6, "Align": "Center", "CrossAlign": "Center"})])


history_card = node("Trade", rect(size=(HISTORY_WIDTH, 210)), fixed(HISTORY_WIDTH, 210), framed("Row"),
    {"type": "DealFormCanvas", "IranOffersRoot": "Given/Items", "DealerOffersRoot": "Received/Items",
     "ResourceItemUITemplate": "template.deal_history_item", "Sigil_Accepted": "Accepted", "Sigil_Rejected": "Rejected"},
    children=[
        offer_row("Given", "آنچه دادید", 1),
        offer_row("Received", "آنچه خواستید", 0),
        node("Accepted", rect(size=(150, 150)), picture("ui/seal_pass", PreserveAspect=True), active=False),
        node("Rejected", rect(size=(150, 150)), picture("ui/seal_fail", PreserveAspect=True), active=False),
    ])

# Above the screen until the handle pulls it down.
history = node("History", rect((0, 0), (1, 1), pos=(0, -1000)), children=[
    # Below the overlay's handle, which the pull leaves 200 px down.
    node("Panel", rect((0.5, 0), (0.5, 0), (0.5, 0), (MAIN_X, 290), (HISTORY_WIDTH + 60, 770)), framed("Side Panel"), children=[
        node("Title", rect((0, 0), (1, 0), (0.5, 0), (0, 26), (-80, 56)), styled("Window Title", "معامله‌های این مأموریت با این کشور", Align="Center", Wrap=False, BestFit=True)),
        node("Viewport", rect((0, 0), (1, 1), (0.5, 1), (0, -30), (-30, -130)), {"type": "UIImage", "Color": "Clear"},
             {"type": "UIMask"}, {"type": "UIScrollView", "Content": "History/Panel/Viewport/Content"},
             children=[node("Content", rect((0, 0), (1, 0), (0.5, 0), (0, 0), (0, 0)),
                            {"type": "VerticalLayout", "Spacing": 14, "CrossAlign": "Center", "FitHeight": True})]),
        node("Empty", rect(pos=(0, 20), size=(900, 120)), styled("Notice Text", "هنوز پیشنهادی میان شما و این کشور رد و بدل نشده است. نخستین معامله که بسته یا رد شود، این‌جا می‌آید.", Align="Center"), active=False),
    ])])

deal_page = node("Deal Page", fill(),
    {"type": "DealPageManager", "Twittes": "trade.tweets", "SelectedCountrySO": "channel.SelectedCountry",
     "HistoryButtonChannel": "channel.HistoryButton",
     "ConsultantDealHelperData": "trade.consultant", "_DealFormUI": "/Canvas/Deal Form",
     "NoCountryIsSelectedMsgBox": "No Country",
     "CountriesListBox": "Sidebar/Viewport", "CountriesListContent": "Sidebar/Viewport/Content",
     "CountriesListItemTemplate": "template.deal_partner", "SidebarEmptyNote": "Sidebar/Empty",
     "NewOfferButton": "Sidebar/New Offer", "NewOfferShine": "Sidebar/New Offer/Shine",
     "DealWaitTimeObject": "Thinking", "DealWaitTimer": "Thinking/Countdown/Seconds", "DealTitleLabel": "Thinking/Title",
     "DealTitleString": "C در حال سنجیدن پیشنهاد شماست",
     "DealFaceReactionGroup": "Thinking/Face", "FaceReactionResult": "Thinking/Face/Picture",
     "CargoSendGroup": "Cargo", "CargoDealerFlag": "Cargo/Flag", "CargoSendTimer": "Cargo/Countdown/Seconds",
     "HistoryUITemplate": "template.deal_history_card", "HistoryGroup_Parent": "History",
     "HistoryGroup_ScrollContentHolder": "History/Panel/Viewport/Content", "HistoryGroup_Back": "History Back",
     "HistoryEmptyNote": "History/Panel/Empty"},
    children=[
        node("Room", fill(), picture("scenes/office")),
        node("Shade", fill(), framed("Dossier Shade")),
        sidebar,
        no_country,
        thinking,
        cargo,
        node("History Back", fill(), framed("Dim"), {"type": "UIGroup", "Alpha": 0}, active=False),
        history,
    ], active=False)


def files(screen, template, document):
    return {"deal_page.json": screen("deal_page", deal_page,
                                     template("template.deal_partner", partner_entry),
                                     template("template.deal_history_card", history_card),
                                     template("template.deal_history_item", history_item))}
