/*
 * Runs a turn by building one element per content item and moving StreamIndex through them.
 * Loading the data builds the stream, then either hands over to the game flow or enters the
 * element at the saved index. Raised exit channels arrive in RequestForExit, which decides whether
 * the request concerns the current element and leaves it; the advance in OnStreamExit then enters
 * the next one or ends the turn. Raises can nest, so one call may run inside another, and the
 * order of steps around Enter, Exit and the save matters.
 */
#include "flow/TurnManager.h"

#include "core/GameInstance.h"
#include "core/IGameFlow.h"
#include "engine/Format.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "events/IranStatsSO.h"
#include "events/SpecialInterviewSO.h"
#include "events/SpokespersonSO.h"
#include "events/UnitedNationsSO.h"
#include "results/TurnResultSO.h"
#include "save/SaveManager.h"

SaveManager* TurnManager::Save() const {
  return GameInstance::Locate<SaveManager>();
}

IGameFlow* TurnManager::GameFlow() const {
  return GameInstance::Locate<IGameFlow>();
}

bool TurnManager::GameFlowHasControl() const {
  IGameFlow* flow = GameFlow();
  return flow != nullptr && flow->HasControl();
}

// Counts the items of the turn's data, not the elements built from them; the end of the turn is
// judged by this number.
size_t TurnManager::ContentCount() const {
  return CurrentTurnData ? CurrentTurnData->TurnData.size() : 0;
}

bool TurnManager::IndexInStream() const {
  return StreamIndex >= 0 && static_cast<size_t>(StreamIndex) < TurnStream.size();
}

// Null when the index is out of range, which SetCurrentStreamIndex does not prevent, or when the
// element's reference is empty. With three elements, index 2 is the last valid one.
StreamIO* TurnManager::CurrentStream() const {
  return IndexInStream() ? TurnStream[static_cast<size_t>(StreamIndex)].Get() : nullptr;
}

// Subscriptions.

void TurnManager::Subscribe() {
  // Dropping the old subscriptions first keeps a repeated call from handling each raise twice.
  Listening.Reset();
  if (GameManagerLoadEvent != nullptr)
    Listening += GameManagerLoadEvent->OnRaise.Add<&TurnManager::OnGameManagerLoadedTheData>(this);
  for (const StreamKind& kind : StreamKinds()) {
    for (VoidChannelSO* TurnManager::*field : kind.ExitRequests) {
      // Channels left unset are skipped. Capturing kind by reference is valid beyond the loop
      // because it refers to a row of the static table.
      if (VoidChannelSO* channel = this->*field)
        Listening += channel->OnRaise.Add([this, &kind] { RequestForExit(kind); });
    }
  }
}

void TurnManager::OnEnable() {
  Subscribe();
}
void TurnManager::OnDisable() {
  Listening.Reset();
}

// Starting, building, entering.

void TurnManager::OnGameManagerLoadedTheData(const GameDataSO* LoadedData, int32_t Turn) {
  // The sign is tested before the cast to an unsigned type. With five turns, 0 to 4 pass and 5 is
  // refused.
  if (LoadedData == nullptr || Turn < 0 ||
      static_cast<size_t>(Turn) >= LoadedData->GameData.size()) {
    engine::Log::Error(engine::Format("TurnManager: the game data has no turn {0}", Turn));
    return;
  }
  CurrentTurnData = LoadedData->GameData[static_cast<size_t>(Turn)];
  // Built before the checks below, so the elements already exist if the game flow takes over first
  // and the stream is continued later.
  CreateTurnStream();
  SaveManager* save = Save();
  if (save == nullptr) {
    engine::Log::Error("TurnManager: no save store in the scene; the turn cannot start");
    return;
  }
  // An unfinished congress loop goes before an impeachment, and in either case no element is
  // entered here.
  if (!save->GetPlayerPassedCongressLoopSaved()) {
    if (IGameFlow* flow = GameFlow()) flow->RunCongressLoop();
    return;
  }
  if (save->GetPlayerShouldBeImpeachedSave()) {
    if (IGameFlow* flow = GameFlow()) flow->ImpeachPlayer();
    return;
  }
  EnterToFirstStream();
}

void TurnManager::CreateTurnStream() {
  // A second load in the same scene replaces the stream rather than doubling it.
  if (!TurnStream.empty()) DestroyAllIO();
  if (CurrentTurnData == nullptr) return;
  // StreamIndex is used for both TurnStream and TurnData, so the two must line up. A skipped item
  // would shift every later element by one; TurnDataSO::Validate reports such items as errors.
  for (const SerializedBaseData* item : CurrentTurnData->TurnData) {
    const StreamKind* kind = item ? FindStreamKind(*item) : nullptr;
    if (kind != nullptr) TurnStream.emplace_back(CreateElement(*kind, item));
  }
}

