"""The page that closes a turn's mission: its verdict in four steps, the graded trades and the trade window. Imported by make_game_screens.py, which writes FILES."""
from scene_nodes import fill, node

turn_result = node("Turn Result", fill(), {"type": "TurnResultPageUI"}, active=False)


def files(screen, template, document):
    return {"turn_result.json": screen("turn_result", turn_result)}
