/*
 * Keeps the game's progress as keyed values in the engine's preference store. Some savers take
 * their value as an argument; others read it from a live object found through GameInstance, and
 * warn and write nothing when that object is absent. Loaders supply a default for a missing key,
 * so a new save needs no setup. Score keys are built from a turn number, the current event name or
 * both. The event total alone goes through Encrypted, whose key strings Start must install before
 * that total is read or written.
 */
#include "save/SaveManager.h"

#include "core/Country.h"
#include "core/GameInstance.h"
#include "core/IGameFlow.h"
#include "core/ITurnStream.h"
#include "engine/Engine.h"
#include "engine/Format.h"
#include "engine/Log.h"
#include "core/EventStatus.h"
#include "save/PlayerController.h"

namespace {
// These strings name values already stored in players' saves; changing one leaves the old value
// behind and makes its loader return the default.
constexpr const char* kTryAgainCountKey = "SaveTryAgainCount";
constexpr const char* kRecordPopularityKey = "RecordPopularitySaveName_";
constexpr const char* kFinalResultAnalyticsKey = "FinalResultAnalytics";
constexpr const char* kCustomEventNameKey = "CustomEventNameFromServer";
constexpr const char* kDefaultEventName = "CustomEvent";
constexpr const char* kCustomEventPrefix = "CustomEvent_";
constexpr const char* kEventUpdatedSuffix = "_IsUpdated";
constexpr const char* kUpdateCheckSuffix = "_UpdateCheck";
constexpr const char* kUsernameKey = "username_locally_save";
constexpr const char* kStateKey = "state_locally_save";
constexpr const char* kGenderKey = "gender_locally_save";
// The event total sums the event bests of these turns.
constexpr int32_t kFirstEventTurn = 2;
// Both ends count, so turns 2 to 9 add up eight bests. A best for turn 1 or 10 is stored but never
// enters the total.
constexpr int32_t kLastEventTurn = 9;

}  // namespace

engine::PreferenceStore& SaveManager::Store() const {
  return GetEngine().Preferences();
}

void SaveManager::Start() {
  // Until this has run, Encrypted reads every value as the default and writes values without a
  // digest, so an event total would load as 0.
  Encrypted.InstallKeys(GetEngine().GetSettings());
}

// Popularity.

float SaveManager::LoadLastPlayerPopularity() const {
  // A missing record reads as 50, the same value ResetGameAndTryAgain stores.
  // PlayerController::Start therefore replaces its initial 100 with 50 on a new save.
  return Store().GetFloat(PlayerPopularity_Record01_SaveName, 50.0f);
}

void SaveManager::SaveCurrentPlayerPopularity() {
  auto* player = GameInstance::Locate<PlayerController>();
  if (player == nullptr) {
    engine::Log::Warning("SaveCurrentPlayerPopularity: no player state in the scene");
    return;
  }
  Store().SetFloat(PlayerPopularity_Record01_SaveName, player->Popularity);
}

void SaveManager::SavePlayerPopularityByValue(int32_t Value) {
  Store().SetFloat(PlayerPopularity_Record01_SaveName, static_cast<float>(Value));
}

bool SaveManager::DoesPlayerPopularityRecord01SaveFileExist() const {
  return Store().HasKey(PlayerPopularity_Record01_SaveName);
}

bool SaveManager::DoesPlayerPopularityRecord02SaveFileExist() const {
  return Store().HasKey(PlayerPopularity_Record02_SaveName);
}

void SaveManager::SaveEachTurnPopularity() {
  auto* player = GameInstance::Locate<PlayerController>();
  auto* flow = GameInstance::Locate<IGameFlow>();
  if (player == nullptr || flow == nullptr) {
    engine::Log::Warning("SaveEachTurnPopularity: the player state or the game flow is missing");
    return;
  }
  // One key for each turn: saving the same turn again overwrites its earlier value, while other
  // turns keep theirs.
  std::string key = EachTurnPopularitySaveName + std::to_string(flow->GetTurn());
  Store().SetFloat(key, player->Popularity);
  engine::Log::Info(engine::Format("Save Turn {0} Popularity {1}, save name : {2}", flow->GetTurn(),
                                   player->Popularity, key));
}

