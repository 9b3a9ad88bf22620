"""The minister's office and the overlay over the mission's pages: the office room with its
page buttons, and above every page the popularity gauge, the mission clock, the back buttons,
the inventory and ambassadors' windows, the country card, the base-price panel and the
deal-history handle. Written into assets/screens/ by make_game_screens.py."""
import json
import os

from scene_nodes import (OVERLAY, animator, alpha_track, fill, framed, node, picture, rect,
                         scale_track, state, styled, styled_button)
from screens_leaderboard import office_buttons, office_event_window

ROOT = os.path.join(os.path.dirname(__file__), "..", "..", "assets")
PAGES = "/Game Systems/PageManager"
OVERLAY_PATH = "."

def icon(name, sprite, size=64, color="Gold", **extra):
    return node(name, rect(size=(size, size), **extra), picture(sprite, Color=color, PreserveAspect=True))

# --- the office --------------------------------------------------------------------------------

def page_button(name, sprite, caption, target, operation, active=True):
    """A tile of the office's page dock: its picture over its caption."""
    return node(name, rect(size=(196, 132)), framed("Page Button"),
                styled_button("Page", target, operation),
                {"type": "VerticalLayout", "Padding": {"Top": 14, "Bottom": 12, "Left": 10, "Right": 10},
                 "Align": "Center", "CrossAlign": "Center", "Spacing": 6},
                children=[node("Icon", rect(size=(60, 60)), picture(sprite, Color="Gold", PreserveAspect=True)),
                          node("Label", rect(size=(176, 40)), styled("Dock Label", caption, Align="Center", Wrap=False, BestFit=True))],
                active=active)

# The page dock at the foot of the room. Buttons of pages that are not built yet are hidden by
# the page navigation; the dock shrinks to what is left and stays centred.
dock = node("Page Dock", rect((0.5, 1), (0.5, 1), (0.5, 1), (0, -26), (300, 164)), framed("Dock"),
            {"type": "HorizontalLayout", "Padding": {"Top": 16, "Bottom": 16, "Left": 18, "Right": 18},
             "Spacing": 16, "Align": "Center", "CrossAlign": "Center", "FitWidth": True},
            children=[
                page_button("Tasks Button", "icons/briefcase", "وظایف مأموریت", PAGES, "Button_OpenMissionPage"),
                page_button("Map Button", "icons/world", "نقشهٔ جهان", PAGES, "Button_OpenMapPage"),
                page_button("Deal Button", "icons/handshake", "میز مذاکره", PAGES, "Button_OpenDealPage"),
                page_button("Newspaper Button", "icons/news", "روزنامه", PAGES, "Button_OpenNewspaper"),
                page_button("Deposit Button", "icons/building-bank", "بانک مرکزی", PAGES, "Button_Deposit"),
            ])

# The minister's office, the mission's home page: the player stands behind the desk, which is
# drawn again over the figure (the office picture's own desk, cut out at the same place); the
# frame ends at the desk's foot.
def office(figure):
    return node("Office", fill(), children=[
        node("Room", fill(), picture("scenes/office")),
        node("Behind Desk", rect((0, 0), (0, 0), (0, 0), (760, 440), (400, 550)), {"type": "UIMask"},
             children=[figure(rect((0.5, 0), (0.5, 0), (0.5, 0), (0, 0), (378, 684)))]),
        node("Desk", rect((0, 0), (0, 0), (0, 0), (480, 640), (960, 360)), picture("scenes/office_desk")),
        nobleman_guest(),
        dock,
        office_buttons(),
        office_event_window()], active=False)

# What the nobleman says when tapped in the office, one remark at a time; every remark is told
# once before any is told again.
NOBLEMAN_TALKS = [
    "جناب وزیر، دفترتان برازندهٔ شماست؛ فقط به نظرم یک فرش دست‌باف اصیل کم دارد. اجازه بدهید هدیه‌اش با من باشد.",
    "من از سیاست سر درنمی‌آورم قربان؛ همین‌قدر می‌دانم که دوستی خوب، مثل سرمایهٔ خوب، روزبه‌روز بیشتر می‌ارزد.",
    "این روزها همه از صرفه‌جویی می‌گویند. من اما همیشه گفته‌ام آدم بزرگ باید بزرگ خرج کند، مخصوصاً برای دوستانش.",
    "شنیده‌ام مناقصهٔ تازه‌ای در راه است. نه، نه، چیزی نپرسیدم! فقط خواستم عرض کنم شرکت ما همیشه در خدمت است.",
    "روزنامه‌ها هرچه می‌خواهند بنویسند؛ کاغذ همه‌چیز را تحمل می‌کند. مهم این است که من و شما زبان هم را می‌فهمیم.",
]