void TurnManager::EnterToFirstStream() {
  if (TurnStream.empty()) {
    engine::Log::Error("No Data Stream IO on the TurnStream list!");
    return;
  }
  SaveManager* save = Save();
  // Without a save store, or with a negative saved index, the turn starts at its first element.
  StreamIndex = save ? save->LoadLastTurnManagerStreamIndex() : 0;
  if (StreamIndex < 0) StreamIndex = 0;
  if (static_cast<size_t>(StreamIndex) >= ContentCount()) {
    // The turn's content was shortened since the save: the player was past all it now holds.
    engine::Log::Warning(engine::Format(
        "The saved stream index {0} lies past the {1} items of the turn; the turn ends",
        StreamIndex, ContentCount()));
    OnTurnEnd();
    return;
  }
  const SerializedBaseData* item = CurrentTurnData->TurnData[static_cast<size_t>(StreamIndex)];
  // For example, with a turn result saved at index 4 of six items, OnStreamExit raises the index
  // to 5 and enters that element. Were the result the last item, the turn would end.
  if (dynamic_cast<const TurnResultSO*>(item) != nullptr) {
    // A relaunch during a turn result moves past it instead of scoring the turn twice.
    OnStreamExit(nullptr);
    return;
  }
  EnterCurrent();
}

void TurnManager::EnterCurrent() {
  StreamIO* element = CurrentStream();
  if (element == nullptr) return;
  // The game flow hands the stream back from inside a screen's exit raise, which the stream
  // hears too, before or after the flow: an element entered during that raise is not the one
  // the request was for.
  EnteredDuringRaises.clear();
  // Noted before Enter because Enter can advance the stream and so call this method again; the
  // inner call then replaces the list with its own. Noting it afterwards would mix the two
  // entries.
  for (const VoidChannelSO* channel : SharedExitChannels())
    if (channel != nullptr && channel->IsRaising())
      EnteredDuringRaises.emplace_back(channel, channel->RaiseCount);
  element->Enter();
}

// May contain null for channels that are not set, so callers have to test each entry.
std::vector<const VoidChannelSO*> TurnManager::SharedExitChannels() const {
  std::vector<const VoidChannelSO*> channels;
  for (const StreamKind& kind : StreamKinds())
    if (kind.bSharedWithGameFlow)
      for (VoidChannelSO* TurnManager::*field : kind.ExitRequests) channels.push_back(this->*field);
  return channels;
}

// The count tells one raise from another on the same channel. If the element was entered at count
// 3, requests within that raise are ignored, while a later raise with count 4 no longer matches
// the note.
bool TurnManager::EnteredDuringThisRaise() const {
  for (const auto& [channel, serial] : EnteredDuringRaises)
    if (channel->IsRaising() && channel->RaiseCount == serial) return true;
  return false;
}

// Enters the element at the present index without advancing or writing the save.
void TurnManager::ContinueTurnStream() {
  StreamIO* element = CurrentStream();
  if (element == nullptr) {
    engine::Log::Error("No Data Stream IO on the TurnStream list!");
    return;
  }
  EnterCurrent();
}

void TurnManager::OnStreamExit(StreamIO* /*stream*/) {
  // Nothing here checks which element was left, so this must run once per exit; a second call
  // would skip an element.
  ++StreamIndex;
  // Tested before the congress and impeachment checks, so leaving the last element ends the turn
  // without consulting them. With six items, moving from index 5 to 6 ends it.
  if (static_cast<size_t>(StreamIndex) >= ContentCount()) {
    OnTurnEnd();
    return;
  }
  SaveManager* save = Save();
  // The index has already moved on, so ContinueTurnStream later enters the next element and not
  // the one just left.
  if (save != nullptr && !save->GetPlayerPassedCongressLoopSaved()) {
    if (IGameFlow* flow = GameFlow()) flow->RunCongressLoop();
    return;
  }
  if (save != nullptr && save->GetPlayerShouldBeImpeachedSave()) {
    if (IGameFlow* flow = GameFlow()) flow->ImpeachPlayer();
    return;
  }
  // The save must read the member afterwards, not a copy taken earlier. If this enters index 2 and
  // a nested advance reaches 3, both calls write 3; a copy would put 2 back.
  EnterCurrent();
  // Written after the enter: a nested advance inside it has already written its own index.
  if (save != nullptr) save->SaveStreamIndexByValue(StreamIndex);
}

void TurnManager::OnStreamEnter(StreamIO* /*stream*/) {}

// The event is raised last, so a listener that loads another turn during the raise finds index 0
// and an empty stream, and its new elements are not destroyed by this call.
void TurnManager::OnTurnEnd() {
  StreamIndex = 0;
  if (SaveManager* save = Save()) save->SaveStreamIndexByValue(0);
  DestroyAllIO();
  RaiseIfSet(TurnEndEvent);
}

// Destroys whole game objects, since each element was given its own. The callbacks and both
// mission references go too, so nothing here still refers to the old turn.
void TurnManager::DestroyAllIO() {
  for (const engine::Ref<StreamIO>& element : TurnStream)
    if (StreamIO* io = element.Get()) GetScene().Destroy(io->GetGameObject());
  TurnStream.clear();
  ElementCallbacks.Clear();
  CurrentMission.Reset();
  EnteredMission.Reset();
}

// Creators.