float SaveManager::GetEachTurnPopularity(int32_t turnIdx) const {
  // A turn that was never saved gives 0, which looks the same as a stored popularity of 0.
  return Store().GetFloat(EachTurnPopularitySaveName + std::to_string(turnIdx), 0.0f);
}

void SaveManager::SavePopularityRecord() {
  // Copies the stored popularity, not the live one, so unsaved changes in PlayerController are
  // left out. The attempt number completes the key: the first attempt writes
  // RecordPopularitySaveName_1.
  Store().SetFloat(kRecordPopularityKey + std::to_string(GetTryAgainCount()),
                   LoadLastPlayerPopularity());
}

// Turn and stream.

void SaveManager::SaveLastTurnIndex() {
  auto* flow = GameInstance::Locate<IGameFlow>();
  if (flow == nullptr) {
    engine::Log::Warning("SaveLastTurnIndex: no game flow in the scene");
    return;
  }
  Store().SetInt(TurnNumSaveName, flow->GetTurn());
}

int32_t SaveManager::LoadLastTurnIndex() const {
  return Store().GetInt(TurnNumSaveName, 0);
}
void SaveManager::SaveTurnIndexByValue(int32_t Value) {
  Store().SetInt(TurnNumSaveName, Value);
}
void SaveManager::DeleteLastTurnIndex() {
  // Afterwards LoadLastTurnIndex returns 0, unlike after ResetGameAndTryAgain, which stores 1.
  Store().DeleteKey(TurnNumSaveName);
}

void SaveManager::SaveLastTurnManagerStreamIndex() {
  auto* turns = GameInstance::Locate<ITurnStream>();
  if (turns == nullptr) {
    engine::Log::Warning("SaveLastTurnManagerStreamIndex: no turn stream in the scene");
    return;
  }
  Store().SetInt(TurnManagerStreamIndexSaveName, turns->GetCurrentStreamIndex());
}

int32_t SaveManager::LoadLastTurnManagerStreamIndex() const {
  return Store().GetInt(TurnManagerStreamIndexSaveName, 0);
}

void SaveManager::SaveStreamIndexByValue(int32_t Value) {
  Store().SetInt(TurnManagerStreamIndexSaveName, Value);
}

void SaveManager::DeleteTurnManagerStreamIndex() {
  Store().DeleteKey(TurnManagerStreamIndexSaveName);
}

// Congress and impeachment.

void SaveManager::SavePlayerPassedCongressLoop(bool bPassed) {
  Store().SetInt(PlayerPassedCongressSaveName, bPassed ? 1 : 0);
}
bool SaveManager::GetPlayerPassedCongressLoopSaved() const {
  return Store().GetInt(PlayerPassedCongressSaveName, 0) != 0;
}
void SaveManager::ResetCongressLoop() {
  // Writes 0 where the impeachment flag is deleted instead; the getters read a 0 and a missing key
  // alike as false.
  Store().SetInt(PlayerPassedCongressSaveName, 0);
}

void SaveManager::SavePlayerShouldBeImpeached(bool ShouldBe) {
  Store().SetInt(PlayerShouldBeImpeachedSaveName, ShouldBe ? 1 : 0);
}
bool SaveManager::GetPlayerShouldBeImpeachedSave() const {
  return Store().GetInt(PlayerShouldBeImpeachedSaveName, 0) != 0;
}
void SaveManager::ForcePlayerImpeach() {
  Store().SetInt(PlayerShouldBeImpeachedSaveName, 1);
}
void SaveManager::DeletePlayerImpeachSave() {
  Store().DeleteKey(PlayerShouldBeImpeachedSaveName);
}

// Player choices.

void SaveManager::SavePlayerParty() {
  auto* player = GameInstance::Locate<PlayerController>();
  if (player == nullptr) {
    engine::Log::Warning("SavePlayerParty: no player state in the scene");
    return;
  }
  // Stored by name, not number, so PartyType may be reordered, but renaming a member makes older
  // saves load as Independent.
  Store().SetString(PlayerParty_SaveName, engine::EnumName(player->PlayerParty));
}