def nobleman_guest():
    """The nobleman in the guest armchair left of the desk, shown once his offer was accepted."""
    return node("Nobleman", rect((0, 0), (0, 0), (0, 0), (80, 440), (340, 421)),
                picture("scenes/nobleman_seated", PreserveAspect=True, RaycastTarget=True),
                styled_button("Page", "Nobleman", "SaySomething"),
                {"type": "Nobleman", "Talks": [{"TalkText": t, "TalkVoice": f"voice.nobleman.talk.{n}"}
                                              for n, t in enumerate(NOBLEMAN_TALKS, 1)]}, active=False)

# --- the overlay ---------------------------------------------------------------------------------

def resource_row_node(name="Resource Row", source="Oil", price=0, at=""):
    """One resource: picture, name and, at its left end, a price or a count on a small badge.
    `at` is the row's path inside the screen that holds it (empty for the row's own template)."""
    return node(name, rect(size=(300, 84)), framed("Row"),
                 {"type": "ResourceBaseValueItemTemplate", "ResourceType": source, "Price": price,
                  "Icon": at + "Icon", "Label": at + "Name", "PriceLabel": at + "Value", "CountBack": at + "Count Back"},
                 children=[
                     node("Icon", rect((1, 0.5), (1, 0.5), (1, 0.5), (-14, 0), (60, 60)), picture("resources/Oil", PreserveAspect=True)),
                     node("Name", rect((0, 0), (1, 1), (1, 0.5), (-86, 0), (-190, -12)), styled("Row Name", "", Wrap=False, BestFit=True)),
                     node("Count Back", rect((0, 0.5), (0, 0.5), (0, 0.5), (12, 0), (84, 48)), framed("Count Badge"), active=False),
                     node("Value", rect((0, 0.5), (0, 0.5), (0, 0.5), (12, 0), (84, 48)), styled("Row Value", "", Align="Center", Wrap=False, BestFit=True)),
                 ])

def resource_row():
    return {"type": "ObjectTemplate", "id": "template.resource_row", "Object": resource_row_node()}

# A resource on the country card: its picture and name only, four to a row.
CARD_CELL = (196, 52)

def card_resource_row():
    return {"type": "ObjectTemplate", "id": "template.card_resource_row", "Object":
            node("Card Row", rect(size=CARD_CELL), framed("Row"),
                 {"type": "ResourceBaseValueItemTemplate", "ResourceType": "Oil", "Icon": "Icon", "Label": "Name"},
                 children=[
                     node("Icon", rect((1, 0.5), (1, 0.5), (1, 0.5), (-8, 0), (42, 42)), picture("resources/Oil", PreserveAspect=True)),
                     node("Name", rect((0, 0), (1, 1), (1, 0.5), (-58, 0), (-72, -8)),
                          styled("Row Name", "", FontSize=22, Wrap=True, BestFit=True, MinFontSize=15, LineSpacing=0.9)),
                 ])}

def ambassador_message():
    return {"type": "ObjectTemplate", "id": "template.ambassador_message", "Object":
            node("Message", rect(size=(620, 236)), framed("Message Card"),
                 {"type": "AmbassadorItemTemplate", "AmbassedorCountryName": "Who", "AmbassedorCountryFlag": "Flag",
                  "AmbassedorMainText": "Text"},
                 children=[
                     node("Flag", rect((1, 0), (1, 0), (1, 0), (-20, 18), (72, 48)), picture("flags/Iran", PreserveAspect=True)),
                     node("Who", rect((0, 0), (1, 0), (1, 0), (-108, 16), (-128, 52)), styled("Message Title", "سفیر #", Wrap=False, BestFit=True)),
                     node("Text", rect((0, 0), (1, 1), (0.5, 1), (0, -16), (-40, -88)), styled("Message Text", "", BestFit=True)),
                 ])}

