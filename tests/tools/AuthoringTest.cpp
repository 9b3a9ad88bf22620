/*
 * Runs authoring operations on content packs in a temporary folder, then reads the files back, as
 * JSON to check values and as raw text to check that a file was left alone. One pack is written by
 * hand, one is a copy of the shipped assets that must already need no change, and one has a
 * country name that makes the run throw. The raw comparison is there because parsing would hide a
 * file rewritten with other spacing.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "content/Authoring.h"
#include "engine/Reflection.h"
#include "support/GameFixture.h"

namespace {

using testing_support::TempFolder;

engine::Json Read(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return engine::Json::parse(text.str());
}

void Write(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::create_directories(file.parent_path());
  // The unnamed stream closes at the end of this statement, so the text is on disk before the
  // caller goes on.
  std::ofstream(file) << text;
}

TEST(AuthoringTest, UpdateValuesFillsPricesAndPicturesAndKeepsOverrides) {
  TempFolder pack;
  // Iran's base list holds just Rial and Turkey's holds none. The bank check and the AddResource
  // check below both rest on that difference.
  Write(pack.Path() / "base.json", R"({"assets": [
    {"type": "ResourcesDefaultValuesSO", "id": "base", "List": [
      {"_Country": "Iran", "Resources": [{"Source": "Rial", "SellValue": 1, "BuyValue": 1.05,
                                          "PreviewIcon": "resources/Rial"}]},
      {"_Country": "Turkey", "Resources": [
        {"Source": "Oil", "SellValue": 95.48, "BuyValue": 112.32, "PreviewIcon": "resources/Oil"},
        {"Source": "Wheat", "SellValue": 21.11, "BuyValue": 24.07, "PreviewIcon": "resources/Wheat"}]}]}
  ]})");
  // Turkey's Oil has no prices and must take them from the base table. Its Wheat is flagged with
  // its own 30 and 31 against the base 21.11 and 24.07, so a fill that ignored the flag would
  // show.
  Write(pack.Path() / "missions/m.json", R"({"assets": [
    {"type": "CountrySO", "id": "iran", "_Country": "Iran", "DefaultValues": "base"},
    {"type": "CountrySO", "id": "turkey", "_Country": "Turkey", "DefaultValues": "base",
     "AllPossibleResources": [
       {"Source": "Oil", "Count": 40},
       {"Source": "Wheat", "Count": 9, "OverrideBuySellValues": true, "SellValue": 30, "BuyValue": 31}],
     "AllHateResources": [{"Source": "Oil"}]},
    {"type": "MissionDataSO", "id": "m", "ActiveCountries": ["iran", "turkey"],
     "MainTasks": [{"TaskTitle": "wheat", "TaskResource": "Wheat", "ResourceCount": 5}],
     "BankResources": [{"Source": "Rial", "Count": 500}]}
  ]})");
  std::string untouched = "{\"assets\": [{\"type\": \"CalenderSO\", \"id\": \"paper\"}]}\n";
  Write(pack.Path() / "paper.json", untouched);

  AuthoringResult first = RunAuthoring(pack.Path(), AuthoringOperation::UpdateValues);
  // The two are turkey and m, since iran has no resource entries to fill. Both sit in one file, so
  // one path is reported.
  EXPECT_EQ(first.ChangedAssets, 2);
  EXPECT_EQ(first.ChangedFiles, std::vector<std::string>{"missions/m.json"});

  // Held by value: the parsed document is a temporary, and the references below point into this
  // copy.
  engine::Json assets = Read(pack.Path() / "missions/m.json")["assets"];
  const engine::Json& oil = assets[1]["AllPossibleResources"][0];
  EXPECT_EQ(oil["SellValue"], 95.48);
  EXPECT_EQ(oil["BuyValue"], 112.32);
  EXPECT_EQ(oil["Count"], 40);
  EXPECT_EQ(oil["PreviewIcon"], "resources/Oil");
  const engine::Json& wheat = assets[1]["AllPossibleResources"][1];
  EXPECT_EQ(wheat["SellValue"], 30.0);
  EXPECT_EQ(wheat["PreviewIcon"], "resources/Wheat");
  EXPECT_EQ(assets[1]["AllHateResources"][0]["BuyValue"], 112.32);
  // The player holds no Rial entry: the bank takes Iran's base prices.
  EXPECT_EQ(assets[2]["BankResources"][0]["BuyValue"], 1.05);
  EXPECT_EQ(assets[2]["BankResources"][0]["Count"], 500);
  EXPECT_EQ(assets[0]["id"], "iran");
  std::ifstream paper(pack.Path() / "paper.json");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(paper), {}), untouched);

  // A second run over its own output has to find nothing left to do.
  AuthoringResult again = RunAuthoring(pack.Path(), AuthoringOperation::UpdateValues);
  EXPECT_EQ(again.ChangedAssets, 0);
  EXPECT_TRUE(again.ChangedFiles.empty());

  RunAuthoring(pack.Path(), AuthoringOperation::AddResource, ResourceType::Contract);
  engine::Json base = Read(pack.Path() / "base.json")["assets"][0]["List"];
  EXPECT_EQ(base[0]["Resources"].back()["Source"], "Contract");
  // Iran, whose Rial sells at 1, gets the new entry at 1.0.
  EXPECT_EQ(base[0]["Resources"].back()["SellValue"], 1.0);
  EXPECT_EQ(base[1]["Resources"].back()["SellValue"], 0.0) << "Turkey lists no Rial";
}

TEST(AuthoringTest, TheShippedPackIsInStepWithItsBaseTable) {
  TempFolder pack;
  // The run writes into the folder it is given, so it works on a copy of the shipped assets.
  std::filesystem::copy(testing_support::SourceAssets(), pack.Path(),
                        std::filesystem::copy_options::recursive);
  AuthoringResult result = RunAuthoring(pack.Path(), AuthoringOperation::UpdateValues);
  EXPECT_EQ(result.ChangedAssets, 0) << (result.ChangedFiles.empty() ? "" : result.ChangedFiles[0]);
}

TEST(AuthoringTest, APackWithFaultsIsNotWritten) {
  TempFolder pack;
  std::string broken = R"({"assets": [{"type": "CountrySO", "id": "c", "_Country": "Atlantis"}]})";
  Write(pack.Path() / "c.json", broken);
  EXPECT_THROW(RunAuthoring(pack.Path(), AuthoringOperation::UpdateValues),
               engine::ContentLoadError);
  // The throw alone does not show that the file was left alone, so its bytes are compared too.
  std::ifstream in(pack.Path() / "c.json");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), broken);
}

}  // namespace