PartyType SaveManager::LoadPlayerParty() const {
  std::string stored = Store().GetString(PlayerParty_SaveName, "Independent");
  PartyType party = PartyType::Independent;
  if (!engine::TryParseEnum(stored, party)) {
    // Only the game writes this key; anything else is a damaged save, read as the default.
    engine::Log::Warning("The saved party '" + stored + "' is unknown; Independent is used");
    // Set again so that the result does not depend on what a failed parse left in the variable.
    party = PartyType::Independent;
  }
  return party;
}

void SaveManager::SaveNewspaperStatus() {
  auto* player = GameInstance::Locate<PlayerController>();
  if (player == nullptr) {
    engine::Log::Warning("SaveNewspaperStatus: no player state in the scene");
    return;
  }
  Store().SetString(PlayerNewspaper_SaveName,
                    engine::EnumName(player->PlayerCurrentNewspaperPerformance));
}

NewspaperPerformance SaveManager::LoadPlayerNewspaper() const {
  // A missing key and an unknown name both end as Medium, although a fresh PlayerController holds
  // Excellent until its Start loads this.
  std::string stored = Store().GetString(PlayerNewspaper_SaveName, "Medium");
  NewspaperPerformance performance = NewspaperPerformance::Medium;
  if (!engine::TryParseEnum(stored, performance)) {
    engine::Log::Warning("The saved newspaper performance '" + stored +
                         "' is unknown; Medium is used");
    performance = NewspaperPerformance::Medium;
  }
  return performance;
}

void SaveManager::SavePlayerSkinID(int32_t newID) {
  Store().SetInt(PlayerSkinIDSaveName, newID);
}
int32_t SaveManager::LoadPlayerSkinID() const {
  // The 0 for a missing key cannot be told from a saved ID of 0, so ask DoesPlayerSkinExist first,
  // as PlayerController::ActiveCurrentAvatar does.
  return Store().GetInt(PlayerSkinIDSaveName, 0);
}
bool SaveManager::DoesPlayerSkinExist() const {
  return Store().HasKey(PlayerSkinIDSaveName);
}
void SaveManager::DeletePlayerSkinIDSaveFile() {
  Store().DeleteKey(PlayerSkinIDSaveName);
}

void SaveManager::SaveNobleman(bool bAccepted) {
  Store().SetInt(NoblemanAcceptedSaveName, bAccepted ? 1 : 0);
}
bool SaveManager::LoadNoblemanAccepted() const {
  // False covers both a refusal and a question not yet answered; this loader does not tell them
  // apart.
  return Store().GetInt(NoblemanAcceptedSaveName, 0) != 0;
}
void SaveManager::DeleteNoblemanSaveFile() {
  Store().DeleteKey(NoblemanAcceptedSaveName);
}

// Deal quality counters.

void SaveManager::AddDealQuality(const std::string& key, const char* logPattern) {
  // A missing counter counts as 0, so the first deal of a quality stores 1. The new count also
  // fills {0} in the log pattern.
  int32_t count = Store().GetInt(key, 0) + 1;
  Store().SetInt(key, count);
  engine::Log::Info(engine::Format(logPattern, count));
}

void SaveManager::SaveDealQuality_AddNewAmazing() {
  AddDealQuality(DealQuality_AmazingCountSaveName, "Amazing Deal Count : {0}");
}
void SaveManager::SaveDealQuality_AddNewGreat() {
  AddDealQuality(DealQuality_GreatCountSaveName, "Great Deal Count : {0}");
}
void SaveManager::SaveDealQuality_AddNewVeryGood() {
  AddDealQuality(DealQuality_VeryGoodCountSaveName, "VeryGood Deal Count : {0}");
}
void SaveManager::SaveDealQuality_AddNewGood() {
  AddDealQuality(DealQuality_GoodCountSaveName, "Good Deal Count : {0}");
}
void SaveManager::SaveDealQuality_AddNewMedium() {
  AddDealQuality(DealQuality_MediumCountSaveName, "Medium Deal Count : {0}");
}
void SaveManager::SaveDealQuality_AddNewBad() {
  AddDealQuality(DealQuality_BadCountSaveName, "Bad Deal Count : {0}");
}
void SaveManager::SaveDealQuality_AddNewVeryBad() {
  AddDealQuality(DealQuality_VeryBadCountSaveName, "Very Bad Deal Count : {0}");
}
void SaveManager::SaveDealQuality_AddNewTerrible() {
  AddDealQuality(DealQuality_TerribleCountSaveName, "Terrible Deal Count : {0}");
}

