"""The closing screen of the game: letters and performance, the ranking slides, the charts and try again. Imported by make_game_screens.py, which writes FILES."""
from scene_nodes import fill, node

final_result = node("Final Result", fill(), {"type": "FinalResultUI"}, active=False)


def files(screen, template, document):
    return {"final_result.json": screen("final_result", final_result)}
