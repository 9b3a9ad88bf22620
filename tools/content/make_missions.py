#!/usr/bin/env python3
"""Writes the trading missions of the content pack from the tables of mission_tables.py.

  assets/missions/mission_01.json              the first mission: friendly neighbours, plain tasks
  assets/missions/mission_02.json              the second: pickier partners, pirates, a value to hold
  assets/missions/mission_NN_walkthrough.json  each mission's sample game

Each mission file holds the mission, its countries (the player's Iran first, with the starting
inventory, then the partners) and its ambassadors' messages. Edit mission_tables.py, then run
`python3 tools/content/make_missions.py` (after `bash scripts/build.sh`: it runs the game).
`--check` writes nothing and fails, with a diff, when the pack's files are not what the tables
make (the suite runs it).

The rules are the game's, never copied here. The script writes the files into a scratch copy of
the pack, where `tolvaris author PACK update-values` prices every entry from the base table and
`tolvaris --check-content PACK` proves the missions by their own code: every main task can be
done from the starting inventory, the scoring constants make sense, and the sample game is
accepted trade by trade, finishes every main task and reaches MissionBestAV. Only a sound pack
is copied into assets/; `tolvaris author PACK playtest` prints the values reached.

The scoring constants are set here: MissionWorstAV and MissionBestAV are the starting worth (the
player's units at their own sell prices) times the mission's worst_av and best_av, to hundreds.
"""
import difflib
import json
import os
import shutil
import subprocess
import sys
import tempfile

from mission_checks import ContentFault, check_tables, fail
from mission_tables import MISSIONS, OVERRIDES

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
ASSETS = os.path.join(ROOT, "assets")
VISUALS_FILE = os.path.join(ASSETS, "trade", "visuals.json")
SCRIPT = "tools/content/make_missions.py"
BASE_ID = "trade.default_values"
PRICE_FIELDS = ("PreviewIcon", "SellValue", "BuyValue")


def game_binary():
    binary = os.environ.get("TOLVARIS") or os.path.join(
        os.environ.get("TOLVARIS_BUILD_DIR", os.path.join(ROOT, "build")), "tolvaris")
    if not os.access(binary, os.X_OK):
        raise ContentFault("no game at %s: build it first (bash scripts/build.sh) or set TOLVARIS"
                           % binary)
    return binary


def run_game(*arguments):
    return subprocess.run([game_binary(), *arguments], capture_output=True, text=True)


def load_names():
    with open(VISUALS_FILE, encoding="utf-8") as source:
        document = json.load(source)
    names = {}
    for asset in document["assets"]:
        for entry in asset.get("CountryList", []):
            names[entry["_Country"]] = entry["Name"]
    return names


# --- building the assets ---------------------------------------------------------------------

def unpriced(number, country, source, count=None):
    """An entry for the game's refresh to price; an override keeps its authored prices."""
    entry = {"Source": source}
    if count is not None:
        entry["Count"] = count
    sell, buy = 0.0, 0.0
    override = OVERRIDES.get((number, country, source))
    if override is not None:
        entry["OverrideBuySellValues"] = True
        sell, buy = override
    entry["PreviewIcon"] = ""
    entry["SellValue"] = sell
    entry["BuyValue"] = buy
    return entry


def country_id(number, country):
    return "mission.%02d.country.%s" % (number, country)


def country_asset(number, country, cargo, holds, hates=(), love_buy=(), love_sell=()):
    return {
        "type": "CountrySO", "id": country_id(number, country),
        "_Country": country,
        "AllPossibleResources": [unpriced(number, country, r, n) for r, n in holds],
        "AllHateResources": [unpriced(number, country, r) for r in hates],
        "LoveToBuyResources": [unpriced(number, country, r) for r in love_buy],
        "LoveToSellResources": [unpriced(number, country, r) for r in love_sell],
        "DefaultValues": BASE_ID,
        "CargoSendTime": cargo,
    }


def bank_entry(source, count):
    return {"Source": source, "Count": count, "PreviewIcon": "", "SellValue": 0.0, "BuyValue": 0.0}


def build(names, mission):
    """The mission's file and its sample game's file, prices left to the game's refresh."""
    number = mission["number"]
    check_tables(number, mission)
    for c in [p["country"] for p in mission["partners"]]:
        if c not in names:
            fail(number, c + " has no display name")
    player = country_asset(number, "Iran", 60, mission["player"])
    partners = [country_asset(number, p["country"], p["cargo"], p["holds"], p["hates"],
                              p["love_buy"], p["love_sell"]) for p in mission["partners"]]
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
        # Set from the priced starting inventory (set_scoring).
        "MissionBestAV": 0, "MissionWorstAV": 0,
        "RewardBestAV": 20, "RewardWorstAV": -20,
        "AvRewardStep": settings["AvRewardStep"],
        "MissionDealCapacity": settings["MissionDealCapacity"],
        "ShowBaseValue": settings["ShowBaseValue"],
        "DepositOpenTrigger": settings["DepositOpenTrigger"],
        "DepositCapacity": settings["DepositCapacity"],
        "OpenDepositByTime": settings["OpenDepositByTime"],
        "DepositOpenTime": settings["DepositOpenTime"],
        "BankResources": [bank_entry(r, n) for r, n in mission["bank"]],
        "PreviousMissionNewspaper": "newspaper.turn%02d" % number,
        "FinancialMissionNewspaper": "newspaper.financial.%02d" % number,
        "MissionImpeachment": mission.get("impeachment"),
        "TutorialList": None,
        "Ambassadors": prefix + ".ambassadors",
    }
    ambassadors = {
        "type": "AmbassadorsSO", "id": prefix + ".ambassadors",
        "_Ambassadors": [{"_Country": c, "TimeToSay": t, "WhatToSay": text}
                         for c, t, text in mission["ambassadors"]],
    }
    document = {
        "//": "Trading mission %d: the mission, its countries (the player's first) and its ambassadors. "
              "Written by %s from the base prices of assets/trade/base_values.json: edit the script "
              "and run it again." % (number, SCRIPT),
        "assets": [data, player] + partners + [ambassadors],
    }
    walkthrough = {
        "//": "A sample game of trading mission %d, replayed by the content check (tolvaris "
              "--check-content): each trade must be accepted, and it must finish every main task "
              "and reach MissionBestAV. Written by %s from tools/content/mission_tables.py: "
              "edit the tables and run the script again."
              % (number, SCRIPT),
        "assets": [{
            "type": "MissionWalkthroughSO", "id": prefix + ".walkthrough", "Mission": prefix,
            "Trades": [{"Partner": partner,
                        "Give": [{"Source": r, "Count": n} for r, n in give.items()],
                        "Receive": [{"Source": r, "Count": n} for r, n in get.items()]}
                       for partner, give, get in mission["walkthrough"]],
        }],
    }
    return document, walkthrough


