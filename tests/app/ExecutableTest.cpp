/*
 * Runs the built game as a child process through the shell and judges it from outside: by its exit
 * code, its printed text and the files it leaves. A typical test makes a temporary folder,
 * prepares a save in it with `prefs set`, plays a script headless on that save, then reads the
 * result back as the JSON that `prefs` prints. Processes share state through the save folder
 * alone, so files and databases a test writes itself must be closed before the game starts, and
 * steps that build on one save must keep their order. Other tests hand the program bad content,
 * settings, saves or arguments and expect a distinct exit code, a precise message and untouched
 * files.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/PreferenceStore.h"
#include "engine/Reflection.h"
#include "support/GameFixture.h"
#include "support/Process.h"

namespace {

using testing_support::TempFolder;

using testing_support::ProcessResult;

std::string Quote(const std::string& text) {
  return testing_support::ShellQuote(text);
}

// Runs the game with the arguments, in `folder` when one is given.
ProcessResult Tolvaris(const std::string& arguments, const std::filesystem::path& folder = {}) {
  // The arguments are pasted into the shell line unquoted, so that one string can carry several of
  // them; paths and texts with spaces must come through Quote. Standard error is merged in, so
  // Output holds warnings too.
  std::string command = Quote(TOLVARIS_BINARY) + " " + arguments + " 2>&1";
  // With && the game does not start when the folder cannot be entered. Relative paths in the
  // arguments, and a relative TOLVARIS_BINARY as well, are then resolved from that folder.
  if (!folder.empty()) command = "cd " + Quote(folder.string()) + " && " + command;
  return testing_support::RunCommand(command);
}

// Binary mode keeps the bytes exact, which the before-and-after comparisons of saves rely on. A
// file that cannot be opened reads as an empty text, the same as an empty file.
std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(ExecutableTest, AHeadlessRunStartsTheSceneRunsItsFramesAndExitsCleanly) {
  TempFolder save;
  ProcessResult run =
      Tolvaris("--headless --frames 30 --seed 7 --save " + Quote(save.Path().string()));
  EXPECT_EQ(run.ExitCode, 0) << run.Output;
  EXPECT_NE(run.Output.find("[warning] firebaseInitializing"), std::string::npos) << run.Output;
  EXPECT_NE(run.Output.find("Stopped after 30 frames"), std::string::npos) << run.Output;
  // The run was given an empty folder, so the preference file found here was made by the run
  // itself.
  EXPECT_TRUE(std::filesystem::exists(save.Path() / engine::kPreferenceFileName));
}

TEST(ExecutableTest, PrefsPrintsEveryStoredKeyWithItsTypeAndValue) {
  TempFolder save;
  {
    // The inner block ends the store's life before the game is started on the same database file.
    auto store = engine::OpenSqlitePreferenceStore(save.Path() / engine::kPreferenceFileName);
    store->SetInt("TurnNumSaveName_SaveName", 3);
    store->SetFloat("PlayerPopularitySave_Record01", 41.5f);
    store->SetString("PlayerParty_SaveName", "Reformist");
  }
  ProcessResult run = Tolvaris("prefs --save " + Quote(save.Path().string()));
  ASSERT_EQ(run.ExitCode, 0) << run.Output;
  // Output includes standard error, so a stray warning beside the list would break the parse. The
  // comparison is by order as well: the keys were stored as Turn, Popularity, Party and must come
  // back sorted by key. 41.5 has an exact binary form, so the float compares equal.
  engine::Json printed = engine::Json::parse(run.Output);
  EXPECT_EQ(printed, engine::Json::parse(R"([
    {"key": "PlayerParty_SaveName", "type": "text", "value": "Reformist"},
    {"key": "PlayerPopularitySave_Record01", "type": "float", "value": 41.5},
    {"key": "TurnNumSaveName_SaveName", "type": "int", "value": 3}
  ])"));

  // A folder without a save is no error for a listing: it prints an empty array, and the
  // preference file must still be absent afterwards.
  TempFolder empty;
  run = Tolvaris("prefs --save " + Quote(empty.Path().string()));
  EXPECT_EQ(engine::Json::parse(run.Output), engine::Json::array());
  EXPECT_FALSE(std::filesystem::exists(empty.Path() / engine::kPreferenceFileName))
      << "inspecting creates no save";
}

TEST(ExecutableTest, PrefsSetStoresOneTypedValueAndRefusesAMalformedOne) {
  TempFolder save;
  const std::string at = "prefs --save " + Quote(save.Path().string());
  EXPECT_EQ(Tolvaris(at + " set BestScoreTurn_3 float 2585.5").ExitCode, 0);
  EXPECT_EQ(Tolvaris(at + " set TurnNumSaveName_SaveName int 9").ExitCode, 0);
  // The text has spaces, a semicolon and letters outside ASCII. Quote carries it through the shell
  // as one argument, and the listing below must return it unchanged, which shows that it was
  // stored as a value and not run as SQL.
  EXPECT_EQ(Tolvaris(at + " set UserName text " + Quote("نام; DROP TABLE prefs")).ExitCode, 0);
  struct Refused {
    const char* Arguments;
  };
  // The four refusals differ: a fraction for an int, letters after a valid start of a float, a
  // type that does not exist, and a missing value. All are usage errors with exit code 64.
  for (const Refused& refused : {Refused{" set K int 2.5"}, Refused{" set K float 12abc"},
                                 Refused{" set K bool 1"}, Refused{" set K int"}}) {
    ProcessResult run = Tolvaris(at + refused.Arguments);
    EXPECT_EQ(run.ExitCode, 64) << refused.Arguments << "\n" << run.Output;
  }
  // The listing is compared as a whole, so besides the three good values it proves that none of
  // the refused commands left a key K behind.
  ProcessResult listed = Tolvaris(at);
  ASSERT_EQ(listed.ExitCode, 0) << listed.Output;
  EXPECT_EQ(engine::Json::parse(listed.Output), engine::Json::parse(R"([
    {"key": "BestScoreTurn_3", "type": "float", "value": 2585.5},
    {"key": "TurnNumSaveName_SaveName", "type": "int", "value": 9},
    {"key": "UserName", "type": "text", "value": "نام; DROP TABLE prefs"}
  ])"));
}

TEST(ExecutableTest, ADamagedSaveStopsTheGameAndIsLeftAsItWas) {
  TempFolder save;
  auto file = save.Path() / engine::kPreferenceFileName;
  {
    // The block closes the stream, so the text is on disk before it is read back as the reference
    // and before the game sees it.
    std::ofstream out(file, std::ios::binary);
    out << "this is not a save, but it is the player's file";
  }
  std::string before = ReadFile(file);
  // Playing and inspecting open the save on different paths through the program, and both must
  // stop with 74 and name the file. The content is compared after both runs, so a write by either
  // one would show.
  for (const std::string& command : {std::string("--headless --frames 5"), std::string("prefs")}) {
    ProcessResult run = Tolvaris(command + " --save " + Quote(save.Path().string()));
    EXPECT_EQ(run.ExitCode, 74) << run.Output;
    EXPECT_NE(run.Output.find(file.string()), std::string::npos) << run.Output;
  }
  EXPECT_EQ(ReadFile(file), before);
}

TEST(ExecutableTest, CheckContentNamesEveryFaultWithFileAndPath) {
  // The unedited assets must pass first; otherwise the faults expected further down could not be
  // put down to the edits made here.
  ProcessResult sound =
      Tolvaris("--check-content " + Quote(testing_support::SourceAssets().string()));
  EXPECT_EQ(sound.ExitCode, 0) << sound.Output;

  TempFolder pack;
  // The edits go into a full copy, which leaves the source assets alone and keeps the other ids
  // that the scene and the screens refer to.
  std::filesystem::copy(testing_support::SourceAssets(), pack.Path(),
                        std::filesystem::copy_options::recursive);
  {
    std::ofstream out(pack.Path() / "broken.json");
    // The position in this list is the index in the expected path: the unknown type is the second
    // asset and is reported at $.assets[1]. One asset may hold several faults, as c.bad does with
    // its country and its resource, and both must be listed.
    out << R"({"assets": [
      {"type": "TurnDataSO", "id": "turn.bad", "TurnData": ["no.such.item"]},
      {"type": "NoSuchType", "id": "x"},
      {"type": "NarrativeBoxSO", "id": "nb", "OnNarrativeLoadMusicVolume": "loud"},
      {"type": "AudioClip", "id": "audio.missing", "File": "audio/never-made.wav", "Length": 1},
      {"type": "CountrySO", "id": "c.bad", "_Country": "Atlantis",
       "AllPossibleResources": [{"Source": "Unobtainium", "Count": 1}]},
      {"type": "MissionDataSO", "id": "m.bad", "ActiveCountries": ["c.nowhere"]},
      {"type": "ObjectTemplate", "id": "template.made_at_run_time", "Object": {"name": "Line",
       "components": [{"type": "typewriterUI_v2", "RtlProText": "Nope"}]}}
    ]})";
  }
  {
    // A screen's faults name the screen's own file, once, though the scene instances it.
    auto screen = engine::Json::parse(ReadFile(pack.Path() / "screens/narrative_box.json"));
    // A reference into the parsed screen, so the two edits change the document that is dumped
    // below. The component and child indexes depend on the layout of narrative_box.json and
    // reappear in the expected paths; a change of order there has to be followed in both places.
    engine::Json& root = screen["assets"][0]["Object"];
    root["components"][1]["TimeLabel"] = "Clock/Nope";
    root["children"][3]["components"][1]["Frame"] = "No Such Frame";
    std::ofstream(pack.Path() / "screens/narrative_box.json") << screen.dump(2);
  }
  {
    auto scene = engine::Json::parse(ReadFile(pack.Path() / "scenes/Game.scene.json"));
    // The reference is broken in the scene file itself, so this fault must carry the scene's file
    // name and a path that starts at $.objects instead of $.assets.
    scene["objects"][0]["components"][0]["TaskAccomplishRequestEvent"] = "channel.Missing";
    std::ofstream(pack.Path() / "scenes/Game.scene.json") << scene.dump(2);
  }
  ProcessResult broken = Tolvaris("--check-content " + Quote(pack.Path().string()));
  EXPECT_EQ(broken.ExitCode, 1);
  // Each text is looked for separately, so the order of the report is free and further faults do
  // not fail the test.
  for (const char* line :
       {"broken.json: $.assets[0].TurnData[0]: no asset has the id 'no.such.item'",
        "broken.json: $.assets[1].type: unknown asset type 'NoSuchType'",
        "broken.json: $.assets[2].OnNarrativeLoadMusicVolume: expected a number, found a text",
        "broken.json: $.assets[3].File: the sound file 'audio/never-made.wav' is neither in the "
        "pack nor baked",
        "scenes/Game.scene.json: $.objects[0].components[0].TaskAccomplishRequestEvent: no asset "
        "has the id 'channel.Missing'",
        "broken.json: $.assets[4]._Country: 'Atlantis' is not a member of Country",
        "broken.json: $.assets[4].AllPossibleResources[0].Source: 'Unobtainium' is not a member "
        "of ResourceType",
        "broken.json: $.assets[5].ActiveCountries[0]: no asset has the id 'c.nowhere'",
        "broken.json: $.assets[6].Object.components[0].RtlProText: no object at 'Nope'",
        "screens/narrative_box.json: $.assets[0].Object.components[1].TimeLabel: no object at "
        "'Clock/Nope'",
        "screens/narrative_box.json: $.assets[0].Object.children[3].components[1].Frame: the "
        "theme 'theme.game' has no frame named 'No Such Frame'"})
    EXPECT_NE(broken.Output.find(line), std::string::npos) << line << "\n" << broken.Output;
  // The first and the last match being at the same place means the text occurs once. Were it
  // absent, both searches would give npos and compare equal too; the loop above has already ruled
  // that out.
  const std::string once = "TimeLabel: no object at 'Clock/Nope'";
  EXPECT_EQ(broken.Output.find(once), broken.Output.rfind(once)) << broken.Output;

  // Once every field reads, the checks across fields run.
  std::ofstream(pack.Path() / "broken.json") << R"({"assets": [
    {"type": "MissionDataSO", "id": "m.bad", "ActiveCountries": ["c.turkey", "c.germany", "c.germany"],
     "MainTasks": [{"TaskTitle": "t", "_TaskType": "TT_AV"}], "AvRewardStep": 0},
    {"type": "CountrySO", "id": "c.turkey", "_Country": "Turkey"},
    {"type": "CountrySO", "id": "c.germany", "_Country": "Germany"},
    {"type": "NarrativeBoxSO", "id": "nb.late", "ProgrammeTime": "25:00"},
    {"type": "MissionDataSO", "id": "m.tasks", "ActiveCountries": ["c.iran", "c.germany"],
     "SideTasks": [{"TaskTitle": "", "TaskResource": "Caviar", "ResourceCount": 3},
                   {"TaskTitle": "sell", "TaskResource": "Caviar", "IsImportTask": false,
                    "ResourceCount": 3}]},
    {"type": "CountrySO", "id": "c.iran", "_Country": "Iran"}
  ]})";
  {
    // The scene is taken afresh from the source assets, which undoes the channel.Missing edit. The
    // new broken.json has also replaced the old one, so none of its earlier faults remain.
    auto scene =
        engine::Json::parse(ReadFile(testing_support::SourceAssets() / "scenes/Game.scene.json"));
    std::ofstream(pack.Path() / "scenes/Game.scene.json") << scene.dump(2);
  }
  // These faults need several fields or assets together. In m.bad the countries are Turkey,
  // Germany, Germany: index 0 is not Iran, and index 2 repeats the partner at index 1. In m.tasks
  // neither Iran nor Germany lists Caviar, so the side task that leaves IsImportTask out fails for
  // want of a trading partner, while the one with false fails because the player does not hold it
  // either.
  ProcessResult unsound = Tolvaris("--check-content " + Quote(pack.Path().string()));
  EXPECT_EQ(unsound.ExitCode, 1);
  for (const char* line :
       {"broken.json: $.assets[0].ActiveCountries[0]: the first country is the player's and must "
        "be Iran, not Turkey",
        "broken.json: $.assets[0].ActiveCountries[2]: Germany is already partner 1",
        "broken.json: $.assets[0].MainTasks[0].AV_Calc_Resources: a value task needs at least one "
        "resource to value",
        "broken.json: $.assets[0].AvRewardStep: the value per reward point must be positive",
        "broken.json: $.assets[3].ProgrammeTime: expected a time of day as \"HH:MM\" (00:00 to "
        "23:59), found \"25:00\"",
        "broken.json: $.assets[4].MainTasks: a mission needs a main task",
        "broken.json: $.assets[4].SideTasks[0].TaskTitle: the mission page shows every task by "
        "its title",
        "broken.json: $.assets[4].SideTasks[0].TaskResource: Caviar is traded by no partner",
        "broken.json: $.assets[4].SideTasks[1].TaskResource: Caviar is neither held by the player "
        "nor traded by a partner"})
    EXPECT_NE(unsound.Output.find(line), std::string::npos) << line << "\n" << unsound.Output;
}

TEST(ExecutableTest, APlayScriptDrivesTheSceneHeadlessAndAFaultNamesItsLine) {
  TempFolder folder;
  // The save lies inside the working folder and is shared by all the cases and by the two runs
  // after them; the game creates it when it is first needed.
  const std::string save = " --save " + Quote((folder.Path() / "save").string());
  struct Case {
    const char* Name;
    std::string Script;
    std::string Arguments;
    int ExitCode;
    std::vector<std::string> Output;
  };
  // Comments are not steps: the first script has three lines but passes two steps. They do count
  // as lines of the file, and a fault names its line there. A step that fails while playing exits
  // with 70, whereas a script that cannot be read as one is refused with 64.
  const Case cases[] = {
      {"a passing script",
       "# greet\npress Canvas/Gallery/Controls/Play Sound\nwait 2 frames\n",
       "--headless --gallery",
       0,
       {"Played play.script: 2 step(s) passed"}},
      {"a failing step",
       "wait 1 frame\npress Canvas/Gallery/Controls/Disabled\npress Canvas/Gallery/Controls/Play "
       "Sound\n",
       "--headless --gallery",
       70,
       {"play.script:2: press Canvas/Gallery/Controls/Disabled: it is not interactable"}},
      {"a malformed script",
       "press Canvas/Gallery\nwait 2\nkey Space\n",
       "--headless --gallery",
       64,
       // Every fault is listed.
       {"play.script:2: wait 2: write seconds as 1.5s", "play.script:3: key Space: unknown key"}},
      {"a script without --headless", "wait 1s\n", "--gallery", 64, {"--script needs --headless"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // Opening the stream again empties the file, so nothing of the previous case's script is left,
    // and the unnamed stream closes it before the run.
    std::ofstream(folder.Path() / "play.script") << c.Script;
    // The script is named without a folder and is found because the game runs inside
    // folder.Path(). This keeps the expected texts short: they begin with play.script and not with
    // a temporary path.
    ProcessResult run = Tolvaris(c.Arguments + " --script play.script" + save, folder.Path());
    EXPECT_EQ(run.ExitCode, c.ExitCode) << run.Output;
    for (const std::string& line : c.Output)
      EXPECT_NE(run.Output.find(line), std::string::npos) << line << "\n" << run.Output;
  }

  // A script that is not there has its own code, 66, apart from the 64 for one that is there but
  // malformed.
  ProcessResult missing = Tolvaris("--headless --script no-such.script" + save, folder.Path());
  EXPECT_EQ(missing.ExitCode, 66) << missing.Output;
  EXPECT_NE(missing.Output.find("cannot read the script no-such.script"), std::string::npos);

  // The example of the documentation plays through, its screenshot landing in the working folder.
  auto example = testing_support::SourceAssets().parent_path() / "scripts/examples/gallery.script";
  // The script path is absolute because the game's working folder is the temporary one. The
  // screenshot has a relative path, so it is written there and not into the source tree.
  ProcessResult played =
      Tolvaris("--headless --gallery --script " + Quote(example.string()) + save, folder.Path());
  EXPECT_EQ(played.ExitCode, 0) << played.Output;
  EXPECT_TRUE(std::filesystem::is_regular_file(folder.Path() / "gallery-shots/after.png"));
}

// The opening of a new game, played by its script on a fresh save: the introduction, party and
// look, the vote of confidence won, and the first turn reached, each screen photographed; then
// the office and map scripts on the save it leaves, and the mission script on a copy of it.
TEST(ExecutableTest, TheOpeningOfficeMapAndMissionScriptsPlayANewGameThroughItsFirstMission) {
  TempFolder folder;
  std::filesystem::create_directories(folder.Path() / "save");
  auto script = testing_support::SourceAssets().parent_path() / "scripts/examples/opening.script";
  // The working folder is the temporary one, so the pictures under docs/screens are written there
  // and the documentation's own are not overwritten.
  ProcessResult played = Tolvaris("--headless --script " + Quote(script.string()) + " --save " +
                                      Quote((folder.Path() / "save").string()),
                                  folder.Path());
  EXPECT_EQ(played.ExitCode, 0) << played.Output;
  // A picture counts when it exists as a regular file; what it shows is not compared.
  for (const char* shot : {"intro", "party", "look", "congress", "vote", "first-turn"})
    EXPECT_TRUE(std::filesystem::is_regular_file(folder.Path() / "docs/screens" /
                                                 (std::string(shot) + ".png")))
        << shot;
  ProcessResult saved = Tolvaris("prefs --save " + Quote((folder.Path() / "save").string()));
  // Stays false when the key is missing, so a vote that was never stored fails in the same way as
  // one stored with another value.
  bool passed = false;
  for (const auto& row : engine::Json::parse(saved.Output))
    if (row["key"] == "PlayerPassedCongress_SaveName") passed = row["value"] == 1;
  EXPECT_TRUE(passed) << saved.Output;
  // The copy has to be taken here, before the office and map scripts run on the same save: they
  // may change it, and the mission script is to start from the state the opening left.
  std::filesystem::copy(folder.Path() / "save", folder.Path() / "mission-save",
                        std::filesystem::copy_options::recursive);

  // Relaunched on that save: the first morning's news, then the office of the first mission.
  auto office = testing_support::SourceAssets().parent_path() / "scripts/examples/office.script";
  // A new process on the same folder, so what it knows of the opening comes from the save on disk.
  ProcessResult worked = Tolvaris("--headless --script " + Quote(office.string()) + " --save " +
                                      Quote((folder.Path() / "save").string()),
                                  folder.Path());
  EXPECT_EQ(worked.ExitCode, 0) << worked.Output;
  for (const char* shot : {"office", "inventory", "ambassadors", "mission-page", "bank-closed"})
    EXPECT_TRUE(std::filesystem::is_regular_file(folder.Path() / "docs/screens" /
                                                 (std::string(shot) + ".png")))
        << shot;

  // Again on that save: the world map from the office, zoomed, dragged, a partner's card.
  auto map = testing_support::SourceAssets().parent_path() / "scripts/examples/map.script";
  // This run builds on the save as the office run left it; the order of the two scripts matters.
  ProcessResult mapped = Tolvaris("--headless --script " + Quote(map.string()) + " --save " +
                                      Quote((folder.Path() / "save").string()),
                                  folder.Path());
  EXPECT_EQ(mapped.ExitCode, 0) << mapped.Output;
  for (const char* shot : {"map", "map-zoomed", "country-card"})
    EXPECT_TRUE(std::filesystem::is_regular_file(folder.Path() / "docs/screens" /
                                                 (std::string(shot) + ".png")))
        << shot;

  // On the opening's save again: the first mission traded through to its end. The three
  // settled trades are counted by grade in the save, and the next turn has begun.
  auto mission = testing_support::SourceAssets().parent_path() / "scripts/examples/mission.script";
  // Uses the copy, so nothing done by the office or map run can change the trades or the turn
  // checked below.
  ProcessResult traded = Tolvaris("--headless --script " + Quote(mission.string()) + " --save " +
                                      Quote((folder.Path() / "mission-save").string()),
                                  folder.Path());
  EXPECT_EQ(traded.ExitCode, 0) << traded.Output;
  for (const char* shot : {"deal-result", "deal-form", "history", "thinking", "turn-result-1",
                           "turn-result-2", "turn-result-3", "turn-result-4", "turn-result-trade"})
    EXPECT_TRUE(std::filesystem::is_regular_file(folder.Path() / "docs/screens" /
                                                 (std::string(shot) + ".png")))
        << shot;
  ProcessResult after =
      Tolvaris("prefs --save " + Quote((folder.Path() / "mission-save").string()));
  // The trades are stored as one count per grade under keys that share a prefix. Adding them up
  // makes the test independent of the grades reached: counts of 2 and 1 give 3 just as a single
  // count of 3 does.
  int64_t deals = 0;
  // Turns are stored from 0, so -1 cannot be mistaken for a stored turn and shows that the key was
  // missing.
  int64_t turn = -1;
  bool turnPopularity = false;
  for (const auto& row : engine::Json::parse(after.Output)) {
    const std::string key = row["key"];
    if (key.starts_with("DealQuality_")) deals += row["value"].get<int64_t>();
    if (key == "TurnNumSaveName_SaveName") turn = row["value"];
    // The turn result stored the first turn's popularity on its way.
    if (key == "TurnPopularity_0") turnPopularity = true;
  }
  EXPECT_EQ(deals, 3) << after.Output;
  EXPECT_TRUE(turnPopularity) << after.Output;
  // The first turn is stored as 0, so 1 means the second turn has begun.
  EXPECT_EQ(turn, 1) << after.Output;
}

// The end of the game on a save its helper prepares: ten turns of history, then the final
// result's three pages and the try-again question, each photographed; the sum of the ten best
// scores is kept as the best of turn ten.
TEST(ExecutableTest, TheFinalScriptStepsThroughTheFinalResultOnAPreparedSave) {
  TempFolder folder;
  const auto source = testing_support::SourceAssets().parent_path();
  // The assignment in front of bash puts the game's path into the environment of the helper
  // script, which uses the same executable as the test to fill the save.
  ProcessResult prepared =
      testing_support::RunCommand("TOLVARIS=" + Quote(TOLVARIS_BINARY) + " bash " +
                                  Quote((source / "scripts/examples/final-save.sh").string()) +
                                  " " + Quote((folder.Path() / "save").string()) + " 2>&1");
  // Without the prepared save the remaining checks would fail for a reason of no interest, so the
  // test ends here.
  ASSERT_EQ(prepared.ExitCode, 0) << prepared.Output;
  ProcessResult played =
      Tolvaris("--headless --script " + Quote((source / "scripts/examples/final.script").string()) +
                   " --save " + Quote((folder.Path() / "save").string()),
               folder.Path());
  EXPECT_EQ(played.ExitCode, 0) << played.Output;
  for (const char* shot : {"final-1", "final-2", "final-3", "final-try-again"})
    EXPECT_TRUE(std::filesystem::is_regular_file(folder.Path() / "docs/screens" /
                                                 (std::string(shot) + ".png")))
        << shot;
  ProcessResult saved = Tolvaris("prefs --save " + Quote((folder.Path() / "save").string()));
  // A missing key leaves -1, which cannot pass for the expected score.
  double finalScore = -1;
  for (const auto& row : engine::Json::parse(saved.Output))
    if (row["key"] == "BestScoreTurn_10") finalScore = row["value"].get<double>();
  // 354020 is a whole number below 2^24 (16777216), so it has an exact form even as a float and
  // can be compared without a wider tolerance.
  EXPECT_DOUBLE_EQ(finalScore, 354020.0) << saved.Output;
}

// The national statistics board of the second turn, reached from a save prepared to stand
// after that turn's morning news: its script photographs it, taps through to the confirm button
// and leaves for the mission, whose element is the next one saved.
TEST(ExecutableTest, TheStatisticsScriptPlaysTheSecondTurnsBoardFromAPreparedSave) {
  TempFolder folder;
  const std::string save = " --save " + Quote((folder.Path() / "save").string());
  std::filesystem::create_directories(folder.Path() / "save");
  // The turn is counted from 0, so 1 is the second turn. The stream index is the element of that
  // turn to resume at: 2 is the board, with the newspaper at 3 and the mission at 4.
  for (const char* set :
       {"TurnNumSaveName_SaveName int 1", "TurnManagerStreamIndexSaveName_SaveName int 2",
        "PlayerPassedCongress_SaveName int 1", "PlayerPopularitySave_Record01 float 64"}) {
    // Each value is set by a process of its own and builds on the save the one before it left. The
    // text is not quoted because the shell must split it into key, type and value.
    ProcessResult prepared = Tolvaris("prefs" + save + " set " + set);
    ASSERT_EQ(prepared.ExitCode, 0) << set << "\n" << prepared.Output;
  }
  auto script = testing_support::SourceAssets().parent_path() / "scripts/examples/stats.script";
  ProcessResult played =
      Tolvaris("--headless --script " + Quote(script.string()) + save, folder.Path());
  EXPECT_EQ(played.ExitCode, 0) << played.Output;
  for (const char* shot : {"stats-opening", "stats"})
    EXPECT_TRUE(std::filesystem::is_regular_file(folder.Path() / "docs/screens" /
                                                 (std::string(shot) + ".png")))
        << shot;
  // -1 marks a missing key; the elements themselves are counted from 0.
  int64_t index = -1;
  for (const auto& row : engine::Json::parse(Tolvaris("prefs" + save).Output))
    if (row["key"] == "TurnManagerStreamIndexSaveName_SaveName") index = row["value"];
  EXPECT_EQ(index, 4) << "the mission after the board and the newspaper";
}

// The calendar of the fifth turn on prepared saves: its walk and buttons, then, on a save
// before that turn's vote with five minutes spent on the vote's first line, the rest warning
// the walk waits for. Each leaves for the turn's morning news, the element after the calendar.
TEST(ExecutableTest, TheCalendarScriptsWalkTheBoardAndShowTheRestWarningAfterALongSession) {
  struct Case {
    const char* Script;
    const char* Passed;  // the congress passed before the script: no vote on the way
    std::vector<const char*> Shots;
  };
  // The two cases differ in the vote. With the congress already passed the calendar is reached
  // directly; with 0 the vote comes first, and the time spent there is what brings up the rest
  // warning.
  for (const Case& c :
       {Case{"calendar.script", "1", {"calendar-walk", "calendar", "calendar-leaderboard"}},
        Case{"calendar-rest.script", "0", {"calendar-rest-warning"}}}) {
    SCOPED_TRACE(c.Script);
    // A new folder for each case keeps saves and pictures apart, so a picture left by one script
    // cannot satisfy the check of the other.
    TempFolder folder;
    const std::string save = " --save " + Quote((folder.Path() / "save").string());
    std::filesystem::create_directories(folder.Path() / "save");
    // The third entry is built at run time and is a std::string. The others are made strings
    // explicitly because a braced list in a range loop needs one common type.
    for (const std::string& set : {std::string("TurnNumSaveName_SaveName int 4"),
                                   std::string("TurnManagerStreamIndexSaveName_SaveName int 0"),
                                   "PlayerPassedCongress_SaveName int " + std::string(c.Passed)}) {
      ProcessResult prepared = Tolvaris("prefs" + save + " set " + set);
      ASSERT_EQ(prepared.ExitCode, 0) << set << "\n" << prepared.Output;
    }
    auto script = testing_support::SourceAssets().parent_path() / "scripts/examples" / c.Script;
    ProcessResult played =
        Tolvaris("--headless --script " + Quote(script.string()) + save, folder.Path());
    EXPECT_EQ(played.ExitCode, 0) << played.Output;
    for (const char* shot : c.Shots)
      EXPECT_TRUE(std::filesystem::is_regular_file(folder.Path() / "docs/screens" /
                                                   (std::string(shot) + ".png")))
          << shot;
    int64_t index = -1;
    for (const auto& row : engine::Json::parse(Tolvaris("prefs" + save).Output))
      if (row["key"] == "TurnManagerStreamIndexSaveName_SaveName") index = row["value"];
    // The calendar is element 0 of the turn, where the save was set to stand, so leaving it must
    // store 1.
    EXPECT_EQ(index, 1) << "the morning news after the calendar";
  }
}

// The nobleman's offer of the fourth turn and the information agent's briefing of the sixth,
// each reached from a save prepared to stand after its turn's morning news: the scripts answer
// through the windows, photograph each step and leave; the accepted offer puts the nobleman in
// the office.
TEST(ExecutableTest, TheNoblemanAndAgentScriptsPlayTheirScenesFromPreparedSaves) {
  struct Case {
    const char* Script;
    int Turn;
    std::vector<std::string> Shots;
  };
  // Turn is the stored number, one less than the turn as it is spoken of: 3 is the fourth turn and
  // 5 the sixth. Script goes without its ending, which is added when the path is built.
  for (const Case& c :
       {Case{"nobleman",
             3,
             {"nobleman-question", "nobleman-options", "nobleman-answer", "nobleman-result",
              "office-nobleman"}},
        Case{"agent", 5, {"agent-question", "agent-options", "agent-answer", "agent-result"}}}) {
    SCOPED_TRACE(c.Script);
    TempFolder folder;
    const std::string save = " --save " + Quote((folder.Path() / "save").string());
    std::filesystem::create_directories(folder.Path() / "save");
    // Both scenes are element 2 of their turns, so the stream index is the same and the turn
    // number alone selects the scene.
    for (const std::string& set : {"TurnNumSaveName_SaveName int " + std::to_string(c.Turn),
                                   std::string("TurnManagerStreamIndexSaveName_SaveName int 2"),
                                   std::string("PlayerPassedCongress_SaveName int 1")}) {
      ProcessResult prepared = Tolvaris("prefs" + save + " set " + set);
      ASSERT_EQ(prepared.ExitCode, 0) << set << "\n" << prepared.Output;
    }
    auto script = testing_support::SourceAssets().parent_path() / "scripts/examples" /
                  (std::string(c.Script) + ".script");
    ProcessResult played =
        Tolvaris("--headless --script " + Quote(script.string()) + save, folder.Path());
    EXPECT_EQ(played.ExitCode, 0) << played.Output;
    // The last picture of the nobleman case is taken in the office, so the script has to get
    // beyond the result window to produce it.
    for (const std::string& shot : c.Shots)
      EXPECT_TRUE(
          std::filesystem::is_regular_file(folder.Path() / "docs/screens" / (shot + ".png")))
          << shot;
  }
}

// The United Nations vote of the sixth turn and the newspaper of the second, each reached from
// a save prepared to stand at its element: each script photographs its steps and leaves for the
// turn's mission, the element saved next (the newspaper's after a visit to the office's
// newspaper page with both tabs).
TEST(ExecutableTest, TheVoteAndNewspaperScriptsPlayTheirElementsFromPreparedSaves) {
  struct Case {
    const char* Script;
    std::vector<std::string> Sets;
    std::vector<std::string> Shots;
  };
  // Each entry of Sets is one `prefs set` command, which lets a case store further keys that its
  // element needs, such as the party and the grade of the newspaper, with a type of their own.
  const Case cases[] = {
      {"united_nations",
       {"TurnNumSaveName_SaveName int 5", "TurnManagerStreamIndexSaveName_SaveName int 3",
        "PlayerPassedCongress_SaveName int 1", "PlayerSkinIDSaveName int 1"},
       {"un-question", "un-result"}},
      {"newspaper",
       {"TurnNumSaveName_SaveName int 1", "TurnManagerStreamIndexSaveName_SaveName int 3",
        "PlayerPassedCongress_SaveName int 1", "PlayerParty_SaveName text Principlist",
        "PlayerNewspaper_SaveName text Excellent"},
       {"newspaper", "newspaper-office-financial"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Script);
    TempFolder folder;
    const std::string save = " --save " + Quote((folder.Path() / "save").string());
    std::filesystem::create_directories(folder.Path() / "save");
    // The order of these commands is free because they write different keys, but all of them must
    // be done before the script starts.
    for (const std::string& set : c.Sets) {
      ProcessResult prepared = Tolvaris("prefs" + save + " set " + set);
      ASSERT_EQ(prepared.ExitCode, 0) << set << "\n" << prepared.Output;
    }
    auto script = testing_support::SourceAssets().parent_path() / "scripts/examples" /
                  (std::string(c.Script) + ".script");
    ProcessResult played =
        Tolvaris("--headless --script " + Quote(script.string()) + save, folder.Path());
    EXPECT_EQ(played.ExitCode, 0) << played.Output;
    for (const std::string& shot : c.Shots)
      EXPECT_TRUE(
          std::filesystem::is_regular_file(folder.Path() / "docs/screens" / (shot + ".png")))
          << shot;
    int64_t index = -1;
    for (const auto& row : engine::Json::parse(Tolvaris("prefs" + save).Output))
      if (row["key"] == "TurnManagerStreamIndexSaveName_SaveName") index = row["value"];
    // Both saves begin at element 3, so a single expected value serves the two cases: the element
    // after it.
    EXPECT_EQ(index, 4) << "the turn's mission after the element";
  }
}

// The third turn's special interview and the fifth turn's press conference, each reached from
// a save prepared to stand at its element: their scripts answer every question, photograph
// each step and leave for the turn's mission, whose element is the next one saved.
TEST(ExecutableTest, TheInterviewAndSpokespersonScriptsPlayTheirScenesFromPreparedSaves) {
  struct Case {
    const char* Script;
    std::vector<std::string> Prefs;
    // The stream index expected at the end. It depends on the turn's list of elements: the
    // interview stands at 2 and leads to 3, the press conference stands at 3 and leads to 4.
    int64_t MissionIndex;
  };
  const Case cases[] = {
      {"interview",
       {"TurnNumSaveName_SaveName int 2", "TurnManagerStreamIndexSaveName_SaveName int 2",
        "PlayerPassedCongress_SaveName int 1"},
       3},
      {"spokesperson",
       {"TurnNumSaveName_SaveName int 4", "TurnManagerStreamIndexSaveName_SaveName int 3",
        "PlayerPassedCongress_SaveName int 1", "PlayerPopularitySave_Record01 float 60"},
       4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Script);
    TempFolder folder;
    const std::string save = " --save " + Quote((folder.Path() / "save").string());
    std::filesystem::create_directories(folder.Path() / "save");
    for (const std::string& set : c.Prefs) {
      ProcessResult prepared = Tolvaris("prefs" + save + " set " + set);
      ASSERT_EQ(prepared.ExitCode, 0) << set << "\n" << prepared.Output;
    }
    auto script = testing_support::SourceAssets().parent_path() / "scripts/examples" /
                  (std::string(c.Script) + ".script");
    ProcessResult played =
        Tolvaris("--headless --script " + Quote(script.string()) + save, folder.Path());
    EXPECT_EQ(played.ExitCode, 0) << played.Output;
    // Both scripts name their pictures by the same four steps with the script's name in front, for
    // example interview-question.png, so the names are put together here and not listed for each
    // case.
    for (const char* step : {"question", "answers", "long", "result"})
      EXPECT_TRUE(std::filesystem::is_regular_file(folder.Path() / "docs/screens" /
                                                   (std::string(c.Script) + "-" + step + ".png")))
          << step;
    int64_t index = -1;
    for (const auto& row : engine::Json::parse(Tolvaris("prefs" + save).Output))
      if (row["key"] == "TurnManagerStreamIndexSaveName_SaveName") index = row["value"];
    // Compared with the value of the case, because the mission does not stand at the same place in
    // both turns.
    EXPECT_EQ(index, c.MissionIndex) << "the turn's mission after the scene";
  }
}

// The sorted names of the entries directly inside a folder; subfolders are not entered. Directory
// iteration has no fixed order, so without the sort a comparison with a list could fail by chance.
// A folder that does not exist gives the same empty list as an empty one.
std::vector<std::string> Names(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  if (!std::filesystem::exists(folder)) return names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Settings are refused before the save is opened: a new game whose settings are bad leaves no
// save behind, and the fault names the file and the place.
TEST(ExecutableTest, RefusedSettingsStopTheGameBeforeANewSaveIsMade) {
  struct Case {
    const char* Name;
    // Without a value the save folder is not even created, so the run also shows that a refused
    // start makes no save in a place that does not exist yet.
    std::optional<std::string> SaveFolderSettings;  // settings.json in the save folder
    std::string Arguments;
    int ExitCode;
    std::string Output;
  };
  // A file with unusable content exits with 78, a named file that is missing with 66. The paths
  // lead to the place of the fault: in ["a",} the first element is sound, so the error is at index
  // 1. 1e999 is valid as text but larger than a double can hold.
  const Case cases[] = {
      {"nested a hundred thousand levels",
       "{\"deep\": " + std::string(100000, '[') + std::string(100000, ']') + "}", "", 78,
       "settings.json: $.deep[0][0]"},
      {"not JSON", "{\"SaveDigestKeys\": [\"a\",}", "", 78,
       "settings.json: $.SaveDigestKeys[1]: not valid JSON"},
      {"a number too large", "{\"SaveDigestKeys\": 1e999}", "", 78,
       "settings.json: $.SaveDigestKeys: not valid JSON: number overflow"},
      {"a missing file named on the command line", std::nullopt, "--settings no-such.json", 66,
       "no-such.json: there is no such settings file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TempFolder folder;
    const auto save = folder.Path() / "save";
    if (c.SaveFolderSettings) {
      std::filesystem::create_directories(save);
      std::ofstream(save / "settings.json") << *c.SaveFolderSettings;
    }
    ProcessResult run = Tolvaris(
        "--headless --frames 5 --save " + Quote(save.string()) + " " + c.Arguments, folder.Path());
    // The failure messages are cut as well, since a program that echoed the nested settings would
    // print two hundred thousand brackets into the test log.
    EXPECT_EQ(run.ExitCode, c.ExitCode) << run.Output.substr(0, 2000);
    EXPECT_NE(run.Output.find(c.Output), std::string::npos) << run.Output.substr(0, 2000);
    // Checks that the program itself keeps its report short, however large the refused file is.
    EXPECT_LT(run.Output.size(), 2000u);
    // The save folder must look as it did before the run: settings.json alone where the test wrote
    // it, and otherwise nothing. A preference file or any other new entry breaks the equality.
    EXPECT_EQ(Names(save), c.SaveFolderSettings ? std::vector<std::string>{"settings.json"}
                                                : std::vector<std::string>{})
        << "a save was made";
  }
}

TEST(ExecutableTest, UnknownAndMistypedSettingsAreNamedWithoutTheirValues) {
  TempFolder folder;
  // One name is misspelt, with a single d in Adress, and one known name holds a number in place of
  // a list. Neither is fatal: the game warns, ignores them and ends with 0, unlike the settings
  // that cannot be parsed.
  std::ofstream(folder.Path() / "settings.json")
      << R"({"FestivalVotePageAdress": "https://secret.example", "SaveDigestKeys": 5})";
  ProcessResult run =
      Tolvaris("--headless --frames 5 --save " + Quote((folder.Path() / "save").string()) +
               " --settings " + Quote((folder.Path() / "settings.json").string()));
  EXPECT_EQ(run.ExitCode, 0) << run.Output;
  for (const char* warning :
       {"settings.json: $.FestivalVotePageAdress: unknown setting, ignored (known: "
        "SaveDigestPrivateKey, SaveDigestKeys, FestivalVotePageAddress, ShowMapDiagnostics, "
        "GameServerAddress, GameServerLocalTest, GameServerLocalTestAddress, RulesPageAddress)",
        "settings.json: $.SaveDigestKeys: expected a list of texts, found a number"})
    EXPECT_NE(run.Output.find(warning), std::string::npos) << warning << "\n" << run.Output;
  // The misspelt setting's value contains this word and none of the setting names does, so finding
  // it would mean that the value had been printed.
  EXPECT_EQ(run.Output.find("secret"), std::string::npos) << run.Output;
}

// An empty file or a database without the table would otherwise become a new save, and the
// player's game with it; inspecting a save never writes to it.
TEST(ExecutableTest, AnEmptiedSaveIsRefusedAndNothingWritesIntoIt) {
  struct Case {
    const char* Name;
    // Brings the file into its damaged state. It has to close whatever it opened, because the
    // bytes are read and the game started straight afterwards.
    std::function<void(const std::filesystem::path&)> Make;
    const char* Reason;
  };
  // The braces in std::ofstream{file} create and drop a stream, which leaves a file of 0 bytes.
  // With parentheses the same words would declare a variable called file instead.
  const Case cases[] = {
      {"an empty file", [](const std::filesystem::path& file) { std::ofstream{file}; },
       "the file is empty (0 bytes)"},
      {"a database whose table was dropped",
       [](const std::filesystem::path& file) {
         // The store is a temporary that goes at the end of this statement, so its connection is
         // gone before the next lines open the database directly. Storing one value first makes it
         // a real save with a table to drop.
         engine::OpenSqlitePreferenceStore(file)->SetInt("TurnNumSaveName_SaveName", 3);
         sqlite3* db = nullptr;
         sqlite3_open(file.c_str(), &db);
         sqlite3_exec(db, "DROP TABLE prefs", nullptr, nullptr, nullptr);
         sqlite3_close(db);
       },
       "it is a database without a preference table"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TempFolder save;
    const auto file = save.Path() / engine::kPreferenceFileName;
    c.Make(file);
    // Content and folder listing are both recorded, because an attempt to open the database could
    // leave the file alone and still create a journal beside it.
    const std::string before = ReadFile(file);
    const std::vector<std::string> names = Names(save.Path());
    for (const char* command : {"prefs", "--headless --frames 5"}) {
      SCOPED_TRACE(command);
      ProcessResult run = Tolvaris(std::string(command) + " --save " + Quote(save.Path().string()));
      EXPECT_EQ(run.ExitCode, 74) << run.Output;
      EXPECT_NE(run.Output.find(file.string() + " is not a readable save: " + c.Reason),
                std::string::npos)
          << run.Output;
      // An empty array is what `prefs` prints when there is no save. Here it would tell the player
      // that the damaged save merely holds nothing.
      EXPECT_EQ(run.Output.find("[]"), std::string::npos) << run.Output;
      // Compared inside EXPECT_TRUE, since EXPECT_EQ would print the raw bytes of both databases
      // when they differ.
      EXPECT_TRUE(ReadFile(file) == before) << "the save was written";
      EXPECT_EQ(Names(save.Path()), names);
    }
  }

  // The same promise for a sound save: listing it must leave its bytes alone and add no file next
  // to it.
  TempFolder played;
  ASSERT_EQ(Tolvaris("--headless --frames 30 --save " + Quote(played.Path().string())).ExitCode, 0);
  const auto file = played.Path() / engine::kPreferenceFileName;
  const std::string before = ReadFile(file);
  ProcessResult listed = Tolvaris("prefs --save " + Quote(played.Path().string()));
  EXPECT_EQ(listed.ExitCode, 0) << listed.Output;
  EXPECT_TRUE(ReadFile(file) == before);
  EXPECT_EQ(Names(played.Path()), std::vector<std::string>{engine::kPreferenceFileName});
}

// A locked save stopped a run of frames with one code and a script with another, or not at all
// when the write came from a routine; it is the same fault, whatever drives the game.
TEST(ExecutableTest, ASaveThatCannotBeWrittenStopsTheGameWith74HoweverItIsDriven) {
  TempFolder folder;
  const auto save = folder.Path() / "save";
  // The first run creates the save and its table, which the second connection needs for its
  // insert.
  ASSERT_EQ(Tolvaris("--headless --frames 5 --save " + Quote(save.string())).ExitCode, 0);
  std::ofstream(folder.Path() / "long.script") << "wait 20s\n";
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open((save / engine::kPreferenceFileName).c_str(), &other), SQLITE_OK);
  // BEGIN IMMEDIATE takes SQLite's write lock at once and the open transaction keeps it. Other
  // connections are refused when they try to write, so the game meets the lock at its first write.
  // The transaction must stay open across both runs.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE; INSERT INTO prefs VALUES('held', 0, 1);", nullptr,
                         nullptr, nullptr),
            SQLITE_OK);
  // Both drives run long enough for the game to try a write: one counts frames, the other waits
  // inside a script. They must end with the same code and message.
  for (const char* drive : {"--frames 1200", "--script long.script"}) {
    SCOPED_TRACE(drive);
    ProcessResult run =
        Tolvaris("--headless " + std::string(drive) + " --save save", folder.Path());
    EXPECT_EQ(run.ExitCode, 74) << run.Output;
    EXPECT_NE(run.Output.find("another program holds it locked"), std::string::npos) << run.Output;
  }
  // The rollback drops the 'held' row and releases the lock, and the connection is closed before
  // the temporary folder goes.
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
}

TEST(ExecutableTest, ArgumentsThatCannotBeHonouredAreUsageErrors) {
  struct Case {
    std::string Arguments;
    std::string Output;
  };
  // The '' in some cases is for the shell, which turns it into an empty argument; without the
  // quotes the option would have no argument after it. The frame limits are tested just outside
  // the range: 0 where counting starts at 1, and 601 where a headless run has 600 frames by
  // default.
  const Case cases[] = {
      {"--headless --frames 2 --screenshot 5:x.png",
       "--screenshot 5:x.png: the run ends after frame 2, so this frame is never reached"},
      {"--headless --screenshot 601:x.png",
       "the run ends after frame 600 (the default of a headless run)"},
      {"--headless --screenshot 0:x.png", "--screenshot 0:x.png: frames count from 1"},
      {"--headless --screenshot 1:x.txt", "--screenshot 1:x.txt: the file must end in .png"},
      {"--headless --screenshot 1:shots/", "the file must end in .png"},
      {"--headless --frames 2 --save ''", "--save needs a path, not an empty text"},
      {"--headless --settings ''", "--settings needs a path"},
      {"--check-content ''", "--check-content needs a path"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Arguments);
    TempFolder folder;
    ProcessResult run = Tolvaris(c.Arguments, folder.Path());
    EXPECT_EQ(run.ExitCode, 64) << run.Output;
    EXPECT_NE(run.Output.find(c.Output), std::string::npos) << run.Output;
    // The arguments are refused before anything is done, so the working folder, new for each case,
    // has to be empty still: no picture, no save.
    EXPECT_EQ(Names(folder.Path()), std::vector<std::string>{}) << "something was written";
  }
  // The last frame of the run is reached.
  TempFolder folder;
  // The counterpart to the refused 5 of 2: the last frame itself is allowed. The ending is written
  // in capitals to show that .png is accepted in either case.
  ProcessResult shot = Tolvaris("--headless --frames 2 --screenshot 2:x.PNG", folder.Path());
  EXPECT_EQ(shot.ExitCode, 0) << shot.Output;
  EXPECT_TRUE(std::filesystem::is_regular_file(folder.Path() / "x.PNG"));
}

// Input repeated in an error must not drive the terminal, nor turn one huge line into more.
TEST(ExecutableTest, EchoedInputIsEscapedAndCutShort) {
  TempFolder folder;
  // The first line holds real control bytes, an escape sequence closed by a bell, and the second a
  // number of 1 << 20 digits. Both are faults of the script, so the program has to quote them in
  // its report.
  std::ofstream(folder.Path() / "bad.script", std::ios::binary)
      << "key \x1B]0;owned\x07\n"
      << "wait " << std::string(1 << 20, '7') << "\n";
  ProcessResult script = Tolvaris("--headless --script bad.script --save save", folder.Path());
  EXPECT_EQ(script.ExitCode, 64) << script.Output.substr(0, 2000);
  // The doubled backslashes expect the printed characters \x1B and \x07 in place of the raw bytes,
  // with the readable rest of the line unchanged.
  EXPECT_NE(script.Output.find("bad.script:1: key \\x1B]0;owned\\x07: unknown key"),
            std::string::npos)
      << script.Output.substr(0, 2000);
  // The report gives the length of what it cut: 5 bytes for "wait " and 1048576 digits make
  // 1048581.
  EXPECT_NE(script.Output.find("(1048581 bytes)"), std::string::npos);
  EXPECT_LT(script.Output.size(), 2000u);

  // Quote is needed here because the bracket and the escape byte must reach the program as part of
  // one argument. The echo of an argument has to be escaped just as that of a script is.
  ProcessResult argument = Tolvaris(Quote("--\x1B[2Jwipe"));
  EXPECT_EQ(argument.ExitCode, 64);
  EXPECT_NE(argument.Output.find("unknown argument '--\\x1B[2Jwipe'"), std::string::npos)
      << argument.Output;
  // Not one raw escape byte may be left in either output, whatever part of the message it might
  // stand in.
  for (const ProcessResult* run : {&script, &argument})
    EXPECT_EQ(run->Output.find('\x1B'), std::string::npos);
}

// A word where a number belongs must not be taken as 0 frames or as the default. The answer names
// the option and prints the usage as well.
TEST(ExecutableTest, ABadArgumentIsAUsageError) {
  ProcessResult run = Tolvaris("--frames many");
  EXPECT_EQ(run.ExitCode, 64);
  EXPECT_NE(run.Output.find("--frames needs a whole number"), std::string::npos);
  EXPECT_NE(run.Output.find("usage:"), std::string::npos);
}

}  // namespace
