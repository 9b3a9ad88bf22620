#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>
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
  std::string command = Quote(TOLVARIS_BINARY) + " " + arguments + " 2>&1";
  if (!folder.empty()) command = "cd " + Quote(folder.string()) + " && " + command;
  return testing_support::RunCommand(command);
}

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
  EXPECT_TRUE(std::filesystem::exists(save.Path() / engine::kPreferenceFileName));
}

TEST(ExecutableTest, PrefsPrintsEveryStoredKeyWithItsTypeAndValue) {
  TempFolder save;
  {
    auto store = engine::OpenSqlitePreferenceStore(save.Path() / engine::kPreferenceFileName);
    store->SetInt("TurnNumSaveName_SaveName", 3);
    store->SetFloat("PlayerPopularitySave_Record01", 41.5f);
    store->SetString("PlayerParty_SaveName", "Reformist");
  }
  ProcessResult run = Tolvaris("prefs --save " + Quote(save.Path().string()));
  ASSERT_EQ(run.ExitCode, 0) << run.Output;
  engine::Json printed = engine::Json::parse(run.Output);
  EXPECT_EQ(printed, engine::Json::parse(R"([
    {"key": "PlayerParty_SaveName", "type": "text", "value": "Reformist"},
    {"key": "PlayerPopularitySave_Record01", "type": "float", "value": 41.5},
    {"key": "TurnNumSaveName_SaveName", "type": "int", "value": 3}
  ])"));

  TempFolder empty;
  run = Tolvaris("prefs --save " + Quote(empty.Path().string()));
  EXPECT_EQ(engine::Json::parse(run.Output), engine::Json::array());
  EXPECT_FALSE(std::filesystem::exists(empty.Path() / engine::kPreferenceFileName))
      << "inspecting creates no save";
}

TEST(ExecutableTest, ADamagedSaveStopsTheGameAndIsLeftAsItWas) {
  TempFolder save;
  auto file = save.Path() / engine::kPreferenceFileName;
  {
    std::ofstream out(file, std::ios::binary);
    out << "this is not a save, but it is the player's file";
  }
  std::string before = ReadFile(file);
  for (const std::string& command : {std::string("--headless --frames 5"), std::string("prefs")}) {
    ProcessResult run = Tolvaris(command + " --save " + Quote(save.Path().string()));
    EXPECT_EQ(run.ExitCode, 74) << run.Output;
    EXPECT_NE(run.Output.find(file.string()), std::string::npos) << run.Output;
  }
  EXPECT_EQ(ReadFile(file), before);
}

TEST(ExecutableTest, CheckContentNamesEveryFaultWithFileAndPath) {
  ProcessResult sound =
      Tolvaris("--check-content " + Quote(testing_support::SourceAssets().string()));
  EXPECT_EQ(sound.ExitCode, 0) << sound.Output;

  TempFolder pack;
  std::filesystem::copy(testing_support::SourceAssets(), pack.Path(),
                        std::filesystem::copy_options::recursive);
  {
    std::ofstream out(pack.Path() / "broken.json");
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
    engine::Json& root = screen["assets"][0]["Object"];
    root["components"][1]["TimeLabel"] = "Clock/Nope";
    root["children"][3]["components"][1]["Frame"] = "No Such Frame";
    std::ofstream(pack.Path() / "screens/narrative_box.json") << screen.dump(2);
  }
  {
    auto scene = engine::Json::parse(ReadFile(pack.Path() / "scenes/Game.scene.json"));
    scene["objects"][0]["components"][0]["TaskAccomplishRequestEvent"] = "channel.Missing";
    std::ofstream(pack.Path() / "scenes/Game.scene.json") << scene.dump(2);
  }
  ProcessResult broken = Tolvaris("--check-content " + Quote(pack.Path().string()));
  EXPECT_EQ(broken.ExitCode, 1);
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
  const std::string once = "TimeLabel: no object at 'Clock/Nope'";
  EXPECT_EQ(broken.Output.find(once), broken.Output.rfind(once)) << broken.Output;

  // Once every field reads, the checks across fields run.
  std::ofstream(pack.Path() / "broken.json") << R"({"assets": [
    {"type": "MissionDataSO", "id": "m.bad", "ActiveCountries": ["c.turkey", "c.germany", "c.germany"],
     "MainTasks": [{"TaskTitle": "t", "_TaskType": "TT_AV"}], "AvRewardStep": 0},
    {"type": "CountrySO", "id": "c.turkey", "_Country": "Turkey"},
    {"type": "CountrySO", "id": "c.germany", "_Country": "Germany"},
    {"type": "NarrativeBoxSO", "id": "nb.late", "ProgrammeTime": "25:00"}
  ]})";
  {
    auto scene =
        engine::Json::parse(ReadFile(testing_support::SourceAssets() / "scenes/Game.scene.json"));
    std::ofstream(pack.Path() / "scenes/Game.scene.json") << scene.dump(2);
  }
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
        "23:59), found \"25:00\""})
    EXPECT_NE(unsound.Output.find(line), std::string::npos) << line << "\n" << unsound.Output;
}

