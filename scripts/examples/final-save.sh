#!/usr/bin/env bash
# Prepares a save that opens on the final result, with a ten-turn history to fill its charts:
#   bash scripts/examples/final-save.sh DIR
#   tolvaris --headless --save DIR --script scripts/examples/final.script
# FINAL_TURN and FINAL_STREAM say where the final result sits in the game (the index of the
# turn and the final result's place in that turn's list); unset, they are read from
# the story's turns (assets/story). POPULARITY is the final popularity.
set -euo pipefail
dir="${1:?usage: final-save.sh DIR}"
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
game="${TOLVARIS:-${TOLVARIS_BUILD_DIR:-$root/build}/tolvaris}"
if [[ -z "${FINAL_TURN:-}" || -z "${FINAL_STREAM:-}" ]]; then
  read -r found_turn found_stream < <(python3 - "$root/assets/story" <<'PY'
import glob, json, os, sys
# The turns may be written in any file of the story folder.
assets = {}
for path in sorted(glob.glob(os.path.join(sys.argv[1], "*.json"))):
    for asset in json.load(open(path, encoding="utf-8")).get("assets", []):
        assets[asset.get("id")] = asset
for turn, turn_id in enumerate(assets["game.data"]["GameData"]):
    items = assets[turn_id]["TurnData"]
    if "result.final" in items:
        print(turn, items.index("result.final"))
        break
else:
    sys.exit("final-save.sh: no turn of game.data holds result.final")
PY
  )
  FINAL_TURN="${FINAL_TURN:-$found_turn}"
  FINAL_STREAM="${FINAL_STREAM:-$found_stream}"
fi
POPULARITY="${POPULARITY:-83.5}"
mkdir -p "$dir"
set_pref() { "$game" prefs --save "$dir" set "$1" "$2" "$3" >/dev/null; }

set_pref TurnNumSaveName_SaveName int "$FINAL_TURN"
set_pref TurnManagerStreamIndexSaveName_SaveName int "$FINAL_STREAM"
set_pref PlayerPassedCongress_SaveName int 1
set_pref PlayerPopularitySave_Record01 float "$POPULARITY"
set_pref PlayerPopularitySave float "$POPULARITY"

# The popularity at the end of each turn and each turn's best score.
popularity=(52 47 58 63 55 61 70 74 79 "$POPULARITY")
scores=(21340 19860 26420 27150 31930 33280 42170 47620 45940 58310)
for turn in 0 1 2 3 4 5 6 7 8 9; do
  set_pref "TurnPopularity_$turn" float "${popularity[$turn]}"
  set_pref "BestScoreTurn_$turn" float "${scores[$turn]}"
done

# The deals of the game by grade, best first.
set_pref DealQuality_AmazingCountSave int 2
set_pref DealQuality_GreatCountSave int 4
set_pref DealQuality_veryGoodCountSave int 6
set_pref DealQuality_GoodCountSave int 9
set_pref DealQuality_MediumCountSave int 5
set_pref DealQuality_BadCountSave int 3
set_pref DealQuality_VeryBadCountSave int 1
set_pref DealQuality_TerribleCountSave int 1
