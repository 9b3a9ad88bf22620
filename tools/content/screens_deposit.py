"""The national bank's page (its stock, what the player takes, the capacity and the lock) and its
resource tile. Imported by make_game_screens.py, which writes FILES."""
from scene_nodes import OVERLAY, fill, framed, node, picture, rect, styled, styled_button

# A tile of either list; both lists are grids of five columns.
TILE_WIDTH, TILE_HEIGHT = 200, 124
TILE_SPACING = 16
COLUMNS = 5
GRID_WIDTH = COLUMNS * TILE_WIDTH + (COLUMNS - 1) * TILE_SPACING
GRID_HEIGHT = 2 * TILE_HEIGHT + TILE_SPACING


def fixed(width=-1, height=-1):
    """A child of a box that keeps the size it asks for."""
    return {"type": "LayoutElement", "PreferredWidth": width, "PreferredHeight": height, "Flexible": 0}


# The picture with the name under it; a taken tile shows its count on a badge at its top left.
resource_tile = node("Resource", rect(size=(TILE_WIDTH, TILE_HEIGHT)), framed("Bank Tile"),
    styled_button("Page", ".", "Button_ResourceSelect"),
    {"type": "ResourceItemOnTradeTemplate", "Icon": "Icon", "ResourceName": "Name",
     "CountText": "Count/Label", "CountGroup": "Count"},
    children=[
        node("Icon", rect((0.5, 1), (0.5, 1), (0.5, 1), (0, -12), (62, 62)), picture("resources/Oil", PreserveAspect=True)),
        node("Name", rect((0, 0), (1, 0), (0.5, 0), (0, 10), (-24, 38)), styled("Row Name", "", Align="Center", Wrap=False, BestFit=True)),
        node("Count", rect((0, 1), (0, 1), (0, 1), (8, -8), (56, 38)), framed("Count Badge"), children=[
            node("Label", fill(), styled("Row Value", "", Align="Center", Wrap=False, BestFit=True))], active=False),
    ])


def heading(name, title):
    return node(name, rect(size=(GRID_WIDTH, 42)), fixed(GRID_WIDTH, 42), styled("Section Heading", title, Wrap=False))


def grid(name):
    # Centred in the panel's width; the tiles start at its right edge, as Persian reads.
    return node(name, rect(size=(GRID_WIDTH, GRID_HEIGHT)), fixed(GRID_WIDTH, GRID_HEIGHT),
                {"type": "GridLayout", "CellSize": [TILE_WIDTH, TILE_HEIGHT], "Spacing": [TILE_SPACING, TILE_SPACING],
                 "Columns": COLUMNS})


# The hall sits between the office overlay's corners: the back button at the top left (250×160)
# and the inventory and ambassadors' buttons at the bottom corners (240×200).
PANEL_WIDTH, PANEL_HEIGHT = 1320, 1000

