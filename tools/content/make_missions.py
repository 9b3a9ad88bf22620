#!/usr/bin/env python3
"""Writes the trading missions of the content pack.

  assets/missions/mission_01.json  the first mission: friendly neighbours, plain tasks
  assets/missions/mission_02.json  the second mission: pickier partners, pirates, a value to hold

Each file holds the mission, its countries (the player's Iran first, with the starting
inventory, then the partners) and its ambassadors' messages. Edit the tables below, run
`python3 tools/content/make_missions.py`, then `tolvaris --check-content assets`.

Prices are not typed here: every entry takes SellValue, BuyValue and PreviewIcon from its
country's record in assets/trade/base_values.json (the last matching entry wins, as in the
game's own refresh), except entries listed in OVERRIDES, which keep their prices and take only
the picture. The game uses an entry's prices as they are, even when 0, so nothing is left
unpriced. Run make_trade_tables.py first when the base table changes.

Before writing, the script plays each mission the way the game settles trades and fails loudly
when a main task cannot be done: a partner accepts an offer when what it receives, at its
BuyValue, is worth at least what it gives, at its SellValue; its own counts never go down, only
the player's inventory changes. It also replays the sample game written with each mission
("walkthrough"), which must finish every main task and reach MissionBestAV.
"""
import json
import os
import re
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
OUT_DIR = os.path.join(ROOT, "assets", "missions")
BASE_FILE = os.path.join(ROOT, "assets", "trade", "base_values.json")
VISUALS_FILE = os.path.join(ROOT, "assets", "trade", "visuals.json")
SCRIPT = "tools/content/make_missions.py"
BASE_ID = "trade.default_values"

# Resources traded in missions: the rest of the enumeration (software houses and console
# makers) belongs to other content.
TRADE_GOODS = {
    "Oil", "Rial", "Dollar", "MedicalGood", "Meet", "Seed", "Wheat", "Food", "Fruit", "Cellphone",
    "ElectricalGoods", "Car", "Coffee", "Chocolate", "Cloth", "Toy", "CNG", "Plastic", "Saffron",
    "Caviar", "Dung", "Pistachio", "Rug", "Chipset", "Popularity", "AgriculturalMachinery", "Won",
    "Contract",
}

TECH = ["Cellphone", "ElectricalGoods", "Chipset"]


def import_task(title, resource, count, extra_av, extra_time):
    return {"TaskTitle": title, "TaskResource": resource, "_TaskType": "TT_ResourceCount",
            "IsImportTask": True, "ResourceCount": count, "AV_Calc_Resources": [],
            "NeededAV": 0, "ExtraAV": extra_av, "ExtraTime": extra_time}


def export_task(title, resource, count, extra_av, extra_time):
    return {"TaskTitle": title, "TaskResource": resource, "_TaskType": "TT_ResourceCount",
            "IsImportTask": False, "ResourceCount": count, "AV_Calc_Resources": [],
            "NeededAV": 0, "ExtraAV": extra_av, "ExtraTime": extra_time}


def value_task(title, resources, needed, extra_av, extra_time):
    # TaskResource is not read for a value task; the first valued resource names it.
    return {"TaskTitle": title, "TaskResource": resources[0], "_TaskType": "TT_AV",
            "IsImportTask": True, "ResourceCount": 0, "AV_Calc_Resources": list(resources),
            "NeededAV": needed, "ExtraAV": extra_av, "ExtraTime": extra_time}


# Authored prices, (mission, country, resource) -> (SellValue, BuyValue). Both are a partner
# paying over its base price for something it loves; the sell side is raised too, so the
# player cannot buy the good back from it cheaply.
OVERRIDES = {
    (1, "Armenia", "CNG"): (88.0, 97.5),
    (2, "UnitedArabEmirates", "Saffron"): (185.0, 216.0),
}