TEST(ExecutableTest, APlayScriptDrivesTheSceneHeadlessAndAFaultNamesItsLine) {
  TempFolder folder;
  const std::string save = " --save " + Quote((folder.Path() / "save").string());
  struct Case {
    const char* Name;
    std::string Script;
    std::string Arguments;
    int ExitCode;
    std::vector<std::string> Output;
  };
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
    std::ofstream(folder.Path() / "play.script") << c.Script;
    ProcessResult run = Tolvaris(c.Arguments + " --script play.script" + save, folder.Path());
    EXPECT_EQ(run.ExitCode, c.ExitCode) << run.Output;
    for (const std::string& line : c.Output)
      EXPECT_NE(run.Output.find(line), std::string::npos) << line << "\n" << run.Output;
  }

  ProcessResult missing = Tolvaris("--headless --script no-such.script" + save, folder.Path());
  EXPECT_EQ(missing.ExitCode, 66) << missing.Output;
  EXPECT_NE(missing.Output.find("cannot read the script no-such.script"), std::string::npos);

  // The example of the documentation plays through, its screenshot landing in the working folder.
  auto example = testing_support::SourceAssets().parent_path() / "scripts/examples/gallery.script";
  ProcessResult played =
      Tolvaris("--headless --gallery --script " + Quote(example.string()) + save, folder.Path());
  EXPECT_EQ(played.ExitCode, 0) << played.Output;
  EXPECT_TRUE(std::filesystem::is_regular_file(folder.Path() / "gallery-shots/after.png"));
}

// The opening of a new game, played by its script on a fresh save: the introduction, party and
// look, the vote of confidence won, and the first turn reached, each screen photographed.
TEST(ExecutableTest, TheOpeningScriptPlaysANewGameToItsFirstTurn) {
  TempFolder folder;
  std::filesystem::create_directories(folder.Path() / "save");
  auto script = testing_support::SourceAssets().parent_path() / "scripts/examples/opening.script";
  ProcessResult played = Tolvaris("--headless --script " + Quote(script.string()) + " --save " +
                                      Quote((folder.Path() / "save").string()),
                                  folder.Path());
  EXPECT_EQ(played.ExitCode, 0) << played.Output;
  for (const char* shot : {"intro", "party", "look", "congress", "vote", "first-turn"})
    EXPECT_TRUE(std::filesystem::is_regular_file(folder.Path() / "docs/screens" /
                                                 (std::string(shot) + ".png")))
        << shot;
  ProcessResult saved = Tolvaris("prefs --save " + Quote((folder.Path() / "save").string()));
  bool passed = false;
  for (const auto& row : engine::Json::parse(saved.Output))
    if (row["key"] == "PlayerPassedCongress_SaveName") passed = row["value"] == 1;
  EXPECT_TRUE(passed) << saved.Output;
}

TEST(ExecutableTest, ABadArgumentIsAUsageError) {
  ProcessResult run = Tolvaris("--frames many");
  EXPECT_EQ(run.ExitCode, 64);
  EXPECT_NE(run.Output.find("--frames needs a whole number"), std::string::npos);
  EXPECT_NE(run.Output.find("usage:"), std::string::npos);
}

}  // namespace