def window_animator(open_name, close_name, target):
    return animator(state(open_name, 0.25, [scale_track(target, [(0, 0.92), (0.25, 1)]), alpha_track(target, [(0, 0), (0.2, 1)])]),
                    state(close_name, 0.3, [scale_track(target, [(0, 1), (0.3, 0.92)]), alpha_track(target, [(0, 1), (0.3, 0)])]))

def close_button(operation, target=OVERLAY_PATH):
    return node("Close", rect((0, 0), (0, 0), (0, 0), (22, 22), (72, 72)), framed("Round Button"),
                styled_button("Secondary", target, operation),
                children=[icon("Icon", "icons/close", 36, "Cream")])

def shade(name, target, operation, active=True):
    """A dimmed backdrop that closes what it lies under when tapped."""
    return node(name, fill(), framed("Dim"), children=[
        node("Tap", fill(), styled_button("Tap Area", target, operation), {"type": "UIImage", "Color": "Clear"})], active=active)

def window_title(text):
    return node("Title", rect((0, 0), (1, 0), (0.5, 0), (0, 28), (-220, 64)), styled("Window Title", text, Align="Center", Wrap=False))

def scroll_list(layout, content_path):
    return node("Viewport", rect((0, 0), (1, 1), (0.5, 1), (0, -28), (-56, -176)), {"type": "UIImage", "Color": "Clear"},
                {"type": "UIMask"}, {"type": "UIScrollView", "Content": content_path},
                children=[node("Content", rect((0, 0), (1, 0), (0.5, 0), (0, 0), (0, 0)), layout)])

def back_button(name, sprite, caption, operation, x):
    return node(name, rect((0, 0), (0, 0), (0, 0), (x, 26), (230, 92)), framed("Round Button"),
                styled_button("Secondary", OVERLAY_PATH, operation),
                {"type": "HorizontalLayout", "Padding": {"Left": 18, "Right": 18}, "Spacing": 10,
                 "Align": "Center", "CrossAlign": "Center"},
                children=[icon("Icon", sprite, 40, "Cream"),
                          node("Label", rect(size=(140, 60)), styled("Back Label", caption, Wrap=False, BestFit=True))],
                active=False)

popularity = node("Popularity", rect((1, 0), (1, 0), (1, 0), (-28, 24), (460, 112)), framed("Gauge Plate"), children=[
    icon("Icon", "icons/users", 48, "Gold", AnchorMin=[1, 0], AnchorMax=[1, 0], Pivot=[1, 0], AnchoredPosition=[-22, 14]),
    node("Caption", rect((0, 0), (1, 0), (1, 0), (-84, 12), (-220, 52)), styled("Gauge Caption", "محبوبیت مردمی", Wrap=False, BestFit=True)),
    node("Value", rect((0, 0), (0, 0), (0, 0), (22, 10), (120, 56)), styled("Gauge Value", "۵۰٪", Align="Left", Wrap=False)),
    node("Bar", rect((0, 1), (1, 1), (0.5, 1), (0, -16), (-44, 22)), {"type": "UIImage", "Color": "Gauge Track", "RaycastTarget": False},
         {"type": "UISlider", "Value": 0.5, "Interactable": False, "Fill": "Popularity/Bar/Fill"},
         children=[node("Fill", fill(), {"type": "UIImage", "Color": "White", "RaycastTarget": False})]),
])

clock = node("Clock", rect((1, 0), (1, 0), (1, 0), (-504, 24), (300, 112)), framed("Gauge Plate"), children=[
    icon("Icon", "icons/clock", 48, "Gold", AnchorMin=[1, 0.5], AnchorMax=[1, 0.5], Pivot=[1, 0.5], AnchoredPosition=[-22, 0]),
    node("Caption", rect((0, 0), (1, 0), (1, 0), (-84, 10), (-100, 40)), styled("Gauge Caption", "زمان مأموریت", Wrap=False, BestFit=True)),
    node("Time", rect((0, 1), (1, 1), (1, 1), (-84, -10), (-100, 56)), styled("Clock", "۰۰   ۰۰", Wrap=False, Align="Right")),
])