MISSIONS = [
    {
        "number": 1,
        # The vote the parliament holds when popularity falls during this mission.
        "impeachment": "story.congress.impeachment.01",
        "description": "نخستین مأموریت: سفرهٔ مردم و مزرعه‌های کشور را با کمک همسایه‌های خوش‌رو پر کنید "
                       "و گاز اضافه را پیش از آنکه در انبار خاک بخورد، به فروش برسانید.",
        # Iran: what the player starts with.
        "player": [("Oil", 60), ("CNG", 50), ("Saffron", 20), ("Pistachio", 40), ("Fruit", 80),
                   ("Rug", 6), ("Rial", 1500)],
        "partners": [
            # The friendly neighbour: food and textiles, short of energy.
            {"country": "Turkey", "cargo": 50,
             "holds": [("Food", 200), ("Cloth", 120), ("Wheat", 150), ("Fruit", 150), ("Chocolate", 80),
                       ("Toy", 60), ("Pistachio", 50), ("ElectricalGoods", 20), ("Car", 6)],
             "hates": ["Rial"],
             "love_buy": ["Oil", "CNG", "Caviar"],
             "love_sell": ["Food", "Cloth", "Chocolate"]},
            # The workshop of the world: technology and machines, hungry for energy and luxuries.
            {"country": "Chine", "cargo": 70,
             "holds": [("Cellphone", 30), ("ElectricalGoods", 40), ("Chipset", 10),
                       ("AgriculturalMachinery", 8), ("Toy", 100), ("Plastic", 200), ("Cloth", 100),
                       ("Seed", 150)],
             "hates": ["Fruit", "Dung"],
             "love_buy": ["Oil", "Saffron", "Pistachio", "Rug"],
             "love_sell": ["Cellphone", "ElectricalGoods", "AgriculturalMachinery"]},
            # The small neighbour whose factories wait for gas: it pays a premium for CNG.
            {"country": "Armenia", "cargo": 45,
             "holds": [("Food", 80), ("Cloth", 60), ("Fruit", 120), ("Chocolate", 30), ("Toy", 20),
                       ("Dung", 300), ("CNG", 10)],
             "hates": ["Fruit"],
             "love_buy": ["CNG", "Oil", "Wheat"],
             "love_sell": ["Food", "Cloth"]},
            # Has oil of its own; pays for food and electrical goods in dollars.
            {"country": "Iraq", "cargo": 55,
             "holds": [("Oil", 300), ("Dollar", 60), ("Meet", 40), ("Fruit", 80), ("Cloth", 40),
                       ("Coffee", 20), ("Dung", 150), ("Rial", 5000)],
             "hates": ["Oil"],
             "love_buy": ["Food", "ElectricalGoods", "Car", "Wheat"],
             "love_sell": ["Oil", "Dollar", "Meet"]},
        ],
        "main": [
            import_task("۴۰ واحد مواد غذایی برای سفرهٔ مردم وارد کنید", "Food", 40, 150, 20),
            import_task("۴ دستگاه ماشین‌آلات کشاورزی برای مزرعه‌ها وارد کنید", "AgriculturalMachinery", 4,
                        200, 30),
            export_task("۲۰ واحد گاز طبیعی فشرده صادر کنید", "CNG", 20, 150, 20),
        ],
        "side": [
            value_task("ارزش کالاهای فناوری (تلفن همراه، لوازم برقی و تراشه) را به ۱٬۵۰۰ برسانید",
                       TECH, 1500, 300, 30),
            export_task("۱۵ واحد پسته صادر کنید", "Pistachio", 15, 200, 20),
        ],
        "bank": [("Rial", 3000), ("Dollar", 20), ("Wheat", 60), ("Oil", 20)],
        "ambassadors": [
            ("Turkey", 20, "سلام همسایهٔ عزیز! انبارهای ما پر از مواد غذایی و پوشاک است و زمستان هم در راه. "
                           "کمی نفت یا گاز بفرستید، حسابش را خوب نگه می‌داریم. فقط ریال نه؛ "
                           "حسابدارهای ما هنوز از دفعهٔ قبل سرگیجه دارند."),
            ("Chine", 75, "ماشین‌آلات کشاورزی و تلفن همراه در انبار داریم و برای نفت، زعفران و پستهٔ شما "
                          "نرخ دوستانه قائلیم. لطفاً میوه نفرستید؛ قرنطینهٔ گیاهی ما با کسی شوخی ندارد."),
            ("Armenia", 150, "کارخانه‌های ما چشم‌انتظار گازند. برای هر واحد گاز طبیعی فشرده بیش از هر خریدار "
                             "دیگری می‌پردازیم. میوه هم لازم نیست، باغ‌های خودمان کم نمی‌آورند."),
            ("Iraq", 240, "نفت خودمان از سرمان زیاد است، ممنون! اما برای مواد غذایی و لوازم برقی "
                          "دلار نقد می‌دهیم."),
            ("Turkey", 360, "شنیده‌ایم دنبال مواد غذایی هستید. هر مقدار بخواهید از انبار ما کم نمی‌شود؛ "
                            "کافی است پیشنهادتان را بفرستید."),
        ],
        "settings": {
            "MissionBestTime": 180, "MissionWorstTime": 900,
            "AvRewardStep": 40,
            "MissionDealCapacity": 300,
            "ShowBaseValue": True,
            # A first mission: the bank opens by the clock, whatever the player holds.
            "DepositOpenTrigger": 4000, "DepositCapacity": 1500,
            "OpenDepositByTime": True, "DepositOpenTime": 120,
        },
        # Worst value a little under the start, best well above it: a gentle first mission.
        "worst_av": 0.9, "best_av": 1.3,
        # A sample game: (partner, what the player gives, what the player receives).
        "walkthrough": [
            ("Turkey", {"Oil": 12}, {"Food": 45}),
            ("Chine", {"Oil": 10}, {"AgriculturalMachinery": 4}),
            ("Armenia", {"CNG": 20}, {"Cloth": 50, "Food": 8}),
            ("Chine", {"Pistachio": 15}, {"Chipset": 2, "ElectricalGoods": 3, "Cellphone": 4}),
        ],
    },
    {
        "number": 2,
        "impeachment": "story.congress.impeachment.02",
        "description": "بازار این بار سخت‌گیرتر است: دارو و فناوری لازم داریم، زعفران‌مان خریدار دارد "
                       "و دزدان دریایی هم بی‌کار ننشسته‌اند.",
        "player": [("Oil", 30), ("CNG", 40), ("Saffron", 30), ("Caviar", 6), ("Pistachio", 30),
                   ("Rug", 14), ("Plastic", 100), ("Rial", 3000)],
        "partners": [
            # Rich in technology, short of energy, and picky about how it is paid.
            {"country": "Japan", "cargo": 75,
             "holds": [("Chipset", 15), ("Cellphone", 25), ("ElectricalGoods", 40), ("Car", 10),
                       ("AgriculturalMachinery", 6), ("Toy", 80)],
             "hates": ["Rial", "Plastic", "Dung"],
             "love_buy": ["Oil", "CNG", "Caviar", "Saffron"],
             "love_sell": ["Chipset", "Car", "ElectricalGoods"]},
            # The farm and the pharmacy: cheap medicine and grain; weaves its own rugs.
            {"country": "India", "cargo": 60,
             "holds": [("MedicalGood", 60), ("Food", 200), ("Wheat", 300), ("Seed", 200), ("Cloth", 150),
                       ("Coffee", 80), ("Fruit", 100), ("Rug", 10)],
             "hates": ["Rug"],
             "love_buy": ["Oil", "CNG", "Pistachio", "Caviar"],
             "love_sell": ["MedicalGood", "Wheat", "Coffee"]},
            # The wealthy trading hub: pays well for luxuries, has more oil than it needs.
            {"country": "UnitedArabEmirates", "cargo": 45,
             "holds": [("Dollar", 200), ("Oil", 200), ("Plastic", 300), ("Cellphone", 20),
                       ("ElectricalGoods", 30), ("Contract", 5), ("Saffron", 5)],
             "hates": ["Oil"],
             "love_buy": ["Saffron", "Caviar", "Rug"],
             "love_sell": ["Dollar", "Cellphone", "Contract"]},
            # The shady partner: cheap goods of unclear origin; wants supplies, not papers.
            {"country": "Pirate", "cargo": 65,
             "holds": [("Car", 12), ("Cellphone", 30), ("ElectricalGoods", 40), ("Caviar", 20), ("Rug", 15),
                       ("Toy", 60), ("Oil", 100), ("Chipset", 4)],
             "hates": ["Rial", "Contract", "Popularity"],
             "love_buy": ["Food", "MedicalGood", "Meet", "Dollar"],
             "love_sell": ["Car", "Cellphone", "Caviar"]},
        ],
        "main": [
            import_task("۲۰ واحد کالای پزشکی برای بیمارستان‌ها وارد کنید", "MedicalGood", 20, 250, 30),
            value_task("ارزش کالاهای فناوری (تلفن همراه، لوازم برقی و تراشه) را به ۳٬۰۰۰ برسانید",
                       TECH, 3000, 300, 30),
            export_task("۱۵ واحد زعفران صادر کنید", "Saffron", 15, 200, 20),
        ],
        "side": [
            export_task("۱۲ تخته فرش دستباف صادر کنید", "Rug", 12, 300, 30),
            import_task("۱۰۰ واحد گندم برای ذخایر راهبردی وارد کنید", "Wheat", 100, 200, 20),
        ],
        "bank": [("Dollar", 30), ("Rial", 5000), ("Food", 50), ("MedicalGood", 5)],
        "ambassadors": [
            ("UnitedArabEmirates", 25, "زعفران شما در بازارهای ما طرفدار زیادی دارد و حاضریم بیش از نرخ "
                                       "معمول بپردازیم. فقط نفت نه؛ خودمان تا گردن در نفتیم."),
            ("Japan", 90, "برای تراشه و تلفن همراه خریدار جدی می‌خواهیم. پرداخت با نفت، گاز یا خاویار "
                          "پذیرفته است؛ ریال و پلاستیک، با عرض پوزش، نه."),
            ("India", 180, "داروهای ما ارزان و استاندارد است و گندم هم به اندازهٔ کافی داریم. در عوض نفت و "
                           "پسته بدهید؛ فرش لازم نداریم، بافنده‌های خودمان دست‌کمی از شما ندارند."),
            ("Pirate", 270, "ناخدا سلام می‌رساند. خودرو و تلفن همراه دست‌دوم… یعنی تقریباً نو… داریم. "
                            "غذا و دارو بیاورید؛ ریال و قرارداد و محبوبیت به کار ما نمی‌آید."),
            ("UnitedArabEmirates", 400, "هنوز منتظر پیشنهادتان هستیم. فرش‌های دستباف و خاویارتان را هم "
                                        "با کمال میل می‌خریم."),
        ],
        "settings": {
            "MissionBestTime": 240, "MissionWorstTime": 900,
            "AvRewardStep": 50,
            "MissionDealCapacity": 200,
            "ShowBaseValue": False,
            # The bank stays shut until the player's holdings run low.
            "DepositOpenTrigger": 5000, "DepositCapacity": 2000,
            "OpenDepositByTime": False, "DepositOpenTime": 240,
        },
        "worst_av": 0.95, "best_av": 1.45,
        "walkthrough": [
            ("India", {"Oil": 12}, {"MedicalGood": 21}),
            ("Japan", {"CNG": 20}, {"Chipset": 6, "ElectricalGoods": 1}),
            ("UnitedArabEmirates", {"Saffron": 15}, {"Dollar": 30, "Cellphone": 4}),
            ("UnitedArabEmirates", {"Rug": 12, "Caviar": 2}, {"Cellphone": 16}),
            ("India", {"Plastic": 80}, {"Wheat": 100}),
            ("Pirate", {"Dollar": 30, "Pistachio": 20}, {"Car": 6}),
        ],
    },
]


