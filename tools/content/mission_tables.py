"""The authored tables of the trading missions: what each mission holds, asks and says.

Edit them here, then run `python3 tools/content/make_missions.py`, which writes the mission
files of the pack from them and has the game prove them (see its description).

Prices are not typed here: every entry takes SellValue, BuyValue and PreviewIcon from its
country's record in assets/trade/base_values.json through the game's own refresh (`tolvaris
author PACK update-values`), except entries listed in OVERRIDES, which keep their prices and
take only the picture. Run make_trade_tables.py first when the base table changes.

Each mission carries a sample game ("walkthrough": partner, what the player gives, what it
receives), written beside the mission for the content check to replay.
"""

from mission_tasks import TECH, TRADE_GOODS, export_task, import_task, value_task  # noqa: F401
from missions_middle import MIDDLE_MISSIONS, MIDDLE_OVERRIDES
from missions_late import LATE_MISSIONS, LATE_OVERRIDES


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
        "description": "نخستین مأموریت: با کمک همسایه‌های خوش‌رو سفرهٔ مردم را پر کنید، مزرعه‌ها را به "
                       "ماشین‌آلات تازه برسانید و گاز مازاد را پیش از آنکه روی دستمان بماند بفروشید.",
        # Iran: what the player starts with.
        # The warehouses hold a little food already: the first task starts part done.
        "player": [("Oil", 60), ("CNG", 50), ("Saffron", 20), ("Pistachio", 40), ("Fruit", 80), ("Food", 16),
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
            import_task("۴ دستگاه ماشین کشاورزی برای مزرعه‌ها وارد کنید", "AgriculturalMachinery", 4,
                        200, 30),
            export_task("۲۰ واحد گاز طبیعی فشردهٔ مازاد را صادر کنید", "CNG", 20, 150, 20),
        ],
        "side": [
            value_task("ارزش کالاهای فناوری انبار (تلفن همراه، لوازم برقی و تراشه) را به ۱٬۵۰۰ برسانید",
                       TECH, 1500, 300, 30),
            export_task("۱۵ واحد پسته به بازارهای جهانی صادر کنید", "Pistachio", 15, 200, 20),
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
            "MissionDealCapacity": 2400,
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
        "description": "این بار بازار سخت‌گیرتر است: بیمارستان‌ها دارو می‌خواهند و کارخانه‌ها فناوری، "
                       "زعفران‌مان خریدار دارد و دزدان دریایی هم بی‌کار ننشسته‌اند.",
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
            value_task("ارزش کالاهای فناوری انبار (تلفن همراه، لوازم برقی و تراشه) را به ۳٬۰۰۰ برسانید",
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
            "MissionDealCapacity": 4500,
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

# Missions 3 to 6 and 7 to 10 are written in their own files.
MISSIONS += MIDDLE_MISSIONS + LATE_MISSIONS
OVERRIDES.update(MIDDLE_OVERRIDES)
OVERRIDES.update(LATE_OVERRIDES)
