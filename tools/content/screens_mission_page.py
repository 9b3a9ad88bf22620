"""The mission page (the running mission's tasks as a dossier on the minister's desk), its task
row and the effect row of the question scenes' results. Imported by make_game_screens.py, which
writes FILES."""
from scene_nodes import OVERLAY, fill, framed, node, picture, rect, styled, styled_button

# Row sizes: four main and three side tasks fit the dossier with its head.
ROW_HEIGHT = 82
ROW_SPACING = 8


def fixed(width=-1, height=-1):
    """A child of a box that keeps the size it asks for."""
    return {"type": "LayoutElement", "PreferredWidth": width, "PreferredHeight": height, "Flexible": 0}


# --- one task ---------------------------------------------------------------------------------

# Right to left: the check box, the resource with its count, the title (taking the rest of the
# row), the progress bar over its numbers, the hand-in button.
task_row = node("Task", rect((0, 0), (0, 0), (0, 0), size=(0, ROW_HEIGHT)), framed("Task Row"),
    {"type": "HorizontalLayout", "Padding": {"Left": 22, "Right": 26, "Top": 8, "Bottom": 8}, "Spacing": 22,
     "CrossAlign": "Center", "Expand": True},
    {"type": "TaskUITemplate",
     "TaskDescription": "Title", "TaskResourceIcon": "Icon", "TaskCount": "Icon/Count/Label",
     "TaskCountGroup": "Icon/Count", "CheckRequestButton": "Hand In", "CheckBoxDone": "Check/Done",
     "DoneLine": "Title/Strike", "DoneVFX": "Check/Sparkle", "ProgressBar": "Progress/Bar/Fill",
     "ProgressText": "Progress/Text", "Of_Persian": "از"},
    children=[
        node("Check", rect(size=(48, 48)), fixed(48), picture("ui/checkbox"), children=[
            node("Done", fill(), picture("ui/checkbox_on"), active=False),
            node("Sparkle", rect(size=(8, 8)),
                 {"type": "UIParticleBurst", "Sprite": "ui/particle_star", "Colors": ["Star Gold", "Teal", "White"],
                  "Speed": 260, "Gravity": 300, "Size": 18, "Lifetime": 0.9}, active=False)]),
        node("Icon", rect(size=(66, 66)), fixed(66), picture("resources/Oil", PreserveAspect=True), children=[
            # The count of a quantity task, a label across the foot of the picture.
            node("Count", rect((0.5, 1), (0.5, 1), (0.5, 1), (0, 2), (58, 30)), framed("Task Count Badge"), children=[
                node("Label", fill(), styled("Task Count", Align="Center", Wrap=False))])]),
        # Wraps inside its box, kept clear of the row's frame by the padding; shrinks rather
        # than overflow. A done task is struck through.
        node("Title", rect(size=(0, ROW_HEIGHT - 16)), {"type": "LayoutElement", "PreferredWidth": 0, "Flexible": 1},
             styled("Task Title", Vertical="Middle"), children=[
                 node("Strike", rect((0, 0.5), (1, 0.5), (0.5, 0.5), (0, 0), (0, 4)), framed("Strike"), active=False)]),
        node("Progress", rect(size=(250, 62)), fixed(250),
             {"type": "VerticalLayout", "Spacing": 6, "CrossAlign": "Stretch", "Align": "Center"}, children=[
                 node("Bar", rect(size=(250, 20)), framed("Progress Track"), children=[
                     # Grows from the right, where a Persian reader starts.
                     node("Fill", rect((0, 0), (1, 1), (1, 0.5), (-3, 0), (-6, -6), Scale=[0, 1]), framed("Progress Fill"))]),
                 node("Text", rect(size=(250, 34)), styled("Task Progress", Align="Center", Wrap=False))]),
        node("Hand In", rect(size=(170, 62)), fixed(170), framed("Primary Button"),
             styled_button("Hand In", ".", "Button_RequestForTaskAccomplishment"),
             children=[node("Label", rect((0, 0), (1, 1), size=(-36, -8)), styled("Hand In Label", "تحویل", Align="Center", Wrap=False))]),
    ])


# --- the page -----------------------------------------------------------------------------------

def section_heading(name, title):
    return node(name, rect(size=(0, 46)), fixed(height=46), styled("Section Heading", title, Wrap=False))


def task_list(name):
    return node(name, rect((0, 0), (0, 0), (0, 0), size=(0, 0)),
                {"type": "VerticalLayout", "Spacing": ROW_SPACING, "CrossAlign": "Stretch", "FitHeight": True})


