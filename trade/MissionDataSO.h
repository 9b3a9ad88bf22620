#pragma once

#include <string>
#include <vector>

#include "core/SerializedBaseData.h"
#include "trade/CountrySO.h"
#include "trade/Tasks.h"
#include "tutorial/TutorialListDataSO.h"

// A trading mission: the player's starting country, the partners, the tasks, the scoring
// constants and the bank. Play works on copies; the asset itself never changes.
class MissionDataSO : public SerializedBaseData {
  TOLVARIS_ASSET(MissionDataSO)
 public:
  // Element 0 is the player's country with the starting inventory; the others are partners.
  std::vector<const CountrySO*> ActiveCountries;
  std::vector<Tasks> MainTasks;
  std::vector<Tasks> SideTasks;
  std::string MissionShortDescription;
  float MissionBestTime = 0.0f;
  float MissionWorstTime = 0.0f;
  float RewardBestTime = 10.0f;
  float RewardWorstTime = -10.0f;
  float MissionBestAV = 0.0f;
  float MissionWorstAV = 0.0f;
  float RewardBestAV = 20.0f;
  float RewardWorstAV = -20.0f;
  float AvRewardStep = 10.0f;
  float MissionDealCapacity = 200.0f;
  bool ShowBaseValue = true;
  float DepositOpenTrigger = 100.0f;
  float DepositCapacity = 100.0f;
  bool OpenDepositByTime = false;
  float DepositOpenTime = 180.0f;
  std::vector<Resource> BankResources;
  // The mission's story items, defined with the scenes that show them (which build on the trade
  // rules, not the other way round): named by type, read with As<NewspaperSO>() and so on.
  engine::NamedAssetRef PreviousMissionNewspaper{"NewspaperSO"};
  engine::NamedAssetRef FinancialMissionNewspaper{"NewspaperFinancialSO"};
  // Congress used for an impeachment during this mission's turn.
  engine::NamedAssetRef MissionImpeachment{"CongressSO"};
  const TutorialListDataSO* TutorialList = nullptr;
  const AmbassadorsSO* Ambassadors = nullptr;

  template <class B>
  static void Reflect(B& b) {
    SerializedBaseData::Reflect(b);
    b.Field("ActiveCountries", &MissionDataSO::ActiveCountries);
    b.Field("MainTasks", &MissionDataSO::MainTasks);
    b.Field("SideTasks", &MissionDataSO::SideTasks);
    b.Field("MissionShortDescription", &MissionDataSO::MissionShortDescription);
    b.Field("MissionBestTime", &MissionDataSO::MissionBestTime);
    b.Field("MissionWorstTime", &MissionDataSO::MissionWorstTime);
    b.Field("RewardBestTime", &MissionDataSO::RewardBestTime);
    b.Field("RewardWorstTime", &MissionDataSO::RewardWorstTime);
    b.Field("MissionBestAV", &MissionDataSO::MissionBestAV);
    b.Field("MissionWorstAV", &MissionDataSO::MissionWorstAV);
    b.Field("RewardBestAV", &MissionDataSO::RewardBestAV);
    b.Field("RewardWorstAV", &MissionDataSO::RewardWorstAV);
    b.Field("AvRewardStep", &MissionDataSO::AvRewardStep);
    b.Field("MissionDealCapacity", &MissionDataSO::MissionDealCapacity);
    b.Field("ShowBaseValue", &MissionDataSO::ShowBaseValue);
    b.Field("DepositOpenTrigger", &MissionDataSO::DepositOpenTrigger);
    b.Field("DepositCapacity", &MissionDataSO::DepositCapacity);
    b.Field("OpenDepositByTime", &MissionDataSO::OpenDepositByTime);
    b.Field("DepositOpenTime", &MissionDataSO::DepositOpenTime);
    b.Field("BankResources", &MissionDataSO::BankResources);
    b.Field("PreviousMissionNewspaper", &MissionDataSO::PreviousMissionNewspaper);
    b.Field("FinancialMissionNewspaper", &MissionDataSO::FinancialMissionNewspaper);
    b.Field("MissionImpeachment", &MissionDataSO::MissionImpeachment);
    b.Field("TutorialList", &MissionDataSO::TutorialList);
    b.Field("Ambassadors", &MissionDataSO::Ambassadors);
  }

  // The player's country first, partners after it, each once; tasks that can be done at all.
  void Validate(engine::LoadContext& context) const override;

  // Authoring: refreshes the prices and pictures of every country (looked up in the database
  // that owns them) and of the bank.
  void UpdateValues(engine::AssetDatabase& assets);
  void UpdateResourcesList(std::vector<Resource>& Ref) const;
};
