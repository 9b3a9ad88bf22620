/*
 * Supplies the trade tests with a ready-made mission, a way to build a running element from it, a
 * shorthand for offer lines and a deal consultant. The two loaders put their assets into the
 * engine's store under fixed ids and look there first, so repeated calls in one game share the
 * same asset. The pointers and references handed out are borrowed from the game passed in and must
 * not outlive it.
 */
#pragma once

// A small mission with hand-set prices on the real game scene, so valuation, task and scoring
// cases can be worked out by hand. Prices not set here come from the pack's base table.

#include <string>

#include "engine/Reflection.h"
#include "support/GameFixture.h"
#include "trade/ConsultantDealHelperSO.h"
#include "trade/MissionIO.h"

namespace testing_support {

// The numbers depend on each other. A partner values what it gets at BuyValue and what it gives at
// SellValue: for 4 Saffron against 30 Wheat Turkey counts 4 × 95 = 380 against 30 × 10 = 300. Iran
// sees 4 × 90 = 360 against 30 × 12 = 360, an even trade. Changing one price shifts the expected
// results of tests that use this mission.
inline const char* const kFixtureMission = R"({"assets": [
  {"type": "CountrySO", "id": "fx.iran", "_Country": "Iran", "DefaultValues": "trade.default_values",
   "AllPossibleResources": [
     {"Source": "Oil", "Count": 10, "SellValue": 50, "BuyValue": 55},
     {"Source": "Saffron", "Count": 10, "SellValue": 90, "BuyValue": 100},
     {"Source": "Rial", "Count": 1000, "SellValue": 1, "BuyValue": 1},
     {"Source": "Wheat", "Count": 0, "SellValue": 10, "BuyValue": 12}]},
  {"type": "CountrySO", "id": "fx.turkey", "_Country": "Turkey", "CargoSendTime": 60,
   "AllPossibleResources": [
     {"Source": "Oil", "Count": 50, "SellValue": 25, "BuyValue": 20},
     {"Source": "Wheat", "Count": 500, "SellValue": 10, "BuyValue": 9},
     {"Source": "Saffron", "Count": 5, "SellValue": 100, "BuyValue": 95}]},
  {"type": "CountrySO", "id": "fx.germany", "_Country": "Germany", "CargoSendTime": 30,
   "AllPossibleResources": [
     {"Source": "Car", "Count": 20, "SellValue": 400, "BuyValue": 420},
     {"Source": "Saffron", "Count": 0, "SellValue": 150, "BuyValue": 140}]},
  {"type": "AmbassadorsSO", "id": "fx.ambassadors", "_Ambassadors": [
     {"_Country": "Turkey", "TimeToSay": 30, "WhatToSay": "a"},
     {"_Country": "Germany", "TimeToSay": 10, "WhatToSay": "b"},
     {"_Country": "Turkey", "TimeToSay": 60, "WhatToSay": "c"}]},
  {"type": "MissionDataSO", "id": "fx.mission",
   "ActiveCountries": ["fx.iran", "fx.turkey", "fx.germany"],
   "MainTasks": [
     {"TaskTitle": "import wheat", "TaskResource": "Wheat", "_TaskType": "TT_ResourceCount",
      "IsImportTask": true, "ResourceCount": 30, "ExtraAV": 15, "ExtraTime": 20},
     {"TaskTitle": "export saffron", "TaskResource": "Saffron", "_TaskType": "TT_ResourceCount",
      "IsImportTask": false, "ResourceCount": 4, "ExtraTime": 10}],
   "SideTasks": [
     {"TaskTitle": "hold cars", "TaskResource": "Car", "_TaskType": "TT_AV",
      "AV_Calc_Resources": ["Car"], "NeededAV": 400, "ExtraAV": 50}],
   "MissionWorstAV": 1000, "MissionBestAV": 3000, "AvRewardStep": 10,
   "MissionBestTime": 120, "MissionWorstTime": 600,
   "BankResources": [{"Source": "Rial", "Count": 300}],
   "Ambassadors": "fx.ambassadors"}
]})";

inline const MissionDataSO* LoadFixtureMission(GameFixture& game) {
  auto& assets = game.GetEngine().Assets();
  // Keeps a second call from parsing and adding the same ids again.
  if (auto* loaded = assets.Find<MissionDataSO>("fx.mission")) return loaded;
  assets.LoadDocument("fixture/mission.json", engine::Json::parse(kFixtureMission));
  return assets.Find<MissionDataSO>("fx.mission");
}

// A prepared mission element outside any turn stream.
inline MissionIO* MakeMission(GameFixture& game, const MissionDataSO* data) {
  engine::GameObject& object = game.GetEngine().GetScene().CreateObject("MissionIO");
  auto* mission = object.AddComponent<MissionIO>();
  // Prepare takes no argument, so the data has to be in place before it is called.
  mission->MissionData = data;
  mission->Prepare();
  return mission;
}

// Takes the owner last, unlike the struct, so that it can default to Iran: Line(Wheat, 30, Turkey)
// becomes {Turkey, Wheat, 30}.
inline SimpleOfferItemData Line(ResourceType type, int32_t count, Country owner = Country::Iran) {
  return {owner, type, count};
}

}  // namespace testing_support

namespace testing_support {

// A deal consultant with three grading rows: Terrible from −50 %, Medium from an even trade,
// Amazing from +50 %.
inline ConsultantDealHelperSO& ThreeRowConsultant(GameFixture& game) {
  auto& assets = game.GetEngine().Assets();
  // An existing consultant is returned as it stands, including changes a test has made to its
  // rows.
  if (auto* existing = assets.Find<ConsultantDealHelperSO>("fx.consultant")) return *existing;
  auto& consultant = assets.Add<ConsultantDealHelperSO>("fx.consultant");
  // The thresholds are fractions, not percent: −0.5 is −50 %. An even trade, such as 360 for 360,
  // comes to 0 and falls on the Medium row.
  consultant.Status = {{TurnResultGeneralQualityStatus::Terrible, -0.5f},
                       {TurnResultGeneralQualityStatus::Medium, 0.0f},
                       {TurnResultGeneralQualityStatus::Amazing, 0.5f}};
  return consultant;
}

}  // namespace testing_support