# The dossier lies between the office overlay's corners: the back button at the top left, the
# inventory and ambassadors' buttons at the bottom left and right.
mission_page = node("Mission Page", fill(),
    {"type": "MissionPageManager",
     "MainMissionStartPoint": "Dossier/Main Tasks", "SideMissionStartPoint": "Dossier/Side Tasks",
     "TaskTemplate": "template.task_row", "TaskTemplateHeight": ROW_HEIGHT + ROW_SPACING,
     "MissionAccomplishFailedMessageBox": "Fail Box", "MissionDescription": "Dossier/Head/Summary"},
    children=[
        node("Room", fill(), picture("scenes/office")),
        node("Shade", fill(), framed("Dossier Shade")),
        node("Dossier", rect(pos=(30, 14), size=(1380, 1010)), framed("Dossier"),
             {"type": "VerticalLayout", "Padding": {"Top": 40, "Bottom": 30, "Left": 60, "Right": 60},
              "Spacing": 8, "CrossAlign": "Stretch"},
             children=[
                 # The clip holding the papers, over the dossier's top edge.
                 node("Clip", rect((0.5, 0), (0.5, 0), (0.5, 0.5), (0, 0), (300, 64)), OVERLAY,
                      {"type": "UIPolygon", "Points": [[0.1, 0], [0.9, 0], [1, 0.7], [0.94, 1], [0.06, 1], [0, 0.7]],
                       "FillColor": "Clip Steel", "OutlineColor": "Clip Edge", "OutlineWidth": 3, "OutlineJoin": "Round"},
                      children=[node("Hole", rect((0.5, 0), (0.5, 0), (0.5, 0), (0, 12), (90, 18)),
                                     {"type": "UIPolygon", "Points": [[0.1, 0], [0.9, 0], [1, 0.5], [0.9, 1], [0.1, 1], [0, 0.5]],
                                      "FillColor": "Clip Edge"})]),
                 node("Head", rect(size=(0, 122)), fixed(height=122),
                      {"type": "VerticalLayout", "Spacing": 4, "CrossAlign": "Stretch"}, children=[
                          node("Title", rect(size=(0, 54)), styled("Dossier Title", "پروندهٔ مأموریت", Wrap=False)),
                          node("Summary", rect(size=(0, 64)), styled("Dossier Summary"))]),
                 node("Divider", rect(size=(0, 20)), fixed(height=20), picture("ui/divider")),
                 section_heading("Main Heading", "وظایف اصلی"),
                 task_list("Main Tasks"),
                 section_heading("Side Heading", "وظایف جانبی"),
                 task_list("Side Tasks"),
                 node("Hint", rect(size=(0, 40)), fixed(height=40), styled("Dossier Hint",
                      "وقتی شرط وظیفه‌ای فراهم شد، «تحویل» را بزنید. وظایف جانبی اختیاری‌اند، اما امتیاز و زمان اضافه می‌آورند.",
                      Wrap=False)),
             ]),
        # Shown for a second, low on the dossier, when the mission cannot yet complete a task.
        node("Fail Box", rect((0.5, 1), (0.5, 1), (0.5, 1), (30, -70), (980, 150)), framed("Fail Box"),
             {"type": "HorizontalLayout", "Padding": {"Left": 60, "Right": 60}, "Spacing": 28,
              "CrossAlign": "Center", "Expand": True},
             children=[
                 node("Icon", rect(size=(64, 64)), fixed(64), picture("icons/alert-triangle", Color="Star Gold")),
                 node("Label", rect(size=(0, 90)), {"type": "LayoutElement", "PreferredWidth": 0, "Flexible": 1},
                      styled("Fail Message", "هنوز شرط این وظیفه فراهم نشده است"))],
             active=False),
    ], active=False)


# --- the effect row of the question scenes' results ---------------------------------------------

# A card: the flag or picture, the name, a vertical bar whose coloured top shows the level (the
# change just made beside it) and the level in percent.
effector_item = node("Effector Item", rect(size=(200, 430)), framed("Effector Card"),
    {"type": "VerticalLayout", "Padding": {"Top": 22, "Bottom": 16, "Left": 12, "Right": 12}, "Spacing": 10,
     "CrossAlign": "Center"},
    {"type": "EffectorItem", "ItemIcon": "Icon", "ItemName": "Name", "ItemPercent": "Percent",
     "ItemChange": "Bar/Change", "Progressbar_Top": "Bar/Top",
     "ItemChange_PositiveColor": "Vote Green", "ItemChange_NegativeColor": "Vote Red",
     "ProgressColor_VeryGood": "Vote Green", "ProgressColor_VeryBad": "Vote Red"},
    children=[
        node("Icon", rect(size=(96, 64)), picture("flags/Iran", PreserveAspect=True)),
        node("Name", rect(size=(176, 40)), styled("Effector Name", Align="Center", Wrap=False)),
        node("Bar", rect(size=(44, 206)), framed("Effector Track"), children=[
            # Grows up from the bottom of the frame.
            node("Top", rect((0, 0), (1, 1), (0.5, 1), (0, -5), (-10, -10), Scale=[1, 0.01]), framed("Effector Fill")),
            # Moved to the height of the bar's top, left of the bar.
            node("Change", rect((0, 1), (0, 1), (1, 0.5), (-6, 0), (76, 34)), styled("Effector Change", Align="Right", Wrap=False))]),
        node("Percent", rect(size=(176, 50)), styled("Effector Percent", Align="Center", Wrap=False)),
    ])


# The files of this module: its screen with the row it makes copies of, and the effect row,
# a template of its own for the question scenes to instance or copy.
def files(screen, template, document):
    return {
        "mission_page.json": screen("mission_page", mission_page, template("template.task_row", task_row)),
        "effector_item.json": document(template("template.effector_item", effector_item)),
    }
