/*
 * Plays the shipped mission pack through and checks the results at three levels. First it takes
 * the playtest reports directly, then it runs the content check over a temporary copy of the pack
 * with one mission file altered at a time, and last it starts the built program through a shell
 * and reads what it prints. The altered copy is restored after each case, so a case relies on the
 * cases before it having put their file back.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "content/GamePack.h"
#include "content/PackPlaytest.h"
#include "engine/Reflection.h"
#include "support/GameFixture.h"

namespace {

using testing_support::TempFolder;
namespace fs = std::filesystem;

engine::Json Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return engine::Json::parse(text.str());
}

// Writes one error per line, so an empty list gives an empty string; the last check of the content
// test compares against exactly that.
std::string Joined(const std::vector<engine::ContentError>& errors) {
  std::string text;
  for (const auto& error : errors) text += error.ToString() + "\n";
  return text;
}

// The shipped missions are sound, and their sample games reach the best value.
TEST(MissionPlaytestTest, TheShippedMissionsPlayThroughAndTheirSampleGamesReachTheBestValue) {
  auto reports = PlaytestGamePack(testing_support::SourceAssets());
  // Stops here on a short list, since the loop below would pass without checking anything if no
  // reports came back.
  ASSERT_GE(reports.size(), 2u);
  for (const MissionPlaytestReport& report : reports) {
    SCOPED_TRACE(report.MissionId);
    EXPECT_TRUE(report.Faults.empty()) << Joined(report.Faults);
    EXPECT_LT(report.WorstValue, report.BestValue);
    // The start must lie strictly under the best value, otherwise the mission would be won before
    // the first trade.
    EXPECT_LT(report.StartingValue, report.BestValue);
    // This has to be an ASSERT: the next line dereferences the optional.
    ASSERT_TRUE(report.WalkthroughValue.has_value()) << "every mission has a sample game";
    // Landing exactly on the best value counts as reaching it.
    EXPECT_GE(*report.WalkthroughValue, report.BestValue);
  }
}

// A copy of the shipped pack with one mission file changed; the content check must name the
// fault with its file and path.
struct Case {
  const char* Name;
  const char* File;  // under missions/
  // Receives the document's "assets" array rather than the whole document, so index 0 here is
  // $.assets[0] in the expected messages.
  std::function<void(engine::Json& assets)> Change;
  // Each string is searched for separately in the joined report, and further errors do not fail
  // the case. Messages that quote a task's name are split at «, so the cases don't depend on that
  // name.
  std::vector<std::string> Faults;
};

TEST(MissionPlaytestTest, TheContentCheckNamesEveryMissionThatCannotBePlayed) {
  using engine::Json;
  const char* kMission1 = "mission_01.json";
  const char* kMission2 = "mission_02.json";
  const char* kSample1 = "mission_01_walkthrough.json";
  // Most values sit just past a limit, such as 61 Oil against 60 held or 9 machines against 8.
  // Sending 30 CNG and then handing in 30 takes 60, more than the 50 available. A form capacity of
  // 1000 admits the player's load of 980 but not the partner's 1439, while 900 is too small for
  // the 980 as well.
  const Case cases[] = {
      {"an import no partner holds enough of",
       kMission1,
       [](Json& a) { a[0]["MainTasks"][1]["ResourceCount"] = 9; },
       {"missions/mission_01.json: $.assets[0].MainTasks[1]: main task «",
        "no partner holds 9 AgriculturalMachinery and accepts the player's goods for them"}},
      {"an export the player cannot both send and hand in",
       kMission1,
       [](Json& a) { a[0]["MainTasks"][2]["ResourceCount"] = 30; },
       {"$.assets[0].MainTasks[2]: main task «",
        "the player needs 60 CNG to send 30 and hand them in, not 50"}},
      {"an export every partner refuses",
       kMission1,
       [](Json& a) {
         // Four entries, at indexes 2 to 5, refuse CNG after this. The change also spoils the
         // third trade of the sample game, which is why the expected faults name a second file.
         for (int partner = 2; partner <= 5; ++partner)
           a[partner]["AllHateResources"].push_back({{"Source", "CNG"}});
       },
       {"$.assets[0].MainTasks[2]: main task «", "no partner takes CNG",
        "missions/mission_01_walkthrough.json: $.assets[0].Trades[2].Give[0]: trade 2 with "
        "Armenia: Armenia refuses CNG"}},
      {"a value no single exchange reaches",
       kMission2,
       [](Json& a) { a[0]["MainTasks"][1]["NeededAV"] = 54321; },
       {"missions/mission_02.json: $.assets[0].MainTasks[1]: main task «",
        "no exchange with one partner brings the value to 54321"}},
      {"a worst value above the best",
       kMission1,
       [](Json& a) { a[0]["MissionWorstAV"] = 20000; },
       {"$.assets[0].MissionBestAV: MissionBestAV 18400 must lie above MissionWorstAV 20000"}},
      {"a worst time below the best",
       kMission1,
       [](Json& a) { a[0]["MissionWorstTime"] = 100; },
       {"$.assets[0].MissionWorstTime: MissionWorstTime 100 must lie above MissionBestTime 180"}},
      {"a best value the player starts with",
       kMission1,
       [](Json& a) { a[0]["MissionBestAV"] = 13000; },
       {"$.assets[0].MissionBestAV: the starting inventory already scores 14154.819: "
        "MissionBestAV 13000 is reached without a trade"}},
      {"a sample game that ends under the best value",
       kMission1,
       [](Json& a) { a[0]["MissionBestAV"] = 30000; },
       {"missions/mission_01_walkthrough.json: $.assets[0]: the sample game ends at 20773.38, "
        "under MissionBestAV 30000"}},
      {"a trade the partner refuses",
       kSample1,
       [](Json& a) { a[0]["Trades"][0]["Give"][0]["Count"] = 4; },
       {"$.assets[0].Trades[0]: trade 0 with Turkey: refused: what the partner gives is worth"}},
      {"a trade giving more than the player holds",
       kSample1,
       [](Json& a) { a[0]["Trades"][0]["Give"][0]["Count"] = 61; },
       {"$.assets[0].Trades[0].Give[0]: trade 0 with Turkey: the player has 60 Oil, not 61"}},
      {"a trade asking more than the partner holds",
       kSample1,
       [](Json& a) { a[0]["Trades"][1]["Receive"][0]["Count"] = 9; },
       {"$.assets[0].Trades[1].Receive[0]: trade 1 with Chine: Chine holds 8 "
        "AgriculturalMachinery, not 9"}},
      {"a trade over the offer form's capacity on both sides",
       kMission1,
       [](Json& a) { a[0]["MissionDealCapacity"] = 1000; },
       {"$.assets[0].Trades[0]: trade 0 with Turkey: the partner's side loads 1439 of the offer "
        "form's capacity of 1000"}},
      {"a trade over the offer form's capacity on the player's side",
       kMission1,
       [](Json& a) { a[0]["MissionDealCapacity"] = 900; },
       {"$.assets[0].Trades[0]: trade 0 with Turkey: the player's side loads 980 of the offer "
        "form's capacity of 900"}},
      {"a sample game that leaves a main task undone",
       kSample1,
       [](Json& a) { a[0]["Trades"].erase(1); },
       {"missions/mission_01_walkthrough.json: $.assets[0]: the sample game leaves main task «",
        "» undone"}},
      {"a sample game with a country that is not a partner",
       kSample1,
       [](Json& a) { a[0]["Trades"][0]["Partner"] = "Japan"; },
       {"$.assets[0].Trades[0].Partner: Japan is not a partner of mission.01"}},
  };
  // All cases share this one copy of the pack, which saves copying the whole folder for each of
  // them.
  TempFolder pack;
  fs::copy(testing_support::SourceAssets(), pack.Path(), fs::copy_options::recursive);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const fs::path file = pack.Path() / "missions" / c.File;
    const fs::path source = testing_support::SourceAssets() / "missions" / c.File;
    // Reads the shipped file instead of the copy, so every change starts from unaltered content.
    engine::Json document = Read(source);
    c.Change(document["assets"]);
    // The stream is a temporary: it is destroyed at the end of this statement, which flushes and
    // closes the file before the check reads it. A named stream would have to be closed first.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << document.dump(2);
    std::string found = Joined(CheckGamePack(pack.Path()));
    for (const std::string& fault : c.Faults)
      EXPECT_NE(found.find(fault), std::string::npos) << fault << "\nfound:\n" << found;
    // Puts the original bytes back, as the next case may alter a different file and would
    // otherwise report this fault too.
    fs::copy_file(source, file, fs::copy_options::overwrite_existing);
  }
  // With no change in place the report must be empty, which ties the faults found above to the
  // changes made.
  EXPECT_EQ(Joined(CheckGamePack(pack.Path())), "") << "the restored copy is sound";
}

// The authoring operation prints each mission's values for the content author.
TEST(MissionPlaytestTest, ThePlaytestOperationPrintsTheValuesOfEveryMission) {
  // The quotes keep a path with spaces together as one shell argument, and 2>&1 adds error output
  // to the text shown when an expectation fails.
  std::string command = std::string("'") + TOLVARIS_BINARY + "' author '" +
                        testing_support::SourceAssets().string() + "' playtest 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  std::array<char, 4096> buffer{};
  // Reads until fread returns 0 and appends by length, because the buffer holds no terminating
  // zero. The pipe is drained before pclose waits for the program to end.
  for (size_t read; (read = fread(buffer.data(), 1, buffer.size(), pipe)) > 0;)
    output.append(buffer.data(), read);
  // Zero means that the program ended normally with exit code 0.
  EXPECT_EQ(pclose(pipe), 0) << output;
  // Matches up to the line break, so the number format is fixed as well; the same 14154.819 and
  // 20773.38 appear in the content check's messages.
  EXPECT_NE(output.find("mission.01: starting value 14154.819, worst 12700, best 18400, sample "
                        "game 20773.38\n"),
            std::string::npos)
      << output;
  EXPECT_NE(output.find("mission.02: starting value "), std::string::npos) << output;
}

}  // namespace
