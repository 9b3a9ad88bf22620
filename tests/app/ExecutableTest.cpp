#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/PreferenceStore.h"
#include "engine/Reflection.h"
#include "support/GameFixture.h"

namespace {

using testing_support::TempFolder;

struct ProcessResult {
  int ExitCode = -1;
  std::string Output;
};

std::string Quote(const std::string& text) {
  return "'" + text + "'";
}

ProcessResult Tolvaris(const std::string& arguments) {
  std::string command = Quote(TOLVARIS_BINARY) + " " + arguments + " 2>&1";
  ProcessResult run;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  std::array<char, 4096> buffer{};
  size_t read = 0;
  while ((read = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
    run.Output.append(buffer.data(), read);
  int status = pclose(pipe);
  run.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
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
      {"type": "MissionDataSO", "id": "m.bad", "ActiveCountries": ["c.nowhere"]}
    ]})";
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
        "broken.json: $.assets[5].ActiveCountries[0]: no asset has the id 'c.nowhere'"})
    EXPECT_NE(broken.Output.find(line), std::string::npos) << line << "\n" << broken.Output;

  // Once every field reads, the checks across fields run.
  std::ofstream(pack.Path() / "broken.json") << R"({"assets": [
    {"type": "MissionDataSO", "id": "m.bad", "ActiveCountries": ["c.turkey", "c.germany", "c.germany"],
     "MainTasks": [{"TaskTitle": "t", "_TaskType": "TT_AV"}], "AvRewardStep": 0},
    {"type": "CountrySO", "id": "c.turkey", "_Country": "Turkey"},
    {"type": "CountrySO", "id": "c.germany", "_Country": "Germany"}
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
        "broken.json: $.assets[0].AvRewardStep: the value per reward point must be positive"})
    EXPECT_NE(unsound.Output.find(line), std::string::npos) << line << "\n" << unsound.Output;
}

TEST(ExecutableTest, ABadArgumentIsAUsageError) {
  ProcessResult run = Tolvaris("--frames many");
  EXPECT_EQ(run.ExitCode, 64);
  EXPECT_NE(run.Output.find("--frames needs a whole number"), std::string::npos);
  EXPECT_NE(run.Output.find("usage:"), std::string::npos);
}

}  // namespace
