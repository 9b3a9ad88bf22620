"""The trading missions 3 to 6, written like those of mission_tables.py (see its description).

The middle of the game: a hard winter in Europe, a drought at home, a shortage of dollars and a
push for industry. Each one asks a little more than the one before: a higher best value, a
shorter best time, pickier partners and a bank that opens later.
"""
from mission_tasks import TECH, export_task, import_task, value_task  # noqa: F401

# Authored prices of these missions, (mission, country, resource) -> (SellValue, BuyValue).
MIDDLE_OVERRIDES = {}

MIDDLE_MISSIONS = [
    {
        "number": 3,
        "impeachment": "story.congress.impeachment.03",
        "description": "زمستانی سخت اروپا را در خود فرو برده است: نفت و گاز ما را برای گرمای خانه‌هایشان "
                       "می‌خواهند و ما در عوض خودرو و ماشین‌آلات می‌خواهیم؛ فقط ارزان نفروشید.",
        # Iran: plenty of fuel, a few luxuries, and plastic nobody in Paris wants.
        "player": [("Oil", 70), ("CNG", 60), ("Saffron", 12), ("Caviar", 8), ("Pistachio", 25),
                   ("Rug", 6), ("Plastic", 80), ("Dollar", 15), ("Rial", 3000)],
        "partners": [
            # The factory floor of Europe: cars and machines, cold without fuel.
            {"country": "Germany", "cargo": 60,
             "holds": [("Car", 15), ("AgriculturalMachinery", 8), ("ElectricalGoods", 40), ("Chipset", 8),
                       ("MedicalGood", 30), ("Chocolate", 60), ("Toy", 50)],
             "hates": ["Rial", "Dung"],
             "love_buy": ["Oil", "CNG", "Rug"],
             "love_sell": ["Car", "AgriculturalMachinery", "ElectricalGoods"]},
            # Tractors, coffee and good food; proud of its own pistachios.
            {"country": "Italy", "cargo": 55,
             "holds": [("AgriculturalMachinery", 10), ("Car", 8), ("Coffee", 80), ("Food", 150), ("Cloth", 100),
                       ("Chocolate", 60), ("ElectricalGoods", 30)],
             "hates": ["Pistachio"],
             "love_buy": ["CNG", "Oil", "Saffron"],
             "love_sell": ["AgriculturalMachinery", "Coffee", "Car"]},
            # The pharmacy and the fashion house: medicine and clothes, mad about caviar and saffron.
            {"country": "France", "cargo": 50,
             "holds": [("MedicalGood", 60), ("Cloth", 120), ("Chocolate", 80), ("Food", 150), ("Wheat", 200),
                       ("Car", 6), ("Toy", 40)],
             "hates": ["Plastic"],
             "love_buy": ["Caviar", "Saffron", "Oil"],
             "love_sell": ["MedicalGood", "Cloth", "Chocolate"]},
            # Has oil of its own under the sea, so pays little for ours; pays well for luxuries.
            {"country": "England", "cargo": 70,
             "holds": [("Chipset", 12), ("MedicalGood", 50), ("Cloth", 80), ("Coffee", 40), ("Contract", 6),
                       ("Cellphone", 20), ("Car", 5)],
             "hates": ["Rial"],
             "love_buy": ["Saffron", "Caviar", "Rug", "Pistachio"],
             "love_sell": ["Chipset", "MedicalGood", "Contract"]},
        ],
        "main": [
            export_task("۳۰ واحد نفت برای گرمای خانه‌های اروپا صادر کنید", "Oil", 30, 200, 25),
            export_task("۲۵ واحد گاز طبیعی فشرده صادر کنید", "CNG", 25, 200, 25),
            import_task("۶ دستگاه خودرو وارد کنید", "Car", 6, 250, 30),
        ],
        "side": [
            import_task("۳ دستگاه ماشین کشاورزی برای کشت بهاره وارد کنید", "AgriculturalMachinery", 3,
                        250, 30),
            import_task("۳۰ واحد کالای پزشکی برای فصل سرماخوردگی وارد کنید", "MedicalGood", 30, 300, 30),
        ],
        "bank": [("Dollar", 30), ("Rial", 5000), ("CNG", 20), ("MedicalGood", 5)],
        "ambassadors": [
            ("Germany", 20, "زمستان امسال بی‌رحم است و کارخانه‌های ما از سرما می‌لرزند. نفت و گاز بفرستید، "
                            "خودرو و ماشین‌آلات تحویل بگیرید. فقط ریال نه؛ ماشین‌حساب‌های ما جای این "
                            "همه صفر را ندارند."),
            ("Italy", 80, "ماشین‌آلات کشاورزی ما حرف ندارد و قهوه‌مان هم. برای گاز بهترین نرخ اروپا را "
                          "می‌دهیم. فقط پسته نفرستید؛ شیرینی‌پزهای ما جز به پستهٔ خودشان قسم نمی‌خورند."),
            ("France", 160, "داروخانه‌ها و انبارهای پوشاک ما پر است. در عوض خاویار و زعفران می‌خواهیم؛ "
                            "سرآشپزهای ما بی آن‌ها اعتصاب کرده‌اند. پلاستیک هم نه، خواهش می‌کنیم."),
            ("England", 240, "مه این روزها از همیشه غلیظ‌تر است. تراشهٔ الکترونیکی و دارو داریم و برای زعفران "
                             "و فرش دستباف خوب می‌پردازیم؛ نفت اما زیر دریای خودمان هم پیدا می‌شود."),
            ("Germany", 380, "خودروهای ما هنوز در بندر منتظر نفت شما هستند. عجله کنید؛ زمستان منتظر "
                             "هیچ‌کس نمی‌ماند!"),
        ],
        "settings": {
            "MissionBestTime": 270, "MissionWorstTime": 960,
            "AvRewardStep": 50,
            "MissionDealCapacity": 5000,
            "ShowBaseValue": False,
            "DepositOpenTrigger": 5000, "DepositCapacity": 2000,
            "OpenDepositByTime": False, "DepositOpenTime": 240,
        },
        # Falling under the worst value costs popularity counted from the best value, a cliff: the
        # worst stays a little under the start, and the best value climbs mission by mission.
        "worst_av": 0.95, "best_av": 1.55,
        "walkthrough": [
            ("Germany", {"Oil": 30}, {"Car": 11}),
            ("Italy", {"CNG": 25}, {"AgriculturalMachinery": 7}),
            ("France", {"Caviar": 8}, {"MedicalGood": 34}),
            ("England", {"Saffron": 12, "Rug": 4}, {"Chipset": 12}),
        ],
    },
    {
        "number": 4,
        "impeachment": "story.congress.impeachment.04",
        "description": "خشکسالی کشتزارها را تشنه گذاشته است: نانوایی‌ها گندم می‌خواهند و کشاورزها بذر. "
                       "میوه و پستهٔ باغ‌ها را پیش از خراب شدن بفروشید و نان مردم را برسانید.",
        # Iran: the orchards that survived gave fruit and pistachio; little grain is left.
        "player": [("Fruit", 140), ("Pistachio", 60), ("Oil", 40), ("CNG", 30), ("Saffron", 15), ("Caviar", 4),
                   ("Plastic", 60), ("Dollar", 10), ("Rial", 4000)],
        "partners": [
            # The granary of the north: wheat, seed and cheap tractors; oil and caviar of its own.
            {"country": "Russia", "cargo": 65,
             "holds": [("Wheat", 400), ("Seed", 200), ("AgriculturalMachinery", 8), ("Oil", 200), ("Caviar", 20),
                       ("Food", 100), ("Cloth", 60)],
             "hates": ["Oil", "Caviar"],
             "love_buy": ["Fruit", "Pistachio", "Saffron"],
             "love_sell": ["Wheat", "Seed", "AgriculturalMachinery"]},
            # Far away and generous: meat, coffee and food; its own tropical fruit is enough.
            {"country": "Brazil", "cargo": 75,
             "holds": [("Meet", 120), ("Food", 200), ("Coffee", 100), ("Wheat", 200), ("Seed", 150),
                       ("Chocolate", 80), ("Fruit", 150)],
             "hates": ["Fruit"],
             "love_buy": ["Caviar", "Saffron", "Pistachio"],
             "love_sell": ["Meet", "Coffee", "Food"]},
            # Seed and coffee from the mountains; keeps its rivers clean of plastic.
            {"country": "Colombia", "cargo": 70,
             "holds": [("Coffee", 120), ("Seed", 200), ("Fruit", 150), ("Wheat", 150), ("Chocolate", 60),
                       ("Cloth", 80)],
             "hates": ["Plastic", "Coffee"],
             "love_buy": ["Saffron", "CNG", "Caviar"],
             "love_sell": ["Coffee", "Seed", "Fruit"]},
            # The Gulf's fruit market: pays well for fruit and pistachio, in cheap dollars.
            {"country": "UnitedArabEmirates", "cargo": 45,
             "holds": [("Dollar", 150), ("Food", 150), ("Cellphone", 20), ("ElectricalGoods", 30), ("Plastic", 200),
                       ("Meet", 60)],
             "hates": ["Oil"],
             "love_buy": ["Fruit", "Pistachio", "Saffron"],
             "love_sell": ["Dollar", "Cellphone", "ElectricalGoods"]},
        ],
        "main": [
            import_task("۱۵۰ واحد گندم برای نانوایی‌ها وارد کنید", "Wheat", 150, 250, 30),
            import_task("۱۲۰ واحد بذر برای کشت پاییزه وارد کنید", "Seed", 120, 200, 25),
            export_task("۶۰ واحد میوه را پیش از خراب شدن صادر کنید", "Fruit", 60, 200, 25),
        ],
        "side": [
            export_task("۳۰ واحد پسته صادر کنید", "Pistachio", 30, 250, 30),
            import_task("۳۰ واحد گوشت به جای دام‌های تلف‌شده وارد کنید", "Meet", 30, 300, 30),
        ],
        "bank": [("Wheat", 80), ("Dollar", 30), ("Rial", 6000), ("Food", 40)],
        "ambassadors": [
            ("Russia", 25, "انبارهای گندم ما لبریز است و بذر هم کم نداریم. در عوض میوه و پسته بفرستید؛ "
                           "زمستان‌های ما طولانی است و مردم هوس هلو کرده‌اند. نفت و خاویار نه، ممنون؛ "
                           "خودمان داریم."),
            ("UnitedArabEmirates", 90, "خریداران ما برای میوه و پستهٔ شما سر و دست می‌شکنند. دلار نقد هم "
                                       "داریم؛ فقط نفت نفرستید، این را که دفعهٔ قبل هم گفته بودیم."),
            ("Brazil", 170, "گوشت و قهوه و مواد غذایی از آن سوی اقیانوس آماده است؛ خاویار و زعفران بدهید. "
                            "میوه لازم نیست؛ در کشور ما موز از درخت‌های کنار خیابان هم می‌ریزد."),
            ("Colombia", 260, "بذر مرغوب داریم و قهوه‌ای که تعریفش را شنیده‌اید. قهوه برای ما نفرستید؛ "
                              "زیره به کرمان بردن است. پلاستیک هم نه؛ رودخانه‌هایمان را تمیز نگه می‌داریم."),
            ("Russia", 400, "کشتی گندم هنوز لنگر نکشیده است. اگر نان مردم‌تان را می‌خواهید، زودتر "
                            "پیشنهادتان را بفرستید."),
        ],
        "settings": {
            "MissionBestTime": 300, "MissionWorstTime": 960,
            "AvRewardStep": 50,
            "MissionDealCapacity": 5000,
            "ShowBaseValue": False,
            "DepositOpenTrigger": 5000, "DepositCapacity": 2000,
            "OpenDepositByTime": False, "DepositOpenTime": 300,
        },
        "worst_av": 0.95, "best_av": 1.6,
        "walkthrough": [
            ("Russia", {"Fruit": 60, "Pistachio": 10}, {"Wheat": 150, "Seed": 50}),
            ("Colombia", {"Saffron": 10, "CNG": 25}, {"Seed": 70, "Coffee": 80}),
            ("Brazil", {"Caviar": 4, "Pistachio": 10, "Oil": 20}, {"Meet": 71}),
            ("UnitedArabEmirates", {"Pistachio": 20, "Saffron": 5}, {"Dollar": 58}),
        ],
    },
    {
        "number": 5,
        "impeachment": "story.congress.impeachment.05",
        "description": "دلار در بازار کمیاب شده و بیشتر شرکای خارجی ریال را پس می‌زنند. کالا در برابر کالا "
                       "معامله کنید، ذخایر ارزی را دوباره پر کنید و بازار را بی تلفن همراه نگذارید.",
        # Iran: oil and plastic to barter with, a heap of rials and hardly a dollar.
        "player": [("Oil", 90), ("CNG", 40), ("Pistachio", 30), ("Saffron", 15), ("Rug", 8), ("Plastic", 120),
                   ("Dollar", 5), ("Rial", 6000)],
        "partners": [
            # Floats on oil but short of everything else; pays in dollars and coffee, never for rials.
            {"country": "Venezuela", "cargo": 75,
             "holds": [("Dollar", 80), ("Coffee", 100), ("Chocolate", 100), ("Fruit", 120), ("Cloth", 60),
                       ("Oil", 300)],
             "hates": ["Oil", "Rial"],
             "love_buy": ["Plastic", "Pistachio", "CNG"],
             "love_sell": ["Dollar", "Coffee", "Chocolate"]},
            # The old barter partner: grain, machines and cars for our orchards' crops, not rials.
            {"country": "Russia", "cargo": 65,
             "holds": [("Wheat", 300), ("AgriculturalMachinery", 6), ("Car", 10), ("MedicalGood", 40),
                       ("Seed", 150), ("Dollar", 40), ("Caviar", 20)],
             "hates": ["Oil", "Caviar", "Rial"],
             "love_buy": ["Pistachio", "Saffron", "Fruit"],
             "love_sell": ["Wheat", "AgriculturalMachinery", "Car"]},
            # Phones and clothes for oil; makes plastic by the mountain and will not take rials.
            {"country": "Chine", "cargo": 60,
             "holds": [("Cellphone", 40), ("ElectricalGoods", 50), ("Chipset", 10), ("Cloth", 150), ("Toy", 100),
                       ("Plastic", 200), ("Car", 8)],
             "hates": ["Rial", "Plastic"],
             "love_buy": ["Oil", "Saffron", "Rug", "Pistachio"],
             "love_sell": ["Cellphone", "ElectricalGoods", "Cloth"]},
            # Pays in won, and in nothing else; will not touch a dollar.
            {"country": "NorthKorea", "cargo": 55,
             "holds": [("Won", 5000), ("Cloth", 100), ("Dung", 200), ("Toy", 60), ("Chipset", 4), ("Seed", 80)],
             "hates": ["Dollar"],
             "love_buy": ["Oil", "Plastic", "Food"],
             "love_sell": ["Won", "Cloth", "Toy"]},
            # The friend who still takes rials: cloth, fruit and seed; grows its own pistachios.
            {"country": "Syria", "cargo": 50,
             "holds": [("Cloth", 120), ("Fruit", 100), ("Seed", 100), ("Food", 60), ("Wheat", 80), ("Dollar", 20)],
             "hates": ["Pistachio"],
             "love_buy": ["Oil", "CNG", "Rial"],
             "love_sell": ["Cloth", "Fruit", "Seed"]},
        ],
        "main": [
            value_task("ارزش ذخایر ارزی (دلار و وون) را به ۵٬۰۰۰ برسانید", ["Dollar", "Won"], 5000, 300, 30),
            import_task("۲۰ دستگاه تلفن همراه برای بازار وارد کنید", "Cellphone", 20, 250, 30),
            export_task("۴۰ واحد نفت در برابر کالا صادر کنید", "Oil", 40, 200, 25),
        ],
        "side": [
            import_task("۸۰ واحد پوشاک وارد کنید", "Cloth", 80, 250, 30),
            export_task("۱۰۰ واحد پلاستیک انباشته را صادر کنید", "Plastic", 100, 250, 30),
        ],
        "bank": [("Dollar", 40), ("Rial", 8000), ("Oil", 20), ("Cloth", 30)],
        "ambassadors": [
            ("Chine", 20, "تلفن همراه و پوشاک فراوان داریم و نفت شما را با کمال میل برمی‌داریم. ریال نه، "
                          "پلاستیک هم نه؛ ما خودمان کوه‌کوه پلاستیک می‌سازیم."),
            ("NorthKorea", 70, "درود رفیق! هرچه بخواهید با وون می‌پردازیم؛ پولی استوار و بی‌دردسر. "
                               "دلار را همان‌جا که هست نگه دارید، ما به آن دست نمی‌زنیم."),
            ("Venezuela", 150, "نفت؟ ما روی دریای نفت نشسته‌ایم، دوست عزیز. پلاستیک و پسته بفرستید، "
                               "دلار و قهوه بگیرید. شکلات هم اگر خواستید، تعارف نکنید."),
            ("Syria", 230, "ما هنوز ریال شما را قبول داریم و در عوض پوشاک و بذر می‌دهیم. فقط پسته "
                           "نفرستید؛ پستهٔ حلب خودمان زبانزد است."),
            ("Russia", 330, "گندم و ماشین‌آلات کشاورزی آماده است؛ برای پسته و زعفران شما جا باز کرده‌ایم. "
                            "نفت و خاویار را هم که می‌دانید، خودمان داریم."),
        ],
        "settings": {
            "MissionBestTime": 330, "MissionWorstTime": 1020,
            "AvRewardStep": 60,
            "MissionDealCapacity": 6000,
            "ShowBaseValue": False,
            # The bank has dollars, but opens only when the player's holdings have run low.
            "DepositOpenTrigger": 5500, "DepositCapacity": 2000,
            "OpenDepositByTime": False, "DepositOpenTime": 300,
        },
        "worst_av": 0.95, "best_av": 1.65,
        "walkthrough": [
            ("Chine", {"Oil": 30}, {"Cellphone": 21}),
            ("NorthKorea", {"Oil": 10, "Plastic": 50}, {"Won": 1700}),
            ("Venezuela", {"Plastic": 50, "Pistachio": 20}, {"Dollar": 42}),
            ("Syria", {"Rial": 4000}, {"Cloth": 90, "Seed": 100}),
            ("Russia", {"Saffron": 15, "Pistachio": 10}, {"AgriculturalMachinery": 6, "Wheat": 60}),
        ],
    },
    {
        "number": 6,
        "impeachment": "story.congress.impeachment.06",
        "description": "خط‌های تولید تراشه می‌خواهند و کشت صنعتی ماشین‌آلات. نفت و پلاستیک پتروشیمی‌ها را "
                       "با شرکای صنعتی معامله کنید؛ حساب‌وکتاب بازار فناوری دقیق است.",
        # Iran: oil, gas and a mountain of petrochemical plastic; few luxuries left to sell.
        "player": [("Oil", 80), ("CNG", 70), ("Plastic", 320), ("Saffron", 10), ("Caviar", 6), ("Pistachio", 20),
                   ("Dollar", 20), ("Rial", 3000)],
        "partners": [
            # Cheap chipsets and cars, hungry for oil and gas; would rather be paid in won than rials.
            {"country": "SouthKorea", "cargo": 55,
             "holds": [("Chipset", 20), ("Cellphone", 30), ("ElectricalGoods", 50), ("Car", 12),
                       ("AgriculturalMachinery", 6), ("Won", 4000)],
             "hates": ["Rial"],
             "love_buy": ["Oil", "CNG", "Pistachio"],
             "love_sell": ["Chipset", "Car", "Cellphone"]},
            # Precise and picky as ever: chipsets and machines, never plastic or rials.
            {"country": "Japan", "cargo": 75,
             "holds": [("Chipset", 15), ("AgriculturalMachinery", 8), ("ElectricalGoods", 40), ("Car", 10),
                       ("Cellphone", 25), ("Toy", 60)],
             "hates": ["Rial", "Plastic", "Dung"],
             "love_buy": ["Oil", "CNG", "Caviar", "Saffron"],
             "love_sell": ["Chipset", "AgriculturalMachinery", "ElectricalGoods"]},
            # Machines and cars; the winter is over, its factories still want gas.
            {"country": "Germany", "cargo": 60,
             "holds": [("AgriculturalMachinery", 10), ("Car", 12), ("Chipset", 10), ("ElectricalGoods", 40),
                       ("MedicalGood", 30), ("Chocolate", 60)],
             "hates": ["Rial", "Dung"],
             "love_buy": ["Oil", "CNG", "Rug"],
             "love_sell": ["AgriculturalMachinery", "Car", "Chipset"]},
            # The workshop next door: takes our plastic for its factories, sells electrical goods.
            {"country": "Turkey", "cargo": 50,
             "holds": [("ElectricalGoods", 60), ("Car", 8), ("Cloth", 150), ("Food", 200), ("Toy", 80),
                       ("Chocolate", 80), ("Chipset", 4)],
             "hates": ["Rial"],
             "love_buy": ["Plastic", "Oil", "CNG"],
             "love_sell": ["ElectricalGoods", "Cloth", "Food"]},
        ],
        "main": [
            import_task("۱۲ تراشهٔ الکترونیکی برای خط تولید وارد کنید", "Chipset", 12, 300, 30),
            import_task("۶ دستگاه ماشین کشاورزی برای کشت صنعتی وارد کنید", "AgriculturalMachinery", 6,
                        250, 30),
            export_task("۱۵۰ واحد پلاستیک پتروشیمی صادر کنید", "Plastic", 150, 250, 30),
        ],
        "side": [
            # Tech goods as in the first two missions; the title is cut to one line.
            value_task("ارزش کالاهای فناوری انبار را به ۱۰٬۰۰۰ برسانید", TECH, 10000, 300, 30),
            export_task("۳۰ واحد گاز طبیعی فشرده صادر کنید", "CNG", 30, 250, 30),
        ],
        "bank": [("Dollar", 30), ("Rial", 6000), ("Plastic", 60), ("Chipset", 2)],
        "ambassadors": [
            ("Turkey", 20, "کارخانه‌های ما پلاستیک شما را تا آخرین کیسه می‌خرند و لوازم برقی خوب هم داریم. "
                           "ریال اما نه؛ حسابدارهای ما هنوز خاطرهٔ دفعهٔ اول را فراموش نکرده‌اند."),
            ("Japan", 90, "تراشه و ماشین‌آلات دقیق داریم و برای نفت و گاز شما نرخ خوبی می‌دهیم. "
                          "پلاستیک و ریال، مثل همیشه و با نهایت احترام، نه."),
            ("SouthKorea", 170, "تراشه‌های ما از همسایه‌ها ارزان‌تر است و خودروهایمان هم. نفت، گاز یا "
                                "پسته بفرستید؛ اگر هم دوست داشتید، مابقی را با وون حساب می‌کنیم."),
            ("Germany", 260, "زمستان گذشت، اما کارخانه‌های ما هنوز گاز می‌خواهند. ماشین‌آلات کشاورزی و خودرو "
                             "آماده است."),
            ("Japan", 420, "خط تولید شما منتظر تراشه است و کشتی ما منتظر پیشنهاد شما. لطفاً دقیق و به‌موقع."),
        ],
        "settings": {
            "MissionBestTime": 360, "MissionWorstTime": 1080,
            "AvRewardStep": 60,
            "MissionDealCapacity": 6000,
            "ShowBaseValue": False,
            "DepositOpenTrigger": 5500, "DepositCapacity": 2500,
            "OpenDepositByTime": False, "DepositOpenTime": 360,
        },
        "worst_av": 0.97, "best_av": 1.75,
        "walkthrough": [
            ("Turkey", {"Plastic": 150}, {"ElectricalGoods": 21}),
            ("Japan", {"Oil": 25}, {"Chipset": 12}),
            ("Germany", {"CNG": 30}, {"AgriculturalMachinery": 8}),
            ("SouthKorea", {"Oil": 20, "Pistachio": 20}, {"Car": 12, "Cellphone": 5}),
            ("Japan", {"Saffron": 10, "Caviar": 6}, {"Chipset": 15}),
        ],
    },
]
