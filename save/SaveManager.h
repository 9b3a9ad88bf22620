/*
 * Declares a component that gives each kept value a set of typed calls over text keys in the
 * preference store. The key texts sit in public string members, so the calls that save, load or
 * delete a value can share one spelling. Values kept per turn or per custom event get their keys
 * from methods that return a built text. Savers are non-const and return nothing, so a caller gets
 * no result from a write; loaders are const. Encrypted stands beside the plain store as a member
 * with its own interface.
 */
#pragma once

#include <cstdint>
#include <string>

#include "core/PlayerTypes.h"
#include "engine/Component.h"
#include "engine/PreferenceStore.h"
#include "save/EncryptedPreferences.h"

// Every value the game keeps across launches, in the engine's preference store. Each write
// goes through at once.
class SaveManager : public engine::Component {
  TOLVARIS_COMPONENT(SaveManager)
 public:
  // The text itself is the key, so changing it leaves values already saved on a device out of
  // reach under the new name. That holds for the other key texts below as well.
  std::string PlayerPopularity_SaveName = "PlayerPopularitySave";
  std::string PlayerPopularity_Record01_SaveName = "PlayerPopularitySave_Record01";
  std::string PlayerPopularity_Record02_SaveName = "PlayerPopularitySave_Record02";
  std::string PlayerParty_SaveName = "PlayerParty_SaveName";
  std::string PlayerNewspaper_SaveName = "PlayerNewspaper_SaveName";
  std::string PlayerPassedCongressSaveName = "PlayerPassedCongress_SaveName";
  std::string PlayerShouldBeImpeachedSaveName = "PlayerShouldBeImpeachedSaveName_SaveName";
  std::string TurnNumSaveName = "TurnNumSaveName_SaveName";
  std::string TurnManagerStreamIndexSaveName = "TurnManagerStreamIndexSaveName_SaveName";
  std::string NoblemanAcceptedSaveName = "NoblemanAcceptedSaveName";
  std::string PlayerSkinIDSaveName = "PlayerSkinIDSaveName";
  // Ends in an underscore, unlike the keys above, because it is only the start of a key;
  // GetEachTurnPopularity takes the turn index that tells the turns apart.
  std::string EachTurnPopularitySaveName = "TurnPopularity_";
  std::string DealQuality_AmazingCountSaveName = "DealQuality_AmazingCountSave";
  std::string DealQuality_GreatCountSaveName = "DealQuality_GreatCountSave";
  // The lower-case v is part of the key, and lookups need the exact text, so it has to stay even
  // though the neighbouring keys use a capital.
  std::string DealQuality_VeryGoodCountSaveName = "DealQuality_veryGoodCountSave";
  std::string DealQuality_GoodCountSaveName = "DealQuality_GoodCountSave";
  std::string DealQuality_MediumCountSaveName = "DealQuality_MediumCountSave";
  std::string DealQuality_BadCountSaveName = "DealQuality_BadCountSave";
  std::string DealQuality_VeryBadCountSaveName = "DealQuality_VeryBadCountSave";
  std::string DealQuality_TerribleCountSaveName = "DealQuality_TerribleCountSave";
  // Starts at 0 in every new instance; a count from an earlier launch has to come from the store.
  int32_t NumOfTryAgain = 0;
  std::string EachTurnBestScoreSaveName = "BestScoreTurn_";
  // Diagnostic line of the last best-score saving during an event.
  std::string DebugText;

  // The guarded store of the event total.
  EncryptedPreferences Encrypted;

  template <class B>
  static void Reflect(B& b) {
    // Passes on only what the base class reflects, so the key texts, NumOfTryAgain and DebugText
    // are not registered here. A new field that needs reflection has to be added by hand.
    engine::Component::Reflect(b);
  }

  void Start() override;

  // Popularity.
  float LoadLastPlayerPopularity() const;
  void SaveCurrentPlayerPopularity();
  // Takes a whole number although popularity loads as a float: a float argument of 41.7 is cut to
  // 41 by the conversion before the method runs.
  void SavePlayerPopularityByValue(int32_t Value);
  bool DoesPlayerPopularityRecord01SaveFileExist() const;
  bool DoesPlayerPopularityRecord02SaveFileExist() const;
  void SaveEachTurnPopularity();
  float GetEachTurnPopularity(int32_t turnIdx) const;
  void SavePopularityRecord();

  // Turn and stream.
  void SaveLastTurnIndex();
  int32_t LoadLastTurnIndex() const;
  void SaveTurnIndexByValue(int32_t Value);
  void DeleteLastTurnIndex();
  void SaveLastTurnManagerStreamIndex();
  int32_t LoadLastTurnManagerStreamIndex() const;
  void SaveStreamIndexByValue(int32_t Value);
  void DeleteTurnManagerStreamIndex();