def corner_button(name, anchor, pos, sprite, caption, operation, extra=(), children=()):
    return node(name, rect(anchor, anchor, anchor, pos, (196, 140)), framed("Page Button"),
                styled_button("Page", OVERLAY_PATH, operation), *extra,
                children=[icon("Icon", sprite, 60, "Gold", AnchorMin=[0.5, 0], AnchorMax=[0.5, 0], Pivot=[0.5, 0], AnchoredPosition=[0, 16]),
                          node("Label", rect((0, 1), (1, 1), (0.5, 1), (0, -14), (-20, 42)), styled("Dock Label", caption, Align="Center", Wrap=False, BestFit=True)),
                          *children],
                active=False)

inventory_button = corner_button("Inventory Button", (0, 1), (28, -40), "icons/truck", "انبار کالا", "Button_OpenInventory")

ambassador_button = corner_button(
    "Ambassador Button", (1, 1), (-28, -40), "icons/message", "پیام سفیران", "Button_OpenAmbassador",
    extra=[animator(state("Idle", 1.0, [scale_track("", [(0, 1), (1, 1)])], loop=True),
                    state("A_AmbassadorBtn_NewMessage", 1.2, [scale_track("", [(0, 1), (0.3, 1.08), (0.6, 1), (1.2, 1)])], loop=True))],
    children=[node("Unread", rect((0, 0), (0, 0), (0.5, 0.5), (18, 18), (52, 52)), framed("Unread Badge"),
                   styled("Unread Count", "۰", Align="Center", Wrap=False), active=False)])

next_turn = node("Next Turn Button", rect((0.5, 0), (0.5, 0), (0.5, 0), (0, 24), (440, 104)), framed("Primary Button"),
                 styled_button("Primary", "Next Turn Button", "Raise"), {"type": "ChannelRaiser", "Channel": "channel.RequestForExitMissionIO"},
                 children=[node("Label", fill(14), styled("Button Label", "پایان مأموریت", Align="Center", Wrap=False))],
                 active=False)

notice = node("Notice", rect((0.5, 0), (0.5, 0), (0.5, 0), (0, 160), (980, 120)), framed("Gauge Plate"),
              children=[icon("Icon", "icons/info-circle", 48, "Gold", AnchorMin=[1, 0.5], AnchorMax=[1, 0.5], Pivot=[1, 0.5], AnchoredPosition=[-28, 0]),
                        node("Text", rect((0, 0), (1, 1), (0.5, 0.5), (-40, 0), (-140, -20)), styled("Notice Text", "", BestFit=True))],
              active=False)

inventory_window = node("Inventory Window", fill(), window_animator("A_Inv_Open", "A_Inv_Close", "Panel"), children=[
    shade("Shade", OVERLAY_PATH, "Button_CloseInventory"),
    node("Panel", rect(size=(1040, 720)), framed("Dialog"), {"type": "UIGroup", "Alpha": 1}, children=[
        window_title("انبار کالای کشور"),
        node("Hint", rect((0, 0), (1, 0), (0.5, 0), (0, 92), (-220, 40)), styled("Window Hint", "کالاهایی که اکنون در اختیار دارید", Align="Center", Wrap=False)),
        scroll_list({"type": "GridLayout", "CellSize": [310, 84], "Spacing": [16, 16], "Columns": 3,
                     "Padding": {"Top": 4, "Bottom": 4, "Left": 8, "Right": 8}, "FitHeight": True},
                    "Inventory Window/Panel/Viewport/Content"),
        close_button("Button_CloseInventory"),
    ])], active=False)

ambassador_window = node("Ambassador Window", fill(), children=[
    shade("Shade", OVERLAY_PATH, "Button_CloseAmbassador"),
    node("Panel", rect((1, 0.5), (1, 0.5), (1, 0.5), (-28, -30), (720, 860)), framed("Dialog"),
         {"type": "AmbassadorsUI", "Template": "template.ambassador_message", "ScrollParent": "Ambassador Window/Panel/Viewport/Content",
          "EmptyHint": "Ambassador Window/Panel/Empty", "USA_StaticText": "فرستادهٔ ویژهٔ آمریکا"},
         children=[
             window_title("پیام سفیران"),
             node("Empty", rect((0, 0.5), (1, 0.5), size=(-120, 120)), styled("Window Hint", "هنوز سفیری پیامی نفرستاده است.", Align="Center")),
             scroll_list({"type": "VerticalLayout", "Spacing": 14, "CrossAlign": "Stretch",
                          "Padding": {"Top": 4, "Bottom": 4, "Left": 6, "Right": 6}, "FitHeight": True},
                         "Ambassador Window/Panel/Viewport/Content"),
             close_button("Button_CloseAmbassador"),
         ])], active=False)

