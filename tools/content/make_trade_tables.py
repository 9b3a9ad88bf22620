#!/usr/bin/env python3
"""Writes the trade tables of the content pack.

  assets/trade/visuals.json      names and pictures of every country and every resource
  assets/trade/base_values.json  base prices of every resource and starting friendship, per country

Edit the tables below, run `python3 tools/content/make_trade_tables.py`, then
`tolvaris --check-content assets`. The output is deterministic (fixed seed): running the script
twice gives the same files.

Price logic. Every resource has one reference value in a common unit (BASE). Each country puts
each resource into one of four groups, which sets the level of its prices:
  produces  it makes the resource and gives it away cheaply      level 0.70 .. 0.85 of BASE
  neutral   no particular interest                                level 0.92 .. 1.08
  lacks     it needs the resource and values it dearly            level 1.15 .. 1.35
  shuns     it hardly wants the resource at all (e.g. a currency  level 0.60 .. 0.75
            it has no use for)
SellValue (one unit given away) is that level; BuyValue (one unit received) lies a margin above
it: 5..12 % for what it produces or shuns, 8..18 % for neutral goods, 15..25 % for what it lacks.
"""
import json
import os
import random
import sys

SEED = 1403
ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
OUT_DIR = os.path.join(ROOT, "assets", "trade")
SCRIPT = "tools/content/make_trade_tables.py"

# In the order of core/Country.h.
COUNTRIES = [
    ("Iran", "ایران"),
    ("USA", "ایالات متحدهٔ آمریکا"),
    ("Iraq", "عراق"),
    ("Armenia", "ارمنستان"),
    ("Turkey", "ترکیه"),
    ("SaudiArabia", "عربستان سعودی"),
    ("Afghanistan", "افغانستان"),
    ("UnitedArabEmirates", "امارات متحدهٔ عربی"),
    ("Syria", "سوریه"),
    ("Russia", "روسیه"),
    ("England", "انگلستان"),
    ("Germany", "آلمان"),
    ("Spain", "اسپانیا"),
    ("Italy", "ایتالیا"),
    ("France", "فرانسه"),
    ("Venezuela", "ونزوئلا"),
    ("Brazil", "برزیل"),
    ("Djibouti", "جیبوتی"),
    ("Chine", "چین"),
    ("SouthKorea", "کرهٔ جنوبی"),
    ("NorthKorea", "کرهٔ شمالی"),
    ("India", "هند"),
    ("Japan", "ژاپن"),
    ("Pirate", "دزدان دریایی"),
    ("Colombia", "کلمبیا"),
]

GAME = "بازی رایانه‌ای — استودیوی "
CONSOLE = "کنسول بازی — سازندهٔ "

# In the order of trade/ResourceType.h: member, display name, reference value.
RESOURCES = [
    ("Oil", "نفت", 80),
    ("Rial", "ریال", 1),
    ("Dollar", "دلار", 50),
    ("MedicalGood", "کالاهای پزشکی", 90),
    ("Meet", "گوشت", 60),
    ("Seed", "بذر", 15),
    ("Wheat", "گندم", 20),
    ("Food", "مواد غذایی", 35),
    ("Fruit", "میوه", 25),
    ("Cellphone", "تلفن همراه", 250),
    ("ElectricalGoods", "لوازم برقی", 180),
    ("Car", "خودرو", 400),
    ("Coffee", "قهوه", 40),
    ("Chocolate", "شکلات", 30),
    ("Cloth", "پوشاک", 45),
    ("Toy", "اسباب‌بازی", 25),
    ("CNG", "گاز طبیعی فشرده", 55),
    ("Plastic", "پلاستیک", 18),
    ("Saffron", "زعفران", 120),
    ("Caviar", "خاویار", 200),
    ("Dung", "کود دامی", 5),
    ("Pistachio", "پسته", 70),
    ("Rug", "فرش", 220),
    ("Chipset", "تراشهٔ الکترونیکی", 300),
    ("Popularity", "محبوبیت", 30),
    ("AgriculturalMachinery", "ماشین‌آلات کشاورزی", 350),
    ("Won", "وون", 2),
    ("Microsoft", CONSOLE + "الف", 320),
    ("EAGames", GAME + "الف", 110),
    ("RockstarGame", GAME + "ب", 140),
    ("DevolverDigital", GAME + "پ", 70),
    ("Codemasters", GAME + "ت", 90),
    ("Team17", GAME + "ج", 65),
    ("NoMoreRobots", GAME + "چ", 55),
    ("Ubisoft", GAME + "د", 120),
    ("FocusHomeInteractive", GAME + "ر", 80),
    ("AsoboStudio", GAME + "س", 95),
    ("HeadupGames", GAME + "ش", 60),
    ("Sony", CONSOLE + "ب", 330),
    ("Nintendo", CONSOLE + "پ", 300),
    ("SquareEnix", GAME + "ک", 125),
    ("Capcom", GAME + "گ", 115),
    ("MailRU", GAME + "م", 75),
    ("Contract", "قرارداد", 150),
]