  // Congress and impeachment.
  void SavePlayerPassedCongressLoop(bool bPassed);
  bool GetPlayerPassedCongressLoopSaved() const;
  void ResetCongressLoop();
  void SavePlayerShouldBeImpeached(bool ShouldBe);
  bool GetPlayerShouldBeImpeachedSave() const;
  void ForcePlayerImpeach();
  void DeletePlayerImpeachSave();

  // Player choices.
  void SavePlayerParty();
  PartyType LoadPlayerParty() const;
  void SaveNewspaperStatus();
  NewspaperPerformance LoadPlayerNewspaper() const;
  void SavePlayerSkinID(int32_t newID);
  int32_t LoadPlayerSkinID() const;
  // LoadPlayerSkinID returns a bare number, which has no separate sign for a missing save; this
  // query reports that as its own bool.
  bool DoesPlayerSkinExist() const;
  void DeletePlayerSkinIDSaveFile();
  void SaveNobleman(bool bAccepted);
  bool LoadNoblemanAccepted() const;
  void DeleteNoblemanSaveFile();

  // Deal quality counters.
  void SaveDealQuality_AddNewAmazing();
  void SaveDealQuality_AddNewGreat();
  void SaveDealQuality_AddNewVeryGood();
  void SaveDealQuality_AddNewGood();
  void SaveDealQuality_AddNewMedium();
  void SaveDealQuality_AddNewBad();
  void SaveDealQuality_AddNewVeryBad();
  void SaveDealQuality_AddNewTerrible();
  int32_t LoadDealQualityCount_GetAmazing() const;
  int32_t LoadDealQualityCount_GetGreat() const;
  int32_t LoadDealQualityCount_GetVeryGood() const;
  int32_t LoadDealQualityCount_GetGood() const;
  int32_t LoadDealQualityCount_GetMedium() const;
  int32_t LoadDealQualityCount_GetBad() const;
  int32_t LoadDealQualityCount_GetVeryBad() const;
  int32_t LoadDealQualityCount_GetTerrible() const;

  // Scores.
  void SaveBestScoreOfEachTurn(int32_t turn, float newScore);
  float LoadBestScoreOfEachTurn(int32_t turn) const;
  void PlayerScoreInServerIsOutOfData(int32_t turn);
  bool IsPlayerScoreUpdatedInServer(int32_t turn) const;
  void SetPlayerScoreInServerIsUpdated(int32_t turn);

  // Custom events.
  std::string GetCustomEventSaveName() const;
  void UpdateCustomEventSaveName(const std::string& eventName);
  float LoadBestScoreOfEachTurn_CustomEvent(int32_t turn) const;
  float LoadPlayerScoreOnCustomEvent() const;
  void SavePlayerScoreOnCustomEvent(float score);
  // Takes no turn, unlike the per-turn version above, so the upload state belongs to the event as
  // a whole.
  void PlayerScoreInServerIsOutOfData_CustomEvent();
  bool IsPlayerScoreUpdatedInServer_CustomEvent() const;
  void SetPlayerScoreInServerIsUpdated_CustomEvent();
  bool PlayerScoreSaveFileOnCustomEventExist() const;

  // Attempts.
  int32_t GetTryAgainCount() const;
  void SaveTryAgainCount();
  void ResetGameAndTryAgain();

  // Final-result report.
  void FinalResultAnalyticsSent();
  bool DoesFinalResultAnalyticsSendSaveKeyExist() const;
  void RemoveFinalResultAnalyticsSavekey();

  // Registration data.
  void SavePlayerDataLocally(const std::string& username, const std::string& state,
                             int32_t playerGender);
  std::string LoadPlayerDataLocally_Username() const;
  std::string LoadPlayerDataLocally_State() const;

  // Key texts, shared with the readers that build keys of their own.
  std::string BestScoreKey(int32_t turn) const;
  // A second key per turn beside BestScoreKey, which keeps a turn's upload state apart from its
  // score.
  std::string BestScoreUpdateCheckKey(int32_t turn) const;
  std::string CustomEventBestScoreKey(int32_t turn) const;
  std::string CustomEventTotalKey() const;

 private:
  // Const, yet it hands out a mutable reference, so loaders and savers can both use it. A loader's
  // const covers this object and not the store's contents.
  engine::PreferenceStore& Store() const;
  void AddDealQuality(const std::string& key, const char* logPattern);
  // Not const, so the const loaders cannot call it.
  bool CustomEventRunning();
};