int32_t SaveManager::LoadDealQualityCount_GetAmazing() const {
  return Store().GetInt(DealQuality_AmazingCountSaveName, 0);
}
int32_t SaveManager::LoadDealQualityCount_GetGreat() const {
  return Store().GetInt(DealQuality_GreatCountSaveName, 0);
}
int32_t SaveManager::LoadDealQualityCount_GetVeryGood() const {
  return Store().GetInt(DealQuality_VeryGoodCountSaveName, 0);
}
int32_t SaveManager::LoadDealQualityCount_GetGood() const {
  return Store().GetInt(DealQuality_GoodCountSaveName, 0);
}
int32_t SaveManager::LoadDealQualityCount_GetMedium() const {
  return Store().GetInt(DealQuality_MediumCountSaveName, 0);
}
int32_t SaveManager::LoadDealQualityCount_GetBad() const {
  return Store().GetInt(DealQuality_BadCountSaveName, 0);
}
int32_t SaveManager::LoadDealQualityCount_GetVeryBad() const {
  return Store().GetInt(DealQuality_VeryBadCountSaveName, 0);
}
int32_t SaveManager::LoadDealQualityCount_GetTerrible() const {
  return Store().GetInt(DealQuality_TerribleCountSaveName, 0);
}

// Scores.

std::string SaveManager::BestScoreKey(int32_t turn) const {
  return EachTurnBestScoreSaveName + std::to_string(turn);
}

std::string SaveManager::BestScoreUpdateCheckKey(int32_t turn) const {
  // The flag beside a turn's best score: 0 while the server lacks that score, 1 once it has been
  // marked as sent.
  return BestScoreKey(turn) + kUpdateCheckSuffix;
}

std::string SaveManager::CustomEventBestScoreKey(int32_t turn) const {
  // The event name is part of the key, so each event has its own bests. For turn 3 with no event
  // name stored, the key ends in _3_CustomEvent_CustomEvent.
  return engine::Format("{0}_{1}_CustomEvent_{2}", EachTurnBestScoreSaveName, turn,
                        GetCustomEventSaveName());
}

std::string SaveManager::CustomEventTotalKey() const {
  // Also the stem of the total's companion keys: an event named Spring uses CustomEvent_Spring for
  // the value, and the same text with a suffix for its update flag, digest and key index.
  return kCustomEventPrefix + GetCustomEventSaveName();
}

bool SaveManager::CustomEventRunning() {
  auto* events = GameInstance::Locate<ICustomEventStatus>(true);
  // With no event object in reach, no event counts as running, and scores then go to the normal
  // bests only.
  return events != nullptr && events->CurrentStatus() == EventStatus::Running;
}