class ContentFault(Exception):
    pass


def fail(mission, message):
    raise ContentFault("mission %02d: %s" % (mission, message))


# --- base table ------------------------------------------------------------------------------

def load_json(path):
    with open(path, encoding="utf-8") as source:
        return json.load(source)


def load_base():
    """(country, resource) -> (SellValue, BuyValue, PreviewIcon), the last matching entry."""
    document = load_json(BASE_FILE)
    table = None
    for asset in document["assets"]:
        if asset.get("id") == BASE_ID:
            table = asset
    if table is None:
        raise ContentFault("%s has no asset %s" % (BASE_FILE, BASE_ID))
    base = {}
    for record in table["List"]:
        for entry in record["Resources"]:
            base[(record["_Country"], entry["Source"])] = (
                entry["SellValue"], entry["BuyValue"], entry["PreviewIcon"])
    return base


def load_names():
    document = load_json(VISUALS_FILE)
    names = {}
    for asset in document["assets"]:
        for entry in asset.get("CountryList", []):
            names[entry["_Country"]] = entry["Name"]
    return names


# --- building the assets ---------------------------------------------------------------------

def priced(base, number, country, source, count=None):
    if (country, source) not in base:
        fail(number, "%s has no base price for %s" % (country, source))
    sell, buy, icon = base[(country, source)]
    entry = {"Source": source}
    if count is not None:
        entry["Count"] = count
    override = OVERRIDES.get((number, country, source))
    if override is not None:
        entry["OverrideBuySellValues"] = True
        sell, buy = override
    entry["PreviewIcon"] = icon
    entry["SellValue"] = sell
    entry["BuyValue"] = buy
    return entry