def card_list(name, heading, top, rows):
    # Room for `rows` rows of four under the heading.
    height = 48 + rows * (CARD_CELL[1] + 8)
    return node(name, rect((0, 0), (1, 0), (0.5, 0), (0, top), (-60, height)), children=[
        node("Heading", rect((0, 0), (1, 0), (0.5, 0), (0, 0), (0, 40)), styled("Card Heading", heading, Wrap=False)),
        node("Rows", rect((0, 0), (1, 1), (0.5, 1), (0, 0), (0, -48)),
             {"type": "GridLayout", "CellSize": list(CARD_CELL), "Spacing": [10, 8], "Columns": 4})])

country_card = node("Country Info", fill(), window_animator("A_Map_CountryInfo_Open", "A_Map_CountryInfo_Close", "Card"), children=[
    shade("Dark Back", OVERLAY_PATH, "Button_CloseCountryCard"),
    node("Card", rect((1, 0.5), (1, 0.5), (1, 0.5), (-60, 0), (900, 960)), framed("Dialog"), {"type": "UIGroup", "Alpha": 1}, children=[
        node("Flag", rect((1, 0), (1, 0), (1, 0), (-44, 40), (150, 100)), picture("flags/Iran", PreserveAspect=True)),
        node("Name", rect((0, 0), (1, 0), (1, 0), (-214, 50), (-260, 80)), styled("Page Title", "", Wrap=False, BestFit=True)),
        card_list("Possible", "کالاهای این کشور", 170, 4),
        card_list("Love To Buy", "مشتاق خرید", 455, 2),
        card_list("Love To Sell", "مشتاق فروش", 625, 2),
        node("Start Deal", rect((0.5, 1), (0.5, 1), (0.5, 1), (0, -34), (380, 96)), framed("Primary Button"),
             styled_button("Primary", OVERLAY_PATH, "Button_OpenCountryFromMap"),
             children=[node("Label", fill(12), styled("Button Label", "آغاز مذاکره", Align="Center", Wrap=False))]),
    ])], active=False)

# The base prices: a panel that slides in from the left edge of the map and the deal page; its
# tab stays in view while it is collapsed. The rows' prices are the player's own base prices.
def base_price_rows():
    with open(os.path.join(ROOT, "trade", "base_values.json"), encoding="utf-8") as f:
        table = json.load(f)["assets"][0]["List"]
    iran = next(entry for entry in table if entry["_Country"] == "Iran")
    rows = []
    for resource in iran["Resources"]:
        if resource["Source"] in ("Popularity",):
            continue
        rows.append(resource_row_node(resource["Source"], resource["Source"], int(round(resource["SellValue"])),
                                      f"Base Price/Root/Viewport/Content/{resource['Source']}/"))
    return rows

BASE_X, EXPANDED_X = -440.0, 0.0
base_price = node("Base Price", fill(), children=[
    shade("Dark Back", PAGES, "Button_ToggleShowBasePrice", active=False),
    node("Root", rect((0, 0.5), (0, 0.5), (0, 0.5), (BASE_X, 0), (460, 880)), framed("Side Panel"), children=[
        node("Title", rect((0, 0), (1, 0), (0.5, 0), (0, 24), (-60, 56)), styled("Window Title", "قیمت پایهٔ کالاها", Align="Center", Wrap=False)),
        node("Viewport", rect((0, 0), (1, 1), (0.5, 1), (0, -24), (-40, -110)), {"type": "UIImage", "Color": "Clear"},
             {"type": "UIMask"}, {"type": "UIScrollView", "Content": "Base Price/Root/Viewport/Content"},
             children=[node("Content", rect((0, 0), (1, 0), (0.5, 0), (0, 0), (0, 0)),
                            {"type": "VerticalLayout", "Spacing": 10, "CrossAlign": "Stretch", "FitHeight": True},
                            children=base_price_rows())]),
        node("Tab", rect((1, 0.5), (1, 0.5), (0, 0.5), (-6, 0), (86, 180)), framed("Side Tab"),
             styled_button("Secondary", PAGES, "Button_ToggleShowBasePrice"),
             children=[node("Arrow", rect(size=(48, 48)), picture("icons/chevron-right", Color="Cream", PreserveAspect=True))]),
        node("Info", rect((1, 0), (1, 0), (0, 0), (24, 40), (520, 300)), framed("Dialog"), children=[
            node("Text", fill(34), styled("Card Text", "این‌ها قیمت پایهٔ هر کالا در بازار داخلی‌اند. پیشنهادی که کمتر از این بها بدهد، به زیان کشور است؛ هر کشور بر پایهٔ نیاز خودش گران‌تر یا ارزان‌تر می‌خرد و می‌فروشد."))],
             active=False),
    ])], active=False)

