#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "core/Channels.h"
#include "core/IMissionClock.h"
#include "core/ITurnStream.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Subscription.h"
#include "flow/GameDataSO.h"
#include "flow/StreamElements.h"
#include "flow/StreamKinds.h"
#include "trade/MissionIO.h"
#include "trade/RunningMission.h"

class IGameFlow;

// The kinds the design names operations for. A new kind needs no entry here: the kind table
// drives the stream, and these names only stand for its rows.
// clang-format off
#define TOLVARIS_EACH_STREAM_KIND(X)                                                \
  X(Mission) X(SituationBox) X(NarrativeBox) X(UnitedNations) X(IranStats)          \
  X(SpecialInterview) X(Spokesperson) X(Congress) X(CharacterSelection) X(Newspaper) \
  X(TurnResult) X(Calender) X(Nobleman) X(FinalResult) X(InformationAgent)
// clang-format on

class SaveManager;

// Runs one turn: builds a stream element for every content item and enters them one at a
// time. A screen that is finished raises its exit-request channel; the element's exit then
// advances the stream, writing the new index to the save, so a relaunch resumes the turn at
// the element that was showing. After the last element the turn-end channel is raised.
class TurnManager : public engine::Component,
                    public ITurnStream,
                    public IRunningMission,
                    public IMissionClock {
  TOLVARIS_COMPONENT(TurnManager)
 public:
  LoadGameDataChannelSO* GameManagerLoadEvent = nullptr;
  const TurnDataSO* CurrentTurnData = nullptr;
  MissionIOChannelSO* MissionIOStartEvent = nullptr;
  VoidChannelSO* RequestForExitMissionIOEvent = nullptr;
  VoidChannelSO* MissionIOEndEvent = nullptr;
  VoidChannelSO* RequestForExitSituationBoxIOEvent = nullptr;
  VoidChannelSO* RequestForExitNarrativeBoxIOEvent = nullptr;
  VoidChannelSO* RequestForExitUnitedNationsIOEvent = nullptr;
  VoidChannelSO* RequestForExitIranStatsIOEvent = nullptr;
  VoidChannelSO* RequestForExitSpecialInterviewIOEvent = nullptr;
  VoidChannelSO* RequestForExitSpokespersonIOEvent = nullptr;
  VoidChannelSO* RequestForExitCongressEvent = nullptr;
  // The congress screen leaves through one channel after a won vote and another after a lost
  // one; in a turn the congress element is left either way.
  VoidChannelSO* RequestForExitCongressFailedEvent = nullptr;
  VoidChannelSO* RequestForExitCharacterSelection = nullptr;
  VoidChannelSO* RequestForExitNewspaper = nullptr;
  VoidChannelSO* RequestForExitTurnResult = nullptr;
  VoidChannelSO* TurnEndEvent = nullptr;
  TimerUpdateChannelSO* TimerUpdateEvent = nullptr;
  VoidChannelSO* RequestForExitCalender = nullptr;
  VoidChannelSO* RequestForExitNobleman = nullptr;
  VoidChannelSO* RequestForExitFinalResult = nullptr;
  VoidChannelSO* RequestForExitInformationAgent = nullptr;
  std::vector<engine::Ref<StreamIO>> TurnStream;
  int32_t StreamIndex = 0;
  engine::Ref<MissionIO> CurrentMission;
  // The mission between its entry and its scoring: what the mission's screens work on.
  engine::Ref<MissionIO> EnteredMission;

  template <class B>
  static void Reflect(B& b);

  void OnEnable() override;
  void OnDisable() override;

  MissionIO* GetRunningMission() const override { return EnteredMission.Get(); }
  MissionIO* GetTurnMission() const override { return CurrentMission.Get(); }

  void OnGameManagerLoadedTheData(const GameDataSO* LoadedData, int32_t Turn);
  void CreateTurnStream();
  void EnterToFirstStream();
  void ContinueTurnStream();
  void OnStreamExit(StreamIO* stream);
  void OnStreamEnter(StreamIO* stream);
  void OnTurnEnd();
  void DestroyAllIO();

  // First index whose element is exactly of class T, or -1.
  template <class T>
  int32_t GetStreamIndex() const;
  // Whether the element at StreamIndex is exactly of class T.
  template <class T>
  bool IsCurrentStream() const;
  StreamIO* CurrentStream() const;

  // The creators the design names; each makes its kind's element through the kind table and
  // attaches the stream's callbacks.
  MissionIO* CreateMissionIOClass(const MissionDataSO* MissionData);
  NarrativeBoxIO* CreateNarrativeBoxIOClass(const NarrativeBoxSO* narrativeData);
  UnitedNationsIO* CreateUnitedNationsIOClass(const UnitedNationsSO* UNData);
  IranStatsIO* CreateIranStatsIOClass(const IranStatsSO* ISData);
  SpecialInterviewIO* CreateSpecialInterviewIOClass(const SpecialInterviewSO* SIData);
  SpokespersonIO* CreateSpokespersonIOClass(const SpokespersonSO* SData);
  CongressIO* CreateCongressIOClass(const CongressSO* CData);
  CharacterSelectionIO* CreateCharacterSelectionIOClass(const CharacterSelectionSO* CSData);
  NewspaperIO* CreateNewspaperIOClass(const NewspaperSO* NData);
  TurnResultIO* CreateTurnResultIOClass(const TurnResultSO* TRData);
  CalenderIO* CreateCalenderIOClass(const SerializedBaseData* calenderData);
  // Makes an element of class T named `streamName`, with `data` in its base slot and the given
  // callbacks attached instead of the kind's own.
  template <class T>
  T* CreateIOClass(const SerializedBaseData* data, const std::string& streamName,
                   void (TurnManager::*onEnter)(StreamIO*), void (TurnManager::*onExit)(StreamIO*));

  // The element of `kind` for `item`, with the stream's callbacks for that kind.
  StreamIO* CreateElement(const StreamKind& kind, const SerializedBaseData* item);
  // The stream's callbacks and exit-request handling of every kind.
  void OnKindEnter(StreamIO* stream);
  void OnKindExit(StreamIO* stream);
  void RequestForExit(const StreamKind& kind);

  // Per-kind names of the callbacks and request handlers, as the design names them.
#define TOLVARIS_STREAM_KIND_OPERATIONS(K) \
  void On##K##IOEnter(StreamIO* stream);   \
  void On##K##IOExit(StreamIO* stream);    \
  void RequestForExitFrom##K##IO();
  TOLVARIS_EACH_STREAM_KIND(TOLVARIS_STREAM_KIND_OPERATIONS)
#undef TOLVARIS_STREAM_KIND_OPERATIONS

  // ITurnStream.
  int32_t GetCurrentStreamIndex() const override {
    return StreamIndex;
  }
  void SetCurrentStreamIndex(int32_t index) override {
    StreamIndex = index;
  }

  // IMissionClock: the running mission's clock.
  bool HasCurrentMission() const override { return GetRunningMission() != nullptr; }
  bool IsMissionClockRunning() const override;
  void SetMissionClockRunning(bool running) override;

 private:
  void Detach(StreamIO* stream);
  bool IndexInStream() const;
  // While the congress loop or an impeachment runs, nothing of the stream is showing, so an
  // exit request is for one of the game flow's elements, never the stream's.
  bool GameFlowHasControl() const;
  SaveManager* Save() const;
  IGameFlow* GameFlow() const;
  size_t ContentCount() const;
  void Subscribe();

  // Enters the element at the stream index, noting which shared exit raises are under way.
  void EnterCurrent();
  std::vector<const VoidChannelSO*> SharedExitChannels() const;
  bool EnteredDuringThisRaise() const;
  std::vector<std::pair<const VoidChannelSO*, uint64_t>> EnteredDuringRaises;
  engine::Subscriptions Listening;
  StreamCallbacks ElementCallbacks;
};

