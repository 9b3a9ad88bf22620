#!/usr/bin/env bash
# Stores what the game does now as the expectation of every whole-game regression run
# (tests/golden/runs.json): builds the game and the tests, plays each run and writes its
# NAME.save.json and NAME.log into tests/golden/. Review the change with `git diff tests/golden`.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${TOLVARIS_BUILD_DIR:-$root/build}"
bash "$root/scripts/build.sh" tolvaris tolvaris_tests
TOLVARIS_GOLDEN_REFRESH=1 "$build/tests/tolvaris_tests" --gtest_filter='Runs/GoldenRunTest.*' --gtest_brief=1
git -C "$root" status --short -- tests/golden