// Raises the turn's normal best and, while an event runs, the event best and event total as well.
// Suppose the event bests add up to 40, with turn 3 at 5: a new 8 on turn 3 makes the sum 43,
// which is saved and marked as not yet sent.
void SaveManager::SaveBestScoreOfEachTurn(int32_t turn, float newScore) {
  engine::PreferenceStore& store = Store();
  // Strictly greater: an equal score leaves the best and its sent flag alone. As a missing best
  // reads as 0, a first score of 0 or less is not stored.
  if (newScore > store.GetFloat(BestScoreKey(turn), 0.0f)) {
    store.SetFloat(BestScoreKey(turn), newScore);
    PlayerScoreInServerIsOutOfData(turn);
  }
  if (CustomEventRunning()) {
    std::string eventKey = CustomEventBestScoreKey(turn);
    // Compared apart from the normal best, so a score below the all-time best can still raise the
    // event's.
    if (newScore > store.GetFloat(eventKey, 0.0f)) store.SetFloat(eventKey, newScore);
    // The sum must follow the write above, because the loop reads every turn's best back from the
    // store, the new one included.
    float sum = 0.0f;
    for (int32_t each = kFirstEventTurn; each <= kLastEventTurn; ++each)
      sum += LoadBestScoreOfEachTurn_CustomEvent(each);
    // Reads 0 when the stored total fails its digest check, so any positive sum then replaces it
    // with a freshly guarded one.
    float storedTotal = LoadPlayerScoreOnCustomEvent();
    engine::Log::Info(engine::Format(
        "last Saved score for custom event : {0}, and new score is {1}", storedTotal, sum));
    // Only a higher total is written and flagged, so replaying a turn without improving it does
    // not ask for another send.
    if (sum > storedTotal) {
      SavePlayerScoreOnCustomEvent(sum);
      PlayerScoreInServerIsOutOfData_CustomEvent();
    }
    // Built after the branch above, so the flag it shows already reflects a total saved in this
    // call.
    DebugText = engine::Format("finalScore : {0}, is updated : {1}", sum,
                               IsPlayerScoreUpdatedInServer_CustomEvent());
  } else {
    engine::Log::Info("Custom Event Has Finished, so Can't send score to server");
  }
  engine::Log::Info(engine::Format("Save Turn {0} Score {1}", turn, newScore));
}

float SaveManager::LoadBestScoreOfEachTurn(int32_t turn) const {
  return Store().GetFloat(BestScoreKey(turn), 0.0f);
}

void SaveManager::PlayerScoreInServerIsOutOfData(int32_t turn) {
  Store().SetInt(BestScoreUpdateCheckKey(turn), 0);
}

bool SaveManager::IsPlayerScoreUpdatedInServer(int32_t turn) const {
  std::string key = BestScoreUpdateCheckKey(turn);
  // A missing flag counts as up to date: the flag is set to 0 when a new best is stored, so
  // without one nothing waits to be sent.
  return !Store().HasKey(key) || Store().GetInt(key, 0) != 0;
}

void SaveManager::SetPlayerScoreInServerIsUpdated(int32_t turn) {
  Store().SetInt(BestScoreUpdateCheckKey(turn), 1);
}

// Custom events.

std::string SaveManager::GetCustomEventSaveName() const {
  return Store().HasKey(kCustomEventNameKey) ? Store().GetString(kCustomEventNameKey)
                                             : std::string(kDefaultEventName);
}

void SaveManager::UpdateCustomEventSaveName(const std::string& eventName) {
  // Switches all event keys at once. The scores of the earlier event stay stored under its name
  // and are found again if that name returns.
  Store().SetString(kCustomEventNameKey, eventName);
}

float SaveManager::LoadBestScoreOfEachTurn_CustomEvent(int32_t turn) const {
  return Store().GetFloat(CustomEventBestScoreKey(turn), 0.0f);
}

float SaveManager::LoadPlayerScoreOnCustomEvent() const {
  // 0 stands for no total yet, for a digest that does not match, and for key strings not
  // installed.
  return Encrypted.GetFloat(Store(), CustomEventTotalKey(), 0.0f);
}

void SaveManager::SavePlayerScoreOnCustomEvent(float score) {
  engine::Log::Info(
      engine::Format("A new score :{0}, is made for custom event - Local Save", score));
  // The guarded write stores the plain value under the same key, then its digest.
  Encrypted.SetFloat(Store(), GetEngine().GetRandom(), CustomEventTotalKey(), score);
}

void SaveManager::PlayerScoreInServerIsOutOfData_CustomEvent() {
  engine::Log::Info("A new score is made for custom event");
  Store().SetInt(CustomEventTotalKey() + kEventUpdatedSuffix, 0);
}