STUDIOS = [r[0] for r in RESOURCES[27:43]]

# Starting friendship (0 hostile .. 1 best friend) and the resources each country produces,
# lacks or shuns; everything else is neutral for it.
PROFILE = {
    "Iran": (1.0,
             ["Oil", "CNG", "Rial", "Saffron", "Caviar", "Pistachio", "Rug", "Fruit", "Plastic", "Dung"],
             ["MedicalGood", "Chipset", "Cellphone", "AgriculturalMachinery", "Dollar", "Won", "Coffee", "Seed"],
             []),
    "USA": (0.18,
            ["Dollar", "Car", "Chipset", "Cellphone", "AgriculturalMachinery", "Wheat", "Meet", "MedicalGood",
             "Microsoft", "EAGames", "DevolverDigital", "Contract"],
            ["Saffron", "Caviar", "Rug", "Coffee"],
            ["Rial"]),
    "Iraq": (0.72,
             ["Oil", "Fruit", "Dung"],
             ["Food", "MedicalGood", "ElectricalGoods", "Car", "CNG", "Plastic", "Seed", "AgriculturalMachinery",
              "Wheat"],
             []),
    "Armenia": (0.68,
                ["Fruit", "Food", "Dung", "Cloth"],
                ["CNG", "Oil", "Wheat", "Car", "Plastic"],
                []),
    "Turkey": (0.6,
               ["Cloth", "Food", "Fruit", "Car", "ElectricalGoods", "Chocolate", "Toy", "Pistachio", "Rug"],
               ["Oil", "CNG", "Caviar"],
               ["Rial"]),
    "SaudiArabia": (0.27,
                    ["Oil", "Plastic", "CNG", "Dollar"],
                    ["Food", "Wheat", "Fruit", "Meet", "Seed", "Cellphone", "Car", "AgriculturalMachinery",
                     "Saffron"],
                    ["Rial"]),
    "Afghanistan": (0.58,
                    ["Saffron", "Fruit", "Pistachio", "Rug", "Dung"],
                    ["Food", "Wheat", "MedicalGood", "Oil", "CNG", "Car", "ElectricalGoods", "Cellphone", "Dollar"],
                    []),
    "UnitedArabEmirates": (0.55,
                           ["Oil", "Dollar", "Plastic", "Cellphone", "ElectricalGoods", "Contract"],
                           ["Food", "Fruit", "Meet", "Wheat", "Seed", "Saffron", "Caviar", "Rug"],
                           ["Rial"]),
    "Syria": (0.78,
              ["Cloth", "Fruit", "Seed"],
              ["Oil", "Wheat", "MedicalGood", "Food", "Car", "ElectricalGoods", "CNG", "Dollar"],
              []),
    "Russia": (0.7,
               ["Oil", "CNG", "Wheat", "Seed", "Caviar", "AgriculturalMachinery", "MailRU"],
               ["Fruit", "Cellphone", "Chipset", "Coffee", "MedicalGood", "Dollar"],
               []),
    "England": (0.3,
                ["RockstarGame", "Codemasters", "Team17", "NoMoreRobots", "MedicalGood", "Cloth", "Chocolate",
                 "Contract"],
                ["Saffron", "Rug", "Caviar", "Pistachio", "Fruit"],
                ["Rial"]),
    "Germany": (0.45,
                ["Car", "AgriculturalMachinery", "ElectricalGoods", "MedicalGood", "Chocolate", "Plastic", "Toy",
                 "HeadupGames"],
                ["Oil", "CNG", "Saffron", "Rug", "Pistachio", "Caviar", "Fruit", "Coffee"],
                ["Rial"]),
    "Spain": (0.5,
              ["Fruit", "Food", "Meet", "Cloth", "Saffron"],
              ["Oil", "CNG", "Caviar", "Rug", "Chipset"],
              ["Rial"]),
    "Italy": (0.52,
              ["Food", "Cloth", "Car", "Chocolate", "AgriculturalMachinery", "Fruit"],
              ["Oil", "CNG", "Rug", "Caviar", "Pistachio"],
              ["Rial"]),
    "France": (0.38,
               ["Ubisoft", "FocusHomeInteractive", "AsoboStudio", "Food", "Wheat", "Meet", "Car", "MedicalGood",
                "Chocolate", "Cloth"],
               ["Oil", "CNG", "Saffron", "Caviar", "Rug", "Coffee"],
               ["Rial"]),
    "Venezuela": (0.8,
                  ["Oil", "Coffee", "Chocolate", "Fruit"],
                  ["Food", "MedicalGood", "Wheat", "Dollar", "Car", "ElectricalGoods", "Cellphone", "Seed",
                   "AgriculturalMachinery"],
                  []),
    "Brazil": (0.57,
               ["Coffee", "Meet", "Fruit", "Seed", "Food", "Chocolate", "Oil", "Car"],
               ["Chipset", "Cellphone", "ElectricalGoods", "Saffron", "Caviar"],
               ["Rial"]),
    "Djibouti": (0.48,
                 ["Contract", "Dung"],
                 ["Food", "Wheat", "Fruit", "Meet", "MedicalGood", "Oil", "CNG", "Car", "Cloth", "ElectricalGoods",
                  "Cellphone", "Seed", "AgriculturalMachinery", "Plastic"],
                 ["Rial"]),
    "Chine": (0.75,
              ["Cellphone", "ElectricalGoods", "Toy", "Cloth", "Plastic", "Chipset", "Car", "AgriculturalMachinery",
               "Seed", "Food"],
              ["Oil", "CNG", "Caviar", "Saffron", "Pistachio", "Rug", "Meet", "Coffee"],
              []),
    "SouthKorea": (0.42,
                   ["Won", "Cellphone", "Chipset", "Car", "ElectricalGoods", "Plastic"],
                   ["Oil", "CNG", "Food", "Wheat", "Meet", "Fruit", "Saffron", "Caviar", "Pistachio", "Coffee"],
                   ["Rial"]),
    "NorthKorea": (0.62,
                   ["Cloth", "Dung"],
                   ["Food", "Wheat", "Oil", "CNG", "MedicalGood", "Meet", "Fruit", "Car", "Cellphone", "Dollar",
                    "AgriculturalMachinery", "Seed", "Chocolate"],
                   ["Won"]),
    "India": (0.64,
              ["Food", "Wheat", "Seed", "Cloth", "MedicalGood", "Coffee", "Fruit", "Rug", "Contract"],
              ["Oil", "CNG", "Pistachio", "Caviar", "Chipset", "Dollar"],
              []),
    "Japan": (0.47,
              ["Car", "ElectricalGoods", "Chipset", "Cellphone", "Toy", "AgriculturalMachinery", "Sony", "Nintendo",
               "SquareEnix", "Capcom"],
              ["Oil", "CNG", "Wheat", "Meet", "Fruit", "Food", "Coffee", "Caviar", "Saffron", "Pistachio", "Rug",
               "Seed"],
              ["Rial"]),
    # Sells what it has taken cheaply, needs supplies, and has no use for papers and currencies.
    "Pirate": (0.1,
               ["Oil", "Car", "Cellphone", "Caviar", "Rug", "Toy", "ElectricalGoods"] + STUDIOS,
               ["Food", "MedicalGood", "Wheat", "Meet", "Fruit", "Dollar"],
               ["Contract", "Rial", "Won", "Popularity"]),
    "Colombia": (0.44,
                 ["Coffee", "Fruit", "Oil", "Chocolate", "Seed"],
                 ["Chipset", "Cellphone", "Car", "MedicalGood", "AgriculturalMachinery", "ElectricalGoods",
                  "Saffron"],
                 ["Rial"]),
}

