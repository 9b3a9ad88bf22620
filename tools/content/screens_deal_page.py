"""The deal page: the partners the player opened in a sidebar, the thinking and cargo forms with
their countdowns and the history drawer. The offer form is its own screen (screens_deal_form.py),
drawn over this page. Imported by make_game_screens.py, which writes FILES."""
from scene_nodes import fill, node

deal_page = node("Deal Page", fill(),
    {"type": "DealPageManager", "Twittes": "trade.tweets", "SelectedCountrySO": "channel.SelectedCountry",
     "ConsultantDealHelperData": "trade.consultant", "_DealFormUI": "/Canvas/Deal Form"},
    active=False)


def files(screen, template, document):
    return {"deal_page.json": screen("deal_page", deal_page)}
