"""Checks of the authored mission tables (mission_tables.py) against the pack's authoring
conventions: how many partners, tasks and messages a mission has, which resources it trades,
and the Persian of its texts. Whether the missions can be played is for the game to say: the
content check plays them by their own rules.
"""
import re

from mission_tables import OVERRIDES, TRADE_GOODS


class ContentFault(Exception):
    pass


def fail(mission, message):
    raise ContentFault("mission %02d: %s" % (mission, message))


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