def country_id(number, country):
    return "mission.%02d.country.%s" % (number, country)


def country_asset(base, number, country, cargo, holds, hates=(), love_buy=(), love_sell=()):
    return {
        "type": "CountrySO", "id": country_id(number, country),
        "_Country": country,
        "AllPossibleResources": [priced(base, number, country, r, n) for r, n in holds],
        "AllHateResources": [priced(base, number, country, r) for r in hates],
        "LoveToBuyResources": [priced(base, number, country, r) for r in love_buy],
        "LoveToSellResources": [priced(base, number, country, r) for r in love_sell],
        "DefaultValues": BASE_ID,
        "CargoSendTime": cargo,
    }


def bank_entry(base, number, player, source, count):
    """From the player's entry of the same resource (the last one), else Iran's base record."""
    found = None
    for held in player["AllPossibleResources"]:
        if held["Source"] == source:
            found = (held["SellValue"], held["BuyValue"], held["PreviewIcon"])
    if found is None:
        if ("Iran", source) not in base:
            fail(number, "the bank offers %s, which has no price for Iran" % source)
        found = base[("Iran", source)]
    sell, buy, icon = found
    return {"Source": source, "Count": count, "PreviewIcon": icon, "SellValue": sell, "BuyValue": buy}


# --- the game's arithmetic -------------------------------------------------------------------