# group: (price level range, buy margin range)
GROUPS = {
    "produces": ((0.70, 0.85), (0.05, 0.12)),
    "neutral": ((0.92, 1.08), (0.08, 0.18)),
    "lacks": ((1.15, 1.35), (0.15, 0.25)),
    "shuns": ((0.60, 0.75), (0.05, 0.12)),
}


def group_of(country, resource):
    _, produces, lacks, shuns = PROFILE[country]
    if resource in produces:
        return "produces"
    if resource in lacks:
        return "lacks"
    if resource in shuns:
        return "shuns"
    return "neutral"


# Prices fixed by hand, in place of the drawn ones: the Rial at home is the unit of the table.
FIXED = {("Iran", "Rial"): (1.0, 1.05)}


def prices(rng, country, resource, base):
    (lo, hi), (mlo, mhi) = GROUPS[group_of(country, resource)]
    sell = round(base * rng.uniform(lo, hi), 2)
    buy = round(sell * (1 + rng.uniform(mlo, mhi)), 2)
    if (country, resource) in FIXED:  # drawn all the same, so the other prices do not move
        return FIXED[(country, resource)]
    if buy <= sell:  # only possible for the smallest values after rounding
        buy = round(sell + 0.01, 2)
    return sell, buy


def check_tables():
    countries = [c for c, _ in COUNTRIES]
    resources = [r for r, _, _ in RESOURCES]
    assert len(countries) == 25 and len(set(countries)) == 25
    assert len(resources) == 44 and len(set(resources)) == 44
    assert set(PROFILE) == set(countries)
    for country, (friendship, produces, lacks, shuns) in PROFILE.items():
        assert 0 <= friendship <= 1, country
        named = produces + lacks + shuns
        unknown = set(named) - set(resources)
        assert not unknown, (country, unknown)
        assert len(named) == len(set(named)), (country, "a resource is in two groups")
    names = [n for _, n, _ in RESOURCES]
    assert len(set(names)) == 44, "resource names must be distinct"


