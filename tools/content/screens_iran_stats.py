"""The national statistics board: seven indicators, the explanation and the confirm button. Imported by make_game_screens.py, which writes FILES."""
from scene_nodes import fill, node

iran_stats = node("Iran Stats", fill(), {"type": "IranStatsUI"}, active=False)


def files(screen, template, document):
    return {"iran_stats.json": screen("iran_stats", iran_stats)}