# Pulled down over the deal page to show the trade history; the deal page wires its drag.
history_handle = node("History Handle", rect((0.5, 0), (0.5, 0), (0.5, 0), (0, 0), (260, 70)), framed("Side Tab"),
                      {"type": "UIDragHandle", "OnPressed": [{"target": ".", "operation": "Button_DealHistoryPressed"}],
                       "OnDragged": [{"target": ".", "operation": "Button_DragDealHistory"}],
                       "OnReleased": [{"target": ".", "operation": "Button_EndDragDealHistory"}]},
                      children=[icon("Icon", "icons/chevron-down", 40, "Cream")], active=False)

diagnostics = node("Diagnostics", rect((0, 0), (0, 0), (0, 0), (30, 140), (360, 180)), styled("Window Hint", "", Align="Left"), active=False)

office_overlay = node("Office Overlay", fill(),
    {"type": "CanvasUI",
     "BackButton": "Back Button", "BackToTask": "Back To Task", "BackToOffice": "Back To Office",
     "OnOpenOfficePageEvent": "channel.BackToMainOffice", "OnOpenMissionPageEvent": "channel.MissionPageOpen",
     "OnOpenMapPageEvent": "channel.MapPageOpen", "OnOpenDealPageEvent": "channel.DealPageOpen",
     "NewspaperLoadEvent": "channel.NewspaperOpen", "DepositLoadEvent": "channel.DepositOpen",
     "CountryInfoOpenEvent": "channel.CountryInfoOpen", "CountryInfoCloseEvent": "channel.CountryInfoClose",
     "NextMissionLoadEvent": "channel.MissionIOEnd", "TimerUpdateEvent": "channel.TimerUpdate",
     "BackButtonPressedEvent": "channel.BackButton", "BackToTaskButtonPressedEvent": "channel.BackToTaskButton",
     "BackToDealButtonPressedEvent": "channel.BackToDealButton", "BackToOfficeButtonPressedEvent": "channel.BackToOfficeButton",
     "DealPageOpenEvent": "channel.DealPageOpen",
     "InventoryWindowOpenEvent": "channel.InventoryWindowOpen", "InventoryWindowCloseEvent": "channel.InventoryWindowClose",
     "OpenAmbassadorWindowEvent": "channel.OpenAmbassadorWindow", "CloseAmbassadorWindowEvent": "channel.CloseAmbassadorWindow",
     "HistoryButtonChannel": "channel.HistoryButton", "SelectedCountrySO": "channel.SelectedCountry",
     "CountryInfoWindow": "Country Info", "CountryInfoBigFlag": "Country Info/Card/Flag",
     "CountryInfoCountryName": "Country Info/Card/Name", "StartDealButton": "Country Info/Card/Start Deal",
     "CountryInfoDarkBack": "Country Info/Dark Back", "CountryInfoAnimComp": "Country Info",
     "CountryInfoResourceTemplate": "template.card_resource_row", "InventoryResourceTemplate": "template.resource_row",
     "CountryInfoPossibleResourcesParent": "Country Info/Card/Possible/Rows",
     "CountryInfoLoveToBuyResourcesParent": "Country Info/Card/Love To Buy/Rows",
     "CountryInfoLoveToSellResourcesParent": "Country Info/Card/Love To Sell/Rows",
     "PopularityGroup": "Popularity", "PopularityLabel": "Popularity/Value", "PopularityBar": "Popularity/Bar",
     "PopularityBar_FillImage": "Popularity/Bar/Fill", "TimerGroup": "Clock", "TimerLabel": "Clock/Time",
     "InventoryWindow": "Inventory Window", "InventoryButton": "Inventory Button",
     "InventoryResourcesParent": "Inventory Window/Panel/Viewport/Content",
     "AmbassadorWindow": "Ambassador Window", "AmbassadorButton": "Ambassador Button",
     "AmbassadorNotifText": "Ambassador Button/Unread", "Debug": "Diagnostics", "HistoryButton": "History Handle",
     "NoticeBox": "Notice", "NoticeText": "Notice/Text"},
    children=[
        popularity,
        clock,
        inventory_button,
        ambassador_button,
        next_turn,
        back_button("Back Button", "icons/chevron-right", "بازگشت", "Button_BackButtonPressed", 28),
        back_button("Back To Task", "icons/briefcase", "وظایف", "Button_BackToTaskPressed", 274),
        back_button("Back To Office", "icons/home", "دفتر", "Button_BackToOfficePressed", 274),
        history_handle,
        diagnostics,
        notice,
        base_price,
        inventory_window,
        ambassador_window,
        country_card,
    ])