deposit_page = node("Deposit Page", fill(),
    {"type": "DepositUI",
     "BankInventoryRoot": "Hall/Bank Items", "IranInventoryRoot": "Hall/Taken Items",
     "ResourceTemplate": "template.bank_resource", "ResourceTemplateWidth": TILE_WIDTH,
     "ResourceTemplateHeight": TILE_HEIGHT,
     "CapacityProgressTop": "Hall/Footer/Capacity/Bar/Fill", "ResultCountText": "Hall/Footer/Capacity/Text",
     "ResultCountFormat": "ارزش برداشت: {0} از {1}",
     "FullCapacityMessage": "Full Box", "Cargo": "Lock", "CargoTimer": "Lock/Card/Timer",
     "CargoTimerFormat": "بانک تا {0} دیگر بسته است",
     "MessageOnOpenDeposit": "وضع تجارت‌مان خوب نیست. بانک مرکزی حاضر است از موجودی‌اش به ما قرض بدهد؛ از دفتر سری به بانک بزنید."},
    children=[
        node("Room", fill(), picture("scenes/office")),
        node("Shade", fill(), framed("Dossier Shade")),
        node("Hall", rect(pos=(0, 0), size=(PANEL_WIDTH, PANEL_HEIGHT)), framed("Side Panel"),
             {"type": "VerticalLayout", "Padding": {"Top": 34, "Bottom": 34, "Left": 60, "Right": 60},
              "Spacing": 10, "CrossAlign": "Center"},
             children=[
                 node("Head", rect(size=(GRID_WIDTH, 60)), fixed(GRID_WIDTH, 60),
                      {"type": "HorizontalLayout", "Spacing": 18, "CrossAlign": "Center"}, children=[
                          node("Icon", rect(size=(56, 56)), fixed(56, 56), picture("icons/building-bank", Color="Gold")),
                          node("Title", rect(size=(600, 60)), fixed(600, 60), styled("Window Title", "بانک مرکزی", Wrap=False))]),
                 node("Hint", rect(size=(GRID_WIDTH, 72)), fixed(GRID_WIDTH, 72), styled("Card Text",
                      "هر کالایی را که لمس کنید، یک واحد از آن برداشته می‌شود. دو سوم ارزش آنچه وام می‌گیرید، "
                      "در پایان مأموریت از ارزش کالاهای شما کم می‌شود.")),
                 heading("Bank Heading", "موجودی بانک"),
                 grid("Bank Items"),
                 heading("Taken Heading", "برداشت شما"),
                 grid("Taken Items"),
                 node("Footer", rect(size=(GRID_WIDTH, 96)), fixed(GRID_WIDTH, 96),
                      {"type": "HorizontalLayout", "Spacing": 30, "CrossAlign": "Center"}, children=[
                          node("Capacity", rect(size=(700, 90)), fixed(700, 90),
                               {"type": "VerticalLayout", "Spacing": 8, "CrossAlign": "Stretch"}, children=[
                                   node("Text", rect(size=(700, 44)), styled("Capacity Text", "", Wrap=False)),
                                   node("Bar", rect(size=(700, 26)), framed("Progress Track"), children=[
                                       # Grows from the right, where a Persian reader starts.
                                       node("Fill", rect((0, 0), (1, 1), (1, 0.5), (-3, 0), (-6, -6), Scale=[0, 1]),
                                            framed("Progress Fill"))])]),
                          node("Accept", rect(size=(300, 84)), fixed(300, 84), framed("Primary Button"),
                               styled_button("Primary", ".", "Button_Accept"),
                               children=[node("Label", rect((0, 0), (1, 1), size=(-40, -10)),
                                              styled("Button Label", "دریافت از بانک", Align="Center", Wrap=False))])]),
             ]),
        # Shown for a second when the next unit would pass the capacity.
        node("Full Box", rect((0.5, 0.5), (0.5, 0.5), (0.5, 0.5), (0, 60), (900, 150)), framed("Fail Box"),
             {"type": "HorizontalLayout", "Padding": {"Left": 56, "Right": 56}, "Spacing": 28,
              "CrossAlign": "Center", "Expand": True},
             children=[
                 node("Icon", rect(size=(64, 64)), fixed(64), picture("icons/alert-triangle", Color="Star Gold")),
                 node("Label", rect(size=(0, 90)), {"type": "LayoutElement", "PreferredWidth": 0, "Flexible": 1},
                      styled("Fail Message", "سقف وامِ این مأموریت پر است؛ کالای ارزان‌تری بردارید یا چیزی پس بدهید."))],
             active=False),
        # While the bank is closed, it covers the hall and takes its taps.
        node("Lock", fill(), framed("Dim"), children=[
            node("Card", rect(size=(860, 300)), framed("Dialog"),
                 {"type": "VerticalLayout", "Padding": {"Top": 36, "Bottom": 36, "Left": 50, "Right": 50},
                  "Spacing": 14, "CrossAlign": "Center"},
                 children=[
                     node("Icon", rect(size=(72, 72)), fixed(72, 72), picture("icons/lock", Color="Gold")),
                     node("Timer", rect(size=(760, 56)), fixed(760, 56), styled("Window Title", "", Align="Center", Wrap=False)),
                     node("Why", rect(size=(760, 80)), fixed(760, 80), styled("Card Text",
                          "برداشت بیش از نیمی از سقف وام، بانک را تا پایان این مهلت می‌بندد.", Align="Center"))])],
             active=False),
    ], active=False)


def files(screen, template, document):
    return {"deposit_page.json": screen("deposit_page", deposit_page, template("template.bank_resource", resource_tile))}