class Market:
    """Prices as a mission prices them: a country's own entry (the first), else its base record."""

    def __init__(self, base, countries):
        self.base = base
        self.countries = countries  # Country -> CountrySO dict

    def price(self, country, source, side):
        for entry in self.countries[country]["AllPossibleResources"]:
            if entry["Source"] == source:
                return entry["SellValue"] if side == "sell" else entry["BuyValue"]
        sell, buy, _ = self.base.get((country, source), (0.0, 0.0, ""))
        return sell if side == "sell" else buy

    def iran_base_buy(self, source):
        return self.base.get(("Iran", source), (0.0, 0.0, ""))[1]

    def held_value(self, inventory, resources):
        # A value task values held units at Iran's base BuyValue.
        return sum(self.iran_base_buy(r) * inventory.get(r, 0) for r in resources)

    def budget(self, partner, inventory, excluded):
        """What the player's goods are worth to a partner, leaving out what it refuses."""
        hates = {h["Source"] for h in self.countries[partner]["AllHateResources"]}
        return sum(self.price(partner, r, "buy") * n for r, n in inventory.items()
                   if n > 0 and r not in hates and r not in excluded)

    def holds(self, partner, source):
        for entry in self.countries[partner]["AllPossibleResources"]:
            if entry["Source"] == source:
                return entry["Count"]
        return 0