StreamIO* TurnManager::CreateElement(const StreamKind& kind, const SerializedBaseData* item) {
  // Callbacks are attached before OnCreated runs. The element is not added to TurnStream here;
  // CreateTurnStream does that itself.
  StreamIO* element = CreateStreamElement(kind, GetGameObject(), item);
  ElementCallbacks.Attach(*element, *this, &TurnManager::OnKindEnter, &TurnManager::OnKindExit);
  if (kind.OnCreated != nullptr) kind.OnCreated(*this, *element);
  return element;
}

void TurnManager::Detach(StreamIO* stream) {
  ElementCallbacks.Detach(stream);
}

// For Mission this defines CreateMissionIOClass, taking a MissionDataSO and returning a MissionIO.
// The static_cast holds because the row found for that class adds exactly that component.
#define TOLVARIS_CREATOR(K, Content)                                        \
  K##IO* TurnManager::Create##K##IOClass(const Content* item) {             \
    return static_cast<K##IO*>(CreateElement(StreamKindOf<K##IO>(), item)); \
  }
TOLVARIS_CREATOR(Mission, MissionDataSO)
TOLVARIS_CREATOR(NarrativeBox, NarrativeBoxSO)
TOLVARIS_CREATOR(UnitedNations, UnitedNationsSO)
TOLVARIS_CREATOR(IranStats, IranStatsSO)
TOLVARIS_CREATOR(SpecialInterview, SpecialInterviewSO)
TOLVARIS_CREATOR(Spokesperson, SpokespersonSO)
TOLVARIS_CREATOR(Congress, CongressSO)
TOLVARIS_CREATOR(CharacterSelection, CharacterSelectionSO)
TOLVARIS_CREATOR(Newspaper, NewspaperSO)
TOLVARIS_CREATOR(TurnResult, TurnResultSO)
TOLVARIS_CREATOR(Calender, SerializedBaseData)
#undef TOLVARIS_CREATOR

// Element callbacks.

void TurnManager::OnKindEnter(StreamIO* stream) {
  OnStreamEnter(stream);
  // The row is found by the element's actual class, so one callback serves all kinds; a null
  // stream or a class without a row simply has no hook to run.
  const StreamKind* kind = stream ? FindStreamKindOfElement(typeid(*stream)) : nullptr;
  if (kind != nullptr && kind->OnEntered != nullptr) kind->OnEntered(*this, *stream);
}

void TurnManager::OnKindExit(StreamIO* stream) {
  const StreamKind* kind = stream ? FindStreamKindOfElement(typeid(*stream)) : nullptr;
  if (kind != nullptr && !kind->ExitLog.empty()) engine::Log::Info(std::string(kind->ExitLog));
  // Detached before the stream advances, because advancing may enter the next element or destroy
  // them all before this call returns.
  Detach(stream);
  // The narrative box's request handler advances once the element has closed its music and
  // started unloading its screen.
  if (kind == nullptr || !kind->bAdvanceAfterExit) OnStreamExit(stream);
}

// Exit requests.

void TurnManager::RequestForExit(const StreamKind& kind) {
  // The checks run from the general to the particular, and each one drops the request without side
  // effects.
  if (GameFlowHasControl()) return;
  if (kind.bSharedWithGameFlow && EnteredDuringThisRaise()) return;
  StreamIO* element = CurrentStream();
  if (element == nullptr) return;
  // A situation box request raised while a newspaper is current stops here, so a late raise cannot
  // leave the wrong element.
  if (kind.Match == StreamExitMatch::CurrentOfKind && typeid(*element) != *kind.Element) return;
  // Runs only after the request has been accepted, so an ignored one does not score the mission.
  if (kind.BeforeExit != nullptr) element = kind.BeforeExit(*this, *element);
  if (element == nullptr) return;
  // For kinds without bAdvanceAfterExit the exit callback advances the stream, so the next element
  // may already have been entered when this returns.
  element->Exit();
  if (kind.bAdvanceAfterExit) OnStreamExit(element);
}

// Each name only forwards to the shared handlers, so a change in behaviour belongs in those or in
// the kind table.
#define TOLVARIS_STREAM_KIND_OPERATIONS(K)             \
  void TurnManager::On##K##IOEnter(StreamIO* stream) { \
    OnKindEnter(stream);                               \
  }                                                    \
  void TurnManager::On##K##IOExit(StreamIO* stream) {  \
    OnKindExit(stream);                                \
  }                                                    \
  void TurnManager::RequestForExitFrom##K##IO() {      \
    RequestForExit(StreamKindOf<K##IO>());             \
  }
TOLVARIS_EACH_STREAM_KIND(TOLVARIS_STREAM_KIND_OPERATIONS)
#undef TOLVARIS_STREAM_KIND_OPERATIONS

bool TurnManager::IsMissionClockRunning() const {
  // Only a mission that was entered and not yet scored counts, so the clock reads as stopped
  // before and after that.
  const MissionIO* mission = GetRunningMission();
  return mission != nullptr && mission->bStartMissionTime;
}

void TurnManager::SetMissionClockRunning(bool running) {
  // Without a running mission the call does nothing, and the request is not remembered for the
  // next one.
  if (MissionIO* mission = GetRunningMission()) mission->ToggleTimer(running);
}