def dump(document):
    """JSON with one line per list entry of the innermost lists, readable and diff-friendly."""

    def enc(value, indent):
        pad = "  " * indent
        if isinstance(value, dict):
            if all(not isinstance(v, (dict, list)) for v in value.values()):
                return json.dumps(value, ensure_ascii=False)
            items = [pad + "  " + json.dumps(k, ensure_ascii=False) + ": " + enc(v, indent + 1)
                     for k, v in value.items()]
            return "{\n" + ",\n".join(items) + "\n" + pad + "}"
        if isinstance(value, list):
            if not value:
                return "[]"
            items = [pad + "  " + enc(v, indent + 1) for v in value]
            return "[\n" + ",\n".join(items) + "\n" + pad + "]"
        return json.dumps(value, ensure_ascii=False)

    return enc(document, 0) + "\n"


def write(name, document):
    os.makedirs(OUT_DIR, exist_ok=True)
    path = os.path.join(OUT_DIR, name)
    with open(path, "w", encoding="utf-8", newline="\n") as out:
        out.write(dump(document))
    print("wrote", os.path.relpath(path, ROOT))


def main():
    check_tables()
    rng = random.Random(SEED)

    visuals = {
        "//": "Names and pictures of every country and every resource, in enumeration order. "
              "Written by " + SCRIPT + ": edit the script and run it again.",
        "assets": [
            {"type": "CountryVisualPropertiesSO", "id": "trade.country_visuals",
             "CountryList": [{"_Country": c, "Name": n, "Flag": "flags/" + c, "BigFlag": "flags/" + c}
                             for c, n in COUNTRIES]},
            {"type": "ResourcesVisualPropertiesSO", "id": "trade.resource_visuals",
             "ResourceList": [{"Source": r, "Name": n, "Icon": "resources/" + r} for r, n, _ in RESOURCES]},
        ],
    }

    records = []
    for country, _ in COUNTRIES:
        friendship = PROFILE[country][0]
        entries = []
        for resource, _, base in RESOURCES:
            sell, buy = prices(rng, country, resource, base)
            entries.append({"Source": resource, "PreviewIcon": "resources/" + resource,
                            "SellValue": sell, "BuyValue": buy})
        records.append({"_Country": country, "FriendShip": friendship, "DynamicFriendShip": friendship,
                        "Resources": entries})
    base_values = {
        "//": "Base prices (SellValue when the country gives one unit away, BuyValue when it receives one) "
              "of every resource and the starting friendship of every country. Written by " + SCRIPT +
              " (fixed seed): edit the script and run it again.",
        "assets": [
            {"type": "ResourcesDefaultValuesSO", "id": "trade.default_values",
             "ResourceVisuals": "trade.resource_visuals", "List": records},
        ],
    }

    write("visuals.json", visuals)
    write("base_values.json", base_values)
    return 0


if __name__ == "__main__":
    sys.exit(main())