def check_feasible(number, mission, market, start):
    """Every main task can be done from the starting inventory with at least one partner."""
    partners = [p["country"] for p in mission["partners"]]
    for index, task in enumerate(mission["main"]):
        where = "main task %d (%s)" % (index, task["TaskTitle"])
        if task["_TaskType"] == "TT_AV":
            resources = task["AV_Calc_Resources"]
            missing = task["NeededAV"] - market.held_value(start, resources)
            best = 0.0
            for partner in partners:
                budget = market.budget(partner, start, set(resources))
                for r in resources:
                    unit = market.price(partner, r, "sell")
                    if market.holds(partner, r) > 0 and unit > 0:
                        best = max(best, int(budget // unit) * market.iran_base_buy(r))
            if best < missing:
                fail(number, "%s: the partners can supply at most %.0f of the %.0f missing"
                     % (where, best, missing))
        elif task["IsImportTask"]:
            r, n = task["TaskResource"], task["ResourceCount"]
            able = [p for p in partners if market.holds(p, r) > 0 and
                    market.budget(p, start, {r}) >= market.price(p, r, "sell") * n]
            if not able:
                fail(number, "%s: no partner holds %s and takes enough of the player's goods for %d"
                     % (where, r, n))
        else:
            r, n = task["TaskResource"], task["ResourceCount"]
            # Finishing a main export task hands the same number of units in once more.
            if start.get(r, 0) < 2 * n:
                fail(number, "%s: the player needs %d %s to send %d and hand %d in"
                     % (where, 2 * n, r, n, n))
            takers = [p for p in partners if market.price(p, r, "buy") > 0 and
                      r not in {h["Source"] for h in market.countries[p]["AllHateResources"]}]
            if not takers:
                fail(number, "%s: no partner takes %s" % (where, r))


def task_done(market, task, inventory, sent):
    if task["_TaskType"] == "TT_AV":
        return market.held_value(inventory, task["AV_Calc_Resources"]) >= task["NeededAV"]
    r, n = task["TaskResource"], task["ResourceCount"]
    if task["IsImportTask"]:
        return inventory.get(r, 0) >= n
    return r in inventory and sent.get(r, 0) >= n


def play_walkthrough(number, mission, market, start, player):
    """Replays the sample game; returns the mission's sell value at the end."""
    inventory = dict(start)
    sent = {}
    for step, (partner, give, get) in enumerate(mission["walkthrough"]):
        where = "walkthrough step %d with %s" % (step, partner)
        hates = {h["Source"] for h in market.countries[partner]["AllHateResources"]}
        for r, n in give.items():
            if inventory.get(r, 0) < n:
                fail(number, "%s: the player has %d %s, not %d" % (where, inventory.get(r, 0), r, n))
            if r in hates:
                fail(number, "%s: %s refuses %s" % (where, partner, r))
        for r, n in get.items():
            if market.holds(partner, r) < n:
                fail(number, "%s: %s holds fewer than %d %s" % (where, partner, n, r))
        # Kept within the deal capacity read as units, the stricter of its possible readings.
        if sum(give.values()) + sum(get.values()) > mission["settings"]["MissionDealCapacity"]:
            fail(number, "%s: more units than the deal capacity" % where)
        receives = sum(market.price(partner, r, "buy") * n for r, n in give.items())
        gives = sum(market.price(partner, r, "sell") * n for r, n in get.items())
        if receives < gives:
            fail(number, "%s: refused (%.2f offered for %.2f)" % (where, receives, gives))
        for r, n in give.items():
            inventory[r] -= n
            sent[r] = sent.get(r, 0) + n
        for r, n in get.items():
            inventory[r] = inventory.get(r, 0) + n

    def own_sell(source):
        for entry in player["AllPossibleResources"]:
            if entry["Source"] == source:
                return entry["SellValue"]
        return market.base.get(("Iran", source), (0.0, 0.0, ""))[0]

    handed_in = 0.0
    extra = 0.0
    # Value tasks first: they take nothing, and a hand-in could lower the value they count.
    tasks = [(t, False) for t in mission["main"]] + [(t, True) for t in mission["side"]]
    tasks.sort(key=lambda item: item[0]["_TaskType"] != "TT_AV")
    for task, side in tasks:
        if not task_done(market, task, inventory, sent):
            if not side:
                fail(number, "the walkthrough leaves a main task undone: " + task["TaskTitle"])
            continue
        extra += task["ExtraAV"]
        takes = task["_TaskType"] == "TT_ResourceCount" and (not side or task["IsImportTask"])
        if takes:
            r, n = task["TaskResource"], task["ResourceCount"]
            inventory[r] -= n
            if inventory[r] < 0:
                fail(number, "the walkthrough hands in more %s than it holds" % r)
            handed_in += own_sell(r) * n
    return sum(own_sell(r) * n for r, n in inventory.items()) + handed_in + extra


# --- checks on the authored tables -------------------------------------------------------------

def check_text(number, where, text):
    if not text.strip():
        fail(number, where + ": empty text")
    if re.search(r"[0-9]", text):
        fail(number, where + ": numbers shown to the player are written in Persian digits")
    if re.search(r"(^|\s)ن?می ", text) or re.search(r"\sها(ی|یی)?(\s|$)", text):
        fail(number, where + ": «می» and «ها» are joined with a zero-width non-joiner, not a space")


def check_tables(number, mission):
    def unique(where, sources):
        if len(sources) != len(set(sources)):
            fail(number, where + ": a resource is listed twice (the game reads only the first)")
        unknown = set(sources) - TRADE_GOODS
        if unknown:
            fail(number, "%s: not a trade good: %s" % (where, sorted(unknown)))

    unique("Iran", [r for r, _ in mission["player"]])
    countries = [p["country"] for p in mission["partners"]]
    if not 3 <= len(countries) <= 5 or len(set(countries)) != len(countries) or "Iran" in countries:
        fail(number, "three to five different partners, Iran not among them")
    for p in mission["partners"]:
        c = p["country"]
        for key, low, high in (("holds", 6, 12), ("hates", 1, 3), ("love_buy", 2, 4), ("love_sell", 2, 4)):
            if not low <= len(p[key]) <= high:
                fail(number, "%s: %s needs %d to %d entries" % (c, key, low, high))
        unique(c + " holds", [r for r, _ in p["holds"]])
        for key in ("hates", "love_buy", "love_sell"):
            unique(c + " " + key, p[key])
        if set(p["hates"]) & set(p["love_buy"]):
            fail(number, c + ": refuses what it loves to buy")
        if not set(p["love_sell"]) <= {r for r, _ in p["holds"]}:
            fail(number, c + ": loves to sell something it does not hold")
        if not 45 <= p["cargo"] <= 75:
            fail(number, c + ": cargo time out of range")
    for (m, c, r), _ in OVERRIDES.items():
        if m == number and (c not in countries or r not in {x for x, _ in
                                                              next(p for p in mission["partners"]
                                                                   if p["country"] == c)["holds"]}):
            fail(number, "override of %s for %s: the partner does not hold it" % (r, c))
    if not 2 <= len(mission["main"]) <= 3 or not 1 <= len(mission["side"]) <= 2:
        fail(number, "two or three main tasks and one or two side tasks")
    start = dict(mission["player"])
    for kind, tasks in (("main", mission["main"]), ("side", mission["side"])):
        for i, task in enumerate(tasks):
            where = "%s task %d" % (kind, i)
            check_text(number, where, task["TaskTitle"])
            if task["_TaskType"] == "TT_AV":
                if not task["AV_Calc_Resources"] or task["NeededAV"] <= 0:
                    fail(number, where + ": a value task needs resources and a value")
            elif task["ResourceCount"] <= 0:
                fail(number, where + ": a quantity task needs a positive count")
            elif task["IsImportTask"] and start.get(task["TaskResource"], 0) >= task["ResourceCount"]:
                fail(number, where + ": already done with the starting inventory")
            elif not task["IsImportTask"] and start.get(task["TaskResource"], 0) < task["ResourceCount"]:
                fail(number, where + ": the player cannot send out more than it holds")
    times = [t for _, t, _ in mission["ambassadors"]]
    if not 3 <= len(times) <= 5 or times != sorted(set(times)):
        fail(number, "three to five messages at rising times")
    for i, (c, _, text) in enumerate(mission["ambassadors"]):
        if c not in countries:
            fail(number, "message %d comes from %s, not a partner" % (i, c))
        check_text(number, "message %d" % i, text)
    check_text(number, "description", mission["description"])


# --- output ------------------------------------------------------------------------------------

def dump(document):
    """JSON with one line per list entry of the innermost lists, readable and diff-friendly."""

    def enc(value, indent):
        pad = "  " * indent
        if isinstance(value, dict):
            # Resource entries take one line each; everything else opens up.
            if "Source" in value and all(not isinstance(v, (dict, list)) for v in value.values()):
                return json.dumps(value, ensure_ascii=False)
            items = [pad + "  " + json.dumps(k, ensure_ascii=False) + ": " + enc(v, indent + 1)
                     for k, v in value.items()]
            return "{\n" + ",\n".join(items) + "\n" + pad + "}"
        if isinstance(value, list):
            if not value:
                return "[]"
            if all(not isinstance(v, (dict, list)) for v in value):
                return json.dumps(value, ensure_ascii=False)
            items = [pad + "  " + enc(v, indent + 1) for v in value]
            return "[\n" + ",\n".join(items) + "\n" + pad + "]"
        return json.dumps(value, ensure_ascii=False)

    return enc(document, 0) + "\n"


def build(base, names, mission):
    number = mission["number"]
    check_tables(number, mission)
    player = country_asset(base, number, "Iran", 60, mission["player"])
    partners = [country_asset(base, number, p["country"], p["cargo"], p["holds"], p["hates"],
                              p["love_buy"], p["love_sell"]) for p in mission["partners"]]
    market = Market(base, {c["_Country"]: c for c in [player] + partners})
    start = dict(mission["player"])
    check_feasible(number, mission, market, start)

    # The starting worth, at the player's own sell prices, sets the scale of the score.
    total = sum(e["SellValue"] * e["Count"] for e in player["AllPossibleResources"])
    worst = int(round(total * mission["worst_av"], -2))
    best = int(round(total * mission["best_av"], -2))
    reached = play_walkthrough(number, mission, market, start, player)
    if reached < best:
        fail(number, "the walkthrough ends at %.0f, under MissionBestAV %.0f" % (reached, best))

    prefix = "mission.%02d" % number
    settings = mission["settings"]
    data = {
        "type": "MissionDataSO", "id": prefix,
        "ActiveCountries": [player["id"]] + [p["id"] for p in partners],
        "MainTasks": mission["main"],
        "SideTasks": [dict(t, IsSideTask=True) for t in mission["side"]],
        "MissionShortDescription": mission["description"],
        "MissionBestTime": settings["MissionBestTime"],
        "MissionWorstTime": settings["MissionWorstTime"],
        "RewardBestTime": 10, "RewardWorstTime": -10,
        "MissionBestAV": best, "MissionWorstAV": worst,
        "RewardBestAV": 20, "RewardWorstAV": -20,
        "AvRewardStep": settings["AvRewardStep"],
        "MissionDealCapacity": settings["MissionDealCapacity"],
        "ShowBaseValue": settings["ShowBaseValue"],
        "DepositOpenTrigger": settings["DepositOpenTrigger"],
        "DepositCapacity": settings["DepositCapacity"],
        "OpenDepositByTime": settings["OpenDepositByTime"],
        "DepositOpenTime": settings["DepositOpenTime"],
        "BankResources": [bank_entry(base, number, player, r, n) for r, n in mission["bank"]],
        "PreviousMissionNewspaper": None,
        "FinancialMissionNewspaper": None,
        "MissionImpeachment": mission.get("impeachment"),
        "TutorialList": None,
        "Ambassadors": prefix + ".ambassadors",
    }
    ambassadors = {
        "type": "AmbassadorsSO", "id": prefix + ".ambassadors",
        "_Ambassadors": [{"_Country": c, "TimeToSay": t, "WhatToSay": text}
                         for c, t, text in mission["ambassadors"]],
    }
    for c in [p["country"] for p in mission["partners"]]:
        if c not in names:
            fail(number, c + " has no display name")
    document = {
        "//": "Trading mission %d: the mission, its countries (the player's first) and its ambassadors. "
              "Written by %s from the base prices of assets/trade/base_values.json: edit the script "
              "and run it again." % (number, SCRIPT),
        "assets": [data, player] + partners + [ambassadors],
    }
    summary = "mission %02d: starting worth %.2f, worst %.0f, best %.0f, sample game %.0f; partners %s" % (
        number, total, worst, best, reached, ", ".join(names[p["country"]] + " (" + p["country"] + ")"
                                                       for p in mission["partners"]))
    return document, summary


def main():
    base = load_base()
    names = load_names()
    outputs = []
    try:
        for mission in MISSIONS:
            outputs.append((mission["number"],) + build(base, names, mission))
    except ContentFault as fault:
        print("make_missions: " + str(fault), file=sys.stderr)
        return 1
    os.makedirs(OUT_DIR, exist_ok=True)
    for number, document, summary in outputs:
        path = os.path.join(OUT_DIR, "mission_%02d.json" % number)
        with open(path, "w", encoding="utf-8", newline="\n") as out:
            out.write(dump(document))
        print("wrote", os.path.relpath(path, ROOT))
        print("  " + summary)
    return 0


if __name__ == "__main__":
    sys.exit(main())