template <class B>
void TurnManager::Reflect(B& b) {
  engine::Component::Reflect(b);
  b.Field("GameManagerLoadEvent", &TurnManager::GameManagerLoadEvent);
  b.Field("MissionIOStartEvent", &TurnManager::MissionIOStartEvent);
  b.Field("RequestForExitMissionIOEvent", &TurnManager::RequestForExitMissionIOEvent);
  b.Field("MissionIOEndEvent", &TurnManager::MissionIOEndEvent);
  b.Field("RequestForExitSituationBoxIOEvent", &TurnManager::RequestForExitSituationBoxIOEvent);
  b.Field("RequestForExitNarrativeBoxIOEvent", &TurnManager::RequestForExitNarrativeBoxIOEvent);
  b.Field("RequestForExitUnitedNationsIOEvent", &TurnManager::RequestForExitUnitedNationsIOEvent);
  b.Field("RequestForExitIranStatsIOEvent", &TurnManager::RequestForExitIranStatsIOEvent);
  b.Field("RequestForExitSpecialInterviewIOEvent",
          &TurnManager::RequestForExitSpecialInterviewIOEvent);
  b.Field("RequestForExitSpokespersonIOEvent", &TurnManager::RequestForExitSpokespersonIOEvent);
  b.Field("RequestForExitCongressEvent", &TurnManager::RequestForExitCongressEvent);
  b.Field("RequestForExitCongressFailedEvent", &TurnManager::RequestForExitCongressFailedEvent);
  b.Field("RequestForExitCharacterSelection", &TurnManager::RequestForExitCharacterSelection);
  b.Field("RequestForExitNewspaper", &TurnManager::RequestForExitNewspaper);
  b.Field("RequestForExitTurnResult", &TurnManager::RequestForExitTurnResult);
  b.Field("TurnEndEvent", &TurnManager::TurnEndEvent);
  b.Field("TimerUpdateEvent", &TurnManager::TimerUpdateEvent);
  b.Field("RequestForExitCalender", &TurnManager::RequestForExitCalender);
  b.Field("RequestForExitNobleman", &TurnManager::RequestForExitNobleman);
  b.Field("RequestForExitFinalResult", &TurnManager::RequestForExitFinalResult);
  b.Field("RequestForExitInformationAgent", &TurnManager::RequestForExitInformationAgent);
}

template <class T>
int32_t TurnManager::GetStreamIndex() const {
  for (size_t i = 0; i < TurnStream.size(); ++i) {
    StreamIO* element = TurnStream[i].Get();
    if (element != nullptr && typeid(*element) == typeid(T)) return static_cast<int32_t>(i);
  }
  return -1;
}

template <class T>
bool TurnManager::IsCurrentStream() const {
  StreamIO* element = CurrentStream();
  return element != nullptr && typeid(*element) == typeid(T);
}

template <class T>
T* TurnManager::CreateIOClass(const SerializedBaseData* data, const std::string& streamName,
                              void (TurnManager::*onEnter)(StreamIO*),
                              void (TurnManager::*onExit)(StreamIO*)) {
  T* element = CreateStreamElement<T>(GetGameObject(), data);
  element->GetGameObject().SetName(streamName);
  ElementCallbacks.Attach(*element, *this, onEnter, onExit);
  return element;
}