for part in office_overlay["children"]:
    if part["name"] in ("Popularity", "Clock"):
        part["active"] = False

# The page navigation's scene wiring, for the game scene's PageManager object.
def page_manager():
    return {"type": "PageManager",
            "ResourceVisual": "trade.resource_visuals",
            "MissionIOStartEvent": "channel.MissionIOStart", "MissionIOEndEvent": "channel.MissionIOEnd",
            "BackToMainOfficeEvent": "channel.BackToMainOffice", "MissionPageOpenEvent": "channel.MissionPageOpen",
            "MapPageOpenEvent": "channel.MapPageOpen", "DealPageOpenEvent": "channel.DealPageOpen",
            "NewspaperOpenEvent": "channel.NewspaperOpen", "DepositOpenEvent": "channel.DepositOpen",
            "BackButtonEvent": "channel.BackButton", "BackToTaskButtonEvent": "channel.BackToTaskButton",
            "BackToOfficeButtonEvent": "channel.BackToOfficeButton", "MainTaskCompletedEvent": "channel.AllMainTaskCompleted",
            "TimerUpdateEvent": "channel.TimerUpdate", "BasePriceShowEvent": "channel.BasePriceShow",
            "BasePriceCloseEvent": "channel.BasePriceClose", "AcceptDealEvent": "channel.AcceptDeal",
            "RejectDealEvent": "channel.RejectDeal",
            "MainOfficeGroup": "Canvas/Office", "_MissionPageManager": "Canvas/Mission Page",
            "_DepositPageManager": "Canvas/Deposit Page", "_DealPageManager": "Canvas/Deal Page",
            "_MapPageManager": "Canvas/Map Page",
            "NextTurButton": "Canvas/Office Overlay/Next Turn Button",
            "DepositButton": "Canvas/Office/Page Dock/Deposit Button",
            "DepositButtonIcon": "Canvas/Office/Page Dock/Deposit Button/Icon",
            "MissionPageButton": "Canvas/Office/Page Dock/Tasks Button",
            "MapPageButton": "Canvas/Office/Page Dock/Map Button",
            "DealPageButton": "Canvas/Office/Page Dock/Deal Button",
            "NewspaperButton": "Canvas/Office/Page Dock/Newspaper Button",
            "BasePriceCanvas": "Canvas/Office Overlay/Base Price",
            "BasePriceUIRoot": "Canvas/Office Overlay/Base Price/Root",
            "BasePriceInfoWindow": "Canvas/Office Overlay/Base Price/Root/Info",
            "ExpandButton": "Canvas/Office Overlay/Base Price/Root/Tab/Arrow",
            "BasePriceUIDarkBack": "Canvas/Office Overlay/Base Price/Dark Back",
            "ExpandSprite": "icons/chevron-right", "ContractSprite": "icons/chevron-left",
            "BasePriceCanvasBaseX": BASE_X, "BasePriceCanvasExpandedX": EXPANDED_X,
            "AllBaseResourceValueUIItemsParent": "Canvas/Office Overlay/Base Price/Root/Viewport/Content",
            "DisabledDepositMessage": "بانک مرکزی فقط وقتی وام می‌دهد که انبار کشور واقعاً خالی شده باشد؛ فعلاً با همین کالاها معامله کنید."}
