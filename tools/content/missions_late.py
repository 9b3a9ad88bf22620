"""The trading missions 7 to 10, written like those of mission_tables.py (see its description)."""
from mission_tasks import TECH, export_task, import_task, value_task  # noqa: F401

# Authored prices of these missions, (mission, country, resource) -> (SellValue, BuyValue).
LATE_OVERRIDES = {
    # The election year: the southern neighbour sells its dollars dear to a buyer in a hurry.
    (7, "SaudiArabia", "Dollar"): (58.0, 63.0),
    # The oil price falls: the buyers of luxuries have tankers waiting and pay little for oil.
    (8, "Italy", "Oil"): (52.0, 56.0),
    (8, "Japan", "Oil"): (50.0, 54.0),
    # The sea routes close: medicine comes dearer through the port that stays open.
    (9, "Djibouti", "MedicalGood"): (124.0, 140.0),
}

LATE_MISSIONS = [
    {
        "number": 7,
        "impeachment": "story.congress.impeachment.07",
        "description": "سال انتخابات است و مردم بی‌قرارند: ویترین مغازه‌ها تلفن همراه، خودرو و شکلات "
                       "می‌خواهد. از کرهٔ جنوبی و اسپانیا تا عربستان و آمریکای بدقلق، هر معامله زیر "
                       "ذره‌بین رسانه‌هاست.",
        # A full treasury of rials that nobody abroad wants: the trap of an election year.
        "player": [("Oil", 80), ("CNG", 50), ("Pistachio", 50), ("Saffron", 24), ("Caviar", 10),
                   ("Rug", 12), ("Plastic", 150), ("Fruit", 60), ("Chocolate", 10), ("Rial", 5000)],
        "partners": [
            # The electronics maker: phones and cars at fair prices, thirsty for energy.
            {"country": "SouthKorea", "cargo": 60,
             "holds": [("Cellphone", 40), ("Car", 15), ("ElectricalGoods", 50), ("Chipset", 12),
                       ("Toy", 80), ("Plastic", 200), ("Won", 5000)],
             "hates": ["Rial", "Dung"],
             "love_buy": ["Oil", "CNG", "Pistachio"],
             "love_sell": ["Cellphone", "Car", "ElectricalGoods"]},
            # Sweets and food by the shipload; pays well for handwoven rugs, grows its own fruit.
            {"country": "Spain", "cargo": 50,
             "holds": [("Chocolate", 200), ("Food", 200), ("Fruit", 150), ("Cloth", 120), ("Coffee", 60),
                       ("Meet", 80), ("Toy", 60), ("Car", 6)],
             "hates": ["Fruit", "Plastic"],
             "love_buy": ["Oil", "Rug", "Pistachio"],
             "love_sell": ["Chocolate", "Food", "Meet"]},
            # Rich in oil and dollars; buys saffron, caviar and fresh food, sells its dollars dear.
            {"country": "SaudiArabia", "cargo": 55,
             "holds": [("Dollar", 300), ("Oil", 300), ("Plastic", 300), ("Car", 10), ("Cellphone", 20),
                       ("Coffee", 40), ("Contract", 5)],
             "hates": ["Oil", "Plastic"],
             "love_buy": ["Saffron", "Caviar", "Fruit", "Food"],
             "love_sell": ["Dollar", "Car"]},
            # The tense partner: cheap phones and chips, but no oil and no rials, and slow to ship.
            {"country": "USA", "cargo": 75,
             "holds": [("Cellphone", 50), ("Chipset", 15), ("Car", 12), ("ElectricalGoods", 40),
                       ("Chocolate", 120), ("AgriculturalMachinery", 6), ("Dollar", 200)],
             "hates": ["Rial", "Oil", "Dung"],
             "love_buy": ["Caviar", "Saffron", "Rug", "Pistachio"],
             "love_sell": ["Cellphone", "Chipset", "Car"]},
        ],
        "main": [
            import_task("۳۰ گوشی تلفن همراه برای بازار شب انتخابات وارد کنید", "Cellphone", 30, 250, 30),
            import_task("۱۰ دستگاه خودرو برای نمایشگاه‌های خالی وارد کنید", "Car", 10, 250, 30),
            import_task("۱۲۰ واحد شکلات برای جشن‌های انتخاباتی وارد کنید", "Chocolate", 120, 150, 20),
        ],
        "side": [
            import_task("۴۰ واحد دلار به ذخایر ارزی بیفزایید", "Dollar", 40, 200, 20),
            export_task("۱۰ تخته فرش دستباف صادر کنید", "Rug", 10, 250, 30),
        ],
        "bank": [("Rial", 6000), ("Dollar", 30), ("Food", 60), ("Chocolate", 40)],
        "ambassadors": [
            ("SouthKorea", 20, "شنیده‌ایم سال انتخابات است؛ تلفن همراه و خودرو همیشه رأی می‌آورد! "
                               "نفت و گاز بفرستید، بقیه‌اش با ما. ریال نه، لطفاً؛ صندوق‌دار ما "
                               "هنوز آن را با بلیت اتوبوس اشتباه می‌گیرد."),
            ("Spain", 80, "انبارهای ما پر از شکلات است؛ آن‌قدر که دندان‌پزشک‌هایمان نگران شده‌اند. "
                          "فرش دستباف و پسته بیاورید. میوه نه؛ باغ‌های پرتقال خودمان کم نمی‌آورند."),
            ("SaudiArabia", 160, "دلار داریم، هر چه بخواهید. فقط بدانید که ارزان نمی‌دهیم؛ در عوض "
                                 "زعفران و خاویار و میوهٔ تازه را خوب می‌خریم. نفت؟ شوخی می‌کنید!"),
            ("USA", 250, "آمادهٔ مذاکره‌ایم، هرچند هر دو طرف از این جمله کمی تعجب کرده‌ایم. تلفن "
                         "همراه و تراشه ارزان داریم؛ خاویار و فرش بیاورید، نه نفت و نه ریال."),
            ("SouthKorea", 380, "هنوز چند خودرو در بندر منتظر خریدار است. تا صندوق‌های رأی باز نشده، "
                                "پیشنهادتان را بفرستید."),
        ],
        "settings": {
            "MissionBestTime": 360, "MissionWorstTime": 1080,
            "AvRewardStep": 70,
            "MissionDealCapacity": 6500,
            "ShowBaseValue": False,
            "DepositOpenTrigger": 6000, "DepositCapacity": 2500,
            "OpenDepositByTime": False, "DepositOpenTime": 300,
        },
        "worst_av": 0.97, "best_av": 1.75,
        "walkthrough": [
            ("SouthKorea", {"Oil": 24}, {"Cellphone": 14}),
            ("SouthKorea", {"Oil": 16, "CNG": 40}, {"Car": 10, "Cellphone": 3}),
            ("Spain", {"Pistachio": 41}, {"Chocolate": 110}),
            ("USA", {"Caviar": 8, "Saffron": 8}, {"Cellphone": 15, "Chipset": 2, "ElectricalGoods": 3}),
            ("SaudiArabia", {"Saffron": 1, "Fruit": 60}, {"Dollar": 40}),
            ("Spain", {"Rug": 10}, {"Car": 6}),
            ("SouthKorea", {"Oil": 19}, {"Cellphone": 11}),
            ("SouthKorea", {"Oil": 21}, {"Cellphone": 12}),
        ],
    },
    {
        "number": 8,
        "impeachment": "story.congress.impeachment.08",
        "description": "قیمت نفت سقوط کرده و بشکه‌ها روی دستمان مانده است. این بار زعفران، خاویار، فرش و "
                       "پسته باید جای درآمد نفت را پر کنند؛ مشتری‌ها خوش‌سلیقه‌اند و سخت‌پسند.",
        # Oil nobody pays well for, and the treasures of the country to sell in its place.
        "player": [("Oil", 60), ("Saffron", 44), ("Caviar", 22), ("Rug", 32), ("Pistachio", 60),
                   ("CNG", 30), ("Fruit", 60), ("Rial", 4000)],
        "partners": [
            # Loves rugs and pistachio; its ports are full of cheap oil, so it pays little for ours.
            {"country": "Italy", "cargo": 55,
             "holds": [("Oil", 100), ("Car", 12), ("AgriculturalMachinery", 8), ("Food", 200), ("Cloth", 150),
                       ("Coffee", 80), ("Chocolate", 100), ("MedicalGood", 40)],
             "hates": ["Fruit", "Plastic"],
             "love_buy": ["Rug", "Pistachio", "Caviar"],
             "love_sell": ["Car", "Food", "Coffee"]},
            # Its chefs want saffron and caviar; cheap medicine and farm machines to give.
            {"country": "France", "cargo": 60,
             "holds": [("AgriculturalMachinery", 10), ("MedicalGood", 60), ("Wheat", 300), ("Food", 150),
                       ("Chocolate", 80), ("Cloth", 100), ("Car", 8)],
             "hates": ["Oil", "Dung"],
             "love_buy": ["Saffron", "Caviar", "Rug"],
             "love_sell": ["MedicalGood", "Wheat", "AgriculturalMachinery"]},
            # Has its own oil and no use for rials; pays for rugs and pistachio in dollars.
            {"country": "England", "cargo": 65,
             "holds": [("Chipset", 10), ("MedicalGood", 50), ("ElectricalGoods", 40), ("Car", 10), ("Cloth", 80),
                       ("Dollar", 150), ("Contract", 6)],
             "hates": ["Oil", "Rial"],
             "love_buy": ["Rug", "Saffron", "Pistachio"],
             "love_sell": ["Contract", "Dollar", "MedicalGood"]},
            # The best price for caviar; chips and machines to give; oil only at today's price.
            {"country": "Japan", "cargo": 70,
             "holds": [("Oil", 80), ("Cellphone", 30), ("Car", 12), ("Chipset", 15), ("AgriculturalMachinery", 6),
                       ("ElectricalGoods", 40), ("Toy", 60)],
             "hates": ["Rial", "Plastic"],
             "love_buy": ["Caviar", "Saffron", "Rug"],
             "love_sell": ["Chipset", "Car", "Cellphone"]},
        ],
        "main": [
            export_task("۲۰ واحد زعفران به بازارهای جهانی صادر کنید", "Saffron", 20, 250, 30),
            export_task("۱۰ واحد خاویار صادر کنید", "Caviar", 10, 250, 30),
            export_task("۱۵ تخته فرش دستباف صادر کنید", "Rug", 15, 300, 30),
        ],
        "side": [
            value_task("ارزش خودرو و ماشین کشاورزی انبار را به ۷٬۰۰۰ برسانید",
                       ["Car", "AgriculturalMachinery"], 7000, 300, 30),
            export_task("۳۰ واحد پسته صادر کنید", "Pistachio", 30, 200, 20),
        ],
        "bank": [("Rial", 5000), ("Dollar", 40), ("Oil", 40), ("Food", 40)],
        "ambassadors": [
            ("Italy", 20, "نفت؟ این روزها تانکرها جلوی بندرهای ما صف کشیده‌اند و نفت از آب معدنی "
                          "ارزان‌تر شده است. اما برای فرش دستباف و پستهٔ شما سر و دست می‌شکنیم."),
            ("France", 90, "سرآشپزهای ما زعفران و خاویار می‌خواهند و خوب هم می‌پردازند. در عوض دارو و "
                           "ماشین‌آلات کشاورزی داریم. نفت نفرستید، لطفاً؛ انبارهایمان جا ندارد."),
            ("England", 170, "فرش ایرانی در خانه‌های ما از مبل هم عزیزتر است؛ مهمان‌ها حق ندارند رویش "
                             "چای بریزند. فرش و پسته بفرستید، دلار و دارو می‌دهیم. نفت و ریال نه."),
            ("Japan", 260, "خاویار شما در رستوران‌های ما نوبت رزرو دارد. تراشه و خودرو آماده است؛ نفت "
                           "را هم می‌خریم، اما با قیمت امروز… بهتر است درباره‌اش حرف نزنیم."),
            ("Italy", 400, "هنوز جای چند تخته فرش در ویترین‌های ما خالی است. پیشنهادتان را بفرستید؛ "
                           "قهوه‌اش با ما."),
        ],
        "settings": {
            "MissionBestTime": 390, "MissionWorstTime": 1140,
            "AvRewardStep": 70,
            "MissionDealCapacity": 6500,
            "ShowBaseValue": False,
            "DepositOpenTrigger": 6000, "DepositCapacity": 2500,
            "OpenDepositByTime": False, "DepositOpenTime": 300,
        },
        "worst_av": 0.97, "best_av": 1.8,
        "walkthrough": [
            ("Japan", {"Caviar": 10}, {"Chipset": 8, "AgriculturalMachinery": 5}),
            ("France", {"Saffron": 20}, {"MedicalGood": 54}),
            ("Italy", {"Rug": 15}, {"Car": 12, "Coffee": 25}),
            ("England", {"Pistachio": 30}, {"MedicalGood": 49}),
            ("Japan", {"Pistachio": 30}, {"Chipset": 7, "Cellphone": 6}),
            ("England", {"Fruit": 60}, {"MedicalGood": 38}),
        ],
    },
    {
        "number": 9,
        "impeachment": "story.congress.impeachment.09",
        "description": "راه‌های دریایی بسته شده و کشتی‌ها پشت تنگه‌ها مانده‌اند. بیمارستان‌ها دارو و "
                       "نانوایی‌ها گندم می‌خواهند؛ جنس باید از راه خشکی، از تنها بندر باز منطقه یا "
                       "حتی از دزدان دریایی برسد.",
        # Energy and goods for the land routes, and a few dollars the pirates would take.
        "player": [("Oil", 70), ("CNG", 80), ("Pistachio", 40), ("Plastic", 200), ("Cloth", 60),
                   ("ElectricalGoods", 10), ("Saffron", 10), ("Dollar", 30), ("Rial", 6000)],
        "partners": [
            # Cheap medicine and grain, but few of its ships get through the straits.
            {"country": "India", "cargo": 75,
             "holds": [("MedicalGood", 30), ("Wheat", 300), ("Food", 200), ("Seed", 200), ("Coffee", 80),
                       ("Cloth", 150)],
             "hates": ["Rug", "Plastic"],
             "love_buy": ["Oil", "CNG", "Pistachio"],
             "love_sell": ["MedicalGood", "Wheat", "Coffee"]},
            # The one port still open, and it knows it: its medicine comes dear.
            {"country": "Djibouti", "cargo": 70,
             "holds": [("MedicalGood", 80), ("Food", 200), ("Meet", 60), ("Coffee", 60), ("Cloth", 40),
                       ("Fruit", 80)],
             "hates": ["Rial", "Dung"],
             "love_buy": ["Oil", "Plastic", "Cloth"],
             "love_sell": ["MedicalGood", "Food", "Coffee"]},
            # The road east: trucks ready, short of gas and electrical goods, rich in saffron.
            {"country": "Afghanistan", "cargo": 45,
             "holds": [("Saffron", 40), ("Fruit", 200), ("Wheat", 150), ("Seed", 100), ("Meet", 50),
                       ("Dung", 200)],
             "hates": ["Rug", "Saffron"],
             "love_buy": ["CNG", "ElectricalGoods", "Oil"],
             "love_sell": ["Fruit", "Saffron", "Meet"]},
            # The road west: medicine and dollars for gas, electrical goods and plastic.
            {"country": "Iraq", "cargo": 50,
             "holds": [("MedicalGood", 50), ("Food", 100), ("Dollar", 60), ("Oil", 300), ("Meet", 40),
                       ("Dung", 150), ("Rial", 5000)],
             "hates": ["Oil"],
             "love_buy": ["CNG", "ElectricalGoods", "Plastic"],
             "love_sell": ["Dollar", "Meet", "MedicalGood"]},
            # Closed seas are good business for them: everything, at a price, for dollars and food.
            {"country": "Pirate", "cargo": 65,
             "holds": [("MedicalGood", 30), ("Food", 80), ("Car", 10), ("Cellphone", 25), ("Caviar", 20),
                       ("Oil", 100)],
             "hates": ["Rial", "Contract", "Popularity"],
             "love_buy": ["Dollar", "Oil", "MedicalGood"],
             "love_sell": ["Car", "Caviar", "MedicalGood"]},
        ],
        "main": [
            import_task("۴۰ واحد کالای پزشکی برای بیمارستان‌ها وارد کنید", "MedicalGood", 40, 300, 30),
            import_task("۱۵۰ واحد مواد غذایی برای شهرهای مرزی وارد کنید", "Food", 150, 200, 20),
            import_task("۲۰۰ واحد گندم برای نانوایی‌ها وارد کنید", "Wheat", 200, 200, 20),
        ],
        "side": [
            export_task("۴۰ واحد گاز طبیعی فشرده از راه خشکی صادر کنید", "CNG", 40, 200, 20),
            import_task("۴۰ واحد گوشت برای بازار وارد کنید", "Meet", 40, 200, 20),
        ],
        "bank": [("Rial", 6000), ("Dollar", 30), ("Food", 60), ("MedicalGood", 10)],
        "ambassadors": [
            ("Djibouti", 20, "بندر ما تنها بندر باز منطقه است و این را همه می‌دانند، حتی حسابدارهای ما. "
                             "دارو داریم، اما ارزان نه. نفت، پوشاک و پلاستیک بیاورید."),
            ("India", 70, "داروی ارزان داریم، اما کشتی‌هایمان پشت تنگه مانده‌اند و فقط چند محموله "
                          "رسیده است. گندم و غذا تا بخواهید هست؛ نفت و گاز بفرستید."),
            ("Afghanistan", 140, "جادهٔ ما باز است و کامیون‌ها آماده. گاز و لوازم برقی بدهید، میوه و "
                                 "گوشت و زعفران بگیرید. فقط زعفران و فرش نفرستید؛ زیره به کرمان "
                                 "نمی‌برند!"),
            ("Iraq", 220, "مرز زمینی ما همیشه باز است. گاز، لوازم برقی و پلاستیک بیاورید تا دارو و دلار "
                          "بدهیم. نفت نه، ممنون؛ این را هر سال به شما می‌گوییم."),
            ("Pirate", 320, "ناخدا سلام می‌رساند و می‌گوید دریا بسته است، اما نه برای ما! دارو و غذا "
                            "داریم، با قیمت ویژهٔ روزهای سخت. ریال و قرارداد را مثل همیشه جا بگذارید."),
        ],
        "settings": {
            "MissionBestTime": 420, "MissionWorstTime": 1200,
            "AvRewardStep": 80,
            "MissionDealCapacity": 6500,
            "ShowBaseValue": False,
            # Hard times: the bank opens by the clock, whatever the player holds.
            "DepositOpenTrigger": 6000, "DepositCapacity": 3000,
            "OpenDepositByTime": True, "DepositOpenTime": 240,
        },
        "worst_av": 0.97, "best_av": 1.8,
        "walkthrough": [
            ("India", {"Oil": 30}, {"MedicalGood": 30, "Food": 54}),
            ("India", {"CNG": 40}, {"Wheat": 200, "Food": 16}),
            ("India", {"Pistachio": 40}, {"Food": 100, "Coffee": 37}),
            ("Iraq", {"ElectricalGoods": 10, "Plastic": 100}, {"MedicalGood": 10, "Dollar": 60, "Meet": 20}),
            ("Djibouti", {"Cloth": 60}, {"Coffee": 59, "Meet": 20}),
            ("India", {"Oil": 12}, {"Coffee": 43}),
            ("Afghanistan", {"Oil": 28}, {"Saffron": 38}),
            ("Iraq", {"CNG": 40}, {"MedicalGood": 30}),
        ],
    },
    {
        "number": 10,
        "impeachment": "story.congress.impeachment.10",
        "description": "آخرین مأموریت: بزرگ‌ترین و متوازن‌ترین معاملهٔ دوران وزارت، با دوستان قدیمی. "
                       "ماشین‌آلات برای مزرعه‌ها، فناوری برای کارخانه‌ها و نفت برای خریداران؛ فرصتی "
                       "منصفانه تا محبوبیت از دست رفته برگردد.",
        # Enough of everything for a big deal, and the rials nobody wants, once more.
        "player": [("Oil", 100), ("CNG", 60), ("Saffron", 30), ("Pistachio", 50), ("Caviar", 10),
                   ("Rug", 12), ("Fruit", 100), ("Plastic", 150), ("Dollar", 20), ("Rial", 6000)],
        "partners": [
            # The friendly neighbour of the first mission: food, cloth and cars for energy.
            {"country": "Turkey", "cargo": 50,
             "holds": [("Food", 250), ("Cloth", 150), ("Wheat", 200), ("Chocolate", 100), ("Car", 10),
                       ("ElectricalGoods", 30), ("Fruit", 150)],
             "hates": ["Rial"],
             "love_buy": ["Oil", "CNG", "Caviar"],
             "love_sell": ["Food", "Cloth", "Car"]},
            # The workshop of the world again: the phones and chips of the value task.
            {"country": "Chine", "cargo": 65,
             "holds": [("Cellphone", 40), ("ElectricalGoods", 60), ("Chipset", 15), ("AgriculturalMachinery", 6),
                       ("Toy", 100), ("Plastic", 200), ("Cloth", 100)],
             "hates": ["Fruit", "Dung"],
             "love_buy": ["Oil", "Saffron", "Pistachio", "Rug"],
             "love_sell": ["Cellphone", "ElectricalGoods", "Chipset"]},
            # Farm machines, grain and medicine; has oil and gas enough for a continent.
            {"country": "Russia", "cargo": 60,
             "holds": [("AgriculturalMachinery", 10), ("Wheat", 400), ("MedicalGood", 80), ("Car", 12),
                       ("Oil", 300), ("CNG", 200), ("Caviar", 30), ("Chipset", 6)],
             "hates": ["Oil", "CNG"],
             "love_buy": ["Fruit", "Pistachio", "Saffron"],
             "love_sell": ["AgriculturalMachinery", "Wheat", "MedicalGood"]},
            # Far across the ocean and slow to ship; pays well for medicine, food and grain.
            {"country": "Venezuela", "cargo": 75,
             "holds": [("Oil", 300), ("Coffee", 100), ("Chocolate", 100), ("Food", 150), ("Fruit", 120),
                       ("Dollar", 100)],
             "hates": ["Oil"],
             "love_buy": ["MedicalGood", "Food", "Wheat"],
             "love_sell": ["Coffee", "Chocolate"]},
            # The small neighbour whose factories still wait for gas.
            {"country": "Armenia", "cargo": 45,
             "holds": [("Food", 80), ("Cloth", 60), ("Fruit", 120), ("Chocolate", 40), ("Toy", 20),
                       ("Dung", 300)],
             "hates": ["Fruit"],
             "love_buy": ["CNG", "Oil", "Plastic"],
             "love_sell": ["Food", "Cloth"]},
        ],
        "main": [
            import_task("۸ دستگاه ماشین کشاورزی برای فصل کشت وارد کنید", "AgriculturalMachinery", 8, 300, 30),
            # The goods it counts are named in the first missions' titles.
            value_task("ارزش کالاهای فناوری انبار را به ۱۵٬۰۰۰ برسانید",
                       TECH, 15000, 300, 30),
            export_task("۴۰ واحد نفت به دوستان قدیمی صادر کنید", "Oil", 40, 250, 30),
        ],
        "side": [
            import_task("۶۰ واحد کالای پزشکی برای ذخیرهٔ بیمارستان‌ها وارد کنید", "MedicalGood", 60, 300, 30),
            export_task("۲۰ واحد زعفران صادر کنید", "Saffron", 20, 200, 20),
        ],
        "bank": [("Rial", 6000), ("Dollar", 40), ("Wheat", 80), ("MedicalGood", 10)],
        "ambassadors": [
            ("Turkey", 20, "همسایهٔ قدیمی، باز هم سلام! انبارهای ما مثل روز اول پر است. نفت و گاز "
                           "بفرستید؛ ریال را هم که می‌دانید، حسابدارهای ما هنوز قرص سرگیجه می‌خورند."),
            ("Chine", 80, "برای آخرین معامله بهترین تلفن‌ها و لوازم برقی‌مان را کنار گذاشته‌ایم. نفت، "
                          "زعفران و پسته بیاورید؛ میوه هنوز هم نه، قرنطینهٔ ما حافظهٔ خوبی دارد."),
            ("Russia", 150, "ماشین کشاورزی، گندم و دارو داریم. نفت و گازتان را نگه دارید، خودمان به "
                            "اندازهٔ یک قاره داریم؛ اما میوه و پسته و زعفران همیشه خوش آمدند."),
            ("Venezuela", 230, "از آن سوی اقیانوس سلام! قهوه و شکلات داریم و برای دارو، غذا و گندم خوب "
                               "می‌پردازیم. نفت نه، رفیق؛ خودمان روی نفت خوابیده‌ایم."),
            ("Armenia", 330, "کارخانه‌های ما هنوز چشم‌انتظار گازند. برای آخرین بار هم که شده، گاز و "
                             "نفت بفرستید؛ غذا و پوشاک آماده است."),
        ],
        "settings": {
            "MissionBestTime": 450, "MissionWorstTime": 1260,
            "AvRewardStep": 80,
            "MissionDealCapacity": 7000,
            "ShowBaseValue": False,
            "DepositOpenTrigger": 7000, "DepositCapacity": 3000,
            "OpenDepositByTime": False, "DepositOpenTime": 300,
        },
        "worst_av": 0.97, "best_av": 2.0,
        "walkthrough": [
            ("Chine", {"Oil": 20}, {"Cellphone": 14}),
            ("Chine", {"Oil": 20}, {"Cellphone": 14}),
            ("Chine", {"Saffron": 20}, {"Cellphone": 12, "Chipset": 7}),
            ("Chine", {"Rug": 12}, {"ElectricalGoods": 29}),
            ("Russia", {"Fruit": 100}, {"AgriculturalMachinery": 10, "MedicalGood": 14}),
            ("Russia", {"Pistachio": 50, "Saffron": 10}, {"MedicalGood": 46}),
            ("Turkey", {"Oil": 20, "Caviar": 10}, {"Car": 10, "Food": 70}),
            ("Armenia", {"CNG": 60}, {"Food": 80, "Cloth": 60}),
            ("Venezuela", {"Plastic": 150}, {"Coffee": 94}),
        ],
    },
]