def take_prices(number, document, refreshed):
    """Copies the prices and pictures the game's refresh gave each entry into the document."""
    for asset, priced in zip(document["assets"], refreshed["assets"]):
        for field, entries in asset.items():
            if not isinstance(entries, list) or not entries or not isinstance(entries[0], dict) \
                    or "Source" not in entries[0]:
                continue
            for entry, done in zip(entries, priced[field]):
                for key in PRICE_FIELDS:
                    entry[key] = done[key]
                if not entry["PreviewIcon"]:
                    fail(number, "%s %s: %s has no base price (nothing in %s for it)"
                         % (asset["id"], field, entry["Source"], BASE_ID))


def set_scoring(mission, document):
    """The worst and best values from the starting worth at the player's own sell prices."""
    data, player = document["assets"][0], document["assets"][1]
    total = sum(e["SellValue"] * e["Count"] for e in player["AllPossibleResources"])
    data["MissionBestAV"] = int(round(total * mission["best_av"], -2))
    data["MissionWorstAV"] = int(round(total * mission["worst_av"], -2))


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




def write(path, document):
    with open(path, "w", encoding="utf-8", newline="\n") as out:
        out.write(dump(document))


def mission_files(number):
    return "mission_%02d.json" % number, "mission_%02d_walkthrough.json" % number


def run_checked(*arguments):
    result = run_game(*arguments)
    if result.returncode != 0:
        raise ContentFault("tolvaris %s:\n%s%s" % (" ".join(arguments), result.stdout,
                                                   result.stderr))
    return result.stdout


def stale_files(folder, built):
    """The pack's mission files that differ from what the tables make, each with its diff."""
    stale = []
    for mission, _, _ in built:
        for name in mission_files(mission["number"]):
            made = os.path.join(folder, name)
            shipped = os.path.join(ASSETS, "missions", name)
            with open(made, encoding="utf-8") as f:
                expected = f.read().splitlines(keepends=True)
            current = []
            if os.path.exists(shipped):
                with open(shipped, encoding="utf-8") as f:
                    current = f.read().splitlines(keepends=True)
            if current != expected:
                where = os.path.join("assets", "missions", name)
                stale.append("".join(difflib.unified_diff(current, expected, where,
                                                          where + " (from the tables)")))
    return stale


def main(arguments):
    check_only = arguments == ["--check"]
    if arguments and not check_only:
        print("usage: make_missions.py [--check]", file=sys.stderr)
        return 64
    names = load_names()
    try:
        built = [(mission,) + build(names, mission) for mission in MISSIONS]
        with tempfile.TemporaryDirectory(prefix="make_missions-") as scratch:
            pack = os.path.join(scratch, "assets")
            shutil.copytree(ASSETS, pack)
            folder = os.path.join(pack, "missions")

            def put(number, document, walkthrough):
                mission_file, walkthrough_file = mission_files(number)
                write(os.path.join(folder, mission_file), document)
                write(os.path.join(folder, walkthrough_file), walkthrough)

            for mission, document, walkthrough in built:
                put(mission["number"], document, walkthrough)
            # The game prices the entries; the files keep this script's layout.
            run_checked("author", pack, "update-values")
            for mission, document, walkthrough in built:
                number = mission["number"]
                with open(os.path.join(folder, mission_files(number)[0]), encoding="utf-8") as f:
                    take_prices(number, document, json.load(f))
                set_scoring(mission, document)
                put(number, document, walkthrough)
            run_checked("--check-content", pack)
            report = run_checked("author", pack, "playtest")
            if check_only:
                stale = stale_files(folder, built)
                if stale:
                    print("".join(stale), end="")
                    print("make_missions: the mission files are not what mission_tables.py makes: "
                          "run python3 tools/content/make_missions.py", file=sys.stderr)
                    return 1
                print("the mission files are current")
                return 0
            os.makedirs(os.path.join(ASSETS, "missions"), exist_ok=True)
            for mission, _, _ in built:
                for name in mission_files(mission["number"]):
                    shutil.copyfile(os.path.join(folder, name), os.path.join(ASSETS, "missions", name))
                    print("wrote", os.path.join("assets", "missions", name))
                partners = ", ".join(names[p["country"]] + " (" + p["country"] + ")"
                                     for p in mission["partners"])
                print("  partners " + partners)
    except ContentFault as fault:
        print("make_missions: " + str(fault), file=sys.stderr)
        return 1
    print(report, end="")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
