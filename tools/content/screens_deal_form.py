"""The offer form of the deal page: both sides' goods, the two offer boxes with their capacity
bars, sending, and the partner's answer. Imported by make_game_screens.py, which writes FILES."""
from scene_nodes import fill, node

deal_form = node("Deal Form", fill(), {"type": "DealFormUI", "DealPage": "/Canvas/Deal Page"}, active=False)


def files(screen, template, document):
    return {"deal_form.json": screen("deal_form", deal_form)}