bool SaveManager::IsPlayerScoreUpdatedInServer_CustomEvent() const {
  // Unlike the flag of a normal turn, a missing one here counts as not updated.
  return Store().GetInt(CustomEventTotalKey() + kEventUpdatedSuffix, 0) != 0;
}

void SaveManager::SetPlayerScoreInServerIsUpdated_CustomEvent() {
  Store().SetInt(CustomEventTotalKey() + kEventUpdatedSuffix, 1);
}

bool SaveManager::PlayerScoreSaveFileOnCustomEventExist() const {
  // Looks for the plain value alone, so it can be true while LoadPlayerScoreOnCustomEvent returns
  // 0 for a total whose digest does not match.
  return Store().HasKey(CustomEventTotalKey());
}

// Attempts.

int32_t SaveManager::GetTryAgainCount() const {
  // Attempts count from 1, so the first one needs no write, and the first SaveTryAgainCount stores
  // 2.
  return Store().GetInt(kTryAgainCountKey, 1);
}
void SaveManager::SaveTryAgainCount() {
  Store().SetInt(kTryAgainCountKey, GetTryAgainCount() + 1);
}

// Starts a new attempt by resetting the live objects and the stored values together. The live
// objects are optional; the stored turn, stream and choices are reset without them too. Best
// scores and registration data are kept.
void SaveManager::ResetGameAndTryAgain() {
  engine::PreferenceStore& store = Store();
  // The next attempt starts at turn index 1, not 0.
  if (auto* flow = GameInstance::Locate<IGameFlow>()) flow->SetTurn(1);
  SaveTurnIndexByValue(1);
  if (auto* turns = GameInstance::Locate<ITurnStream>()) turns->SetCurrentStreamIndex(0);
  SaveStreamIndexByValue(0);
  DeleteNoblemanSaveFile();
  DeletePlayerSkinIDSaveFile();
  DeletePlayerImpeachSave();
  ResetCongressLoop();
  // The instance and its table may each be absent. The loop below deletes the stored friendships
  // either way.
  if (GameInstance::Instance != nullptr &&
      GameInstance::Instance->ResourcesDefaultValues != nullptr)
    GameInstance::Instance->ResourcesDefaultValues->ResetDynamicFriendship(store);
  // Countries the table lacks may still have a stored friendship from older content.
  for (size_t i = 0; i < kCountryNames.size(); ++i)
    store.DeleteKey(FriendshipKey(static_cast<Country>(i)));
  // This step must precede the next two: it copies the old popularity before 50 overwrites it, and
  // uses the old attempt number before the count rises. With 72 stored on attempt 1, the record
  // for 1 gets 72, then popularity becomes 50 and the count 2.
  SavePopularityRecord();
  store.SetFloat(PlayerPopularity_Record01_SaveName, 50.0f);
  SaveTryAgainCount();
  // Clears the mark of the finished attempt, so the new one starts with its final result not yet
  // reported.
  RemoveFinalResultAnalyticsSavekey();
}

// Final-result report.

void SaveManager::FinalResultAnalyticsSent() {
  Store().SetInt(kFinalResultAnalyticsKey, 1);
}
bool SaveManager::DoesFinalResultAnalyticsSendSaveKeyExist() const {
  // The key's presence is the mark, whatever its value, so it has to be deleted to clear it;
  // storing 0 would still read as sent.
  return Store().HasKey(kFinalResultAnalyticsKey);
}
void SaveManager::RemoveFinalResultAnalyticsSavekey() {
  Store().DeleteKey(kFinalResultAnalyticsKey);
}

// Registration data.

void SaveManager::SavePlayerDataLocally(const std::string& username, const std::string& state,
                                        int32_t playerGender) {
  // Each call overwrites all three values, so a caller changing one must pass the other two again.
  Store().SetString(kUsernameKey, username);
  Store().SetString(kStateKey, state);
  Store().SetInt(kGenderKey, playerGender);
}

std::string SaveManager::LoadPlayerDataLocally_Username() const {
  return Store().GetString(kUsernameKey, "");
}

std::string SaveManager::LoadPlayerDataLocally_State() const {
  return Store().GetString(kStateKey, "");
}
