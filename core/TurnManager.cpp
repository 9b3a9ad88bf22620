/*
 * Plays a turn as a sequence of elements. Loading the game data builds one element per content
 * item, and StreamIndex then selects the one being played. A screen's exit channel reaches a
 * request handler, which calls Exit on the current element; the exit callback detaches itself and
 * advances through OnStreamExit, except for the narrative box, whose handler advances after Exit.
 * The game flow can interrupt between elements for the congress loop or an impeachment, and exit
 * requests are ignored while it has control. StreamIndex is stored in the save so that a relaunch
 * resumes at the same item.
 */
#include "core/TurnManager.h"

#include "core/GameInstance.h"
#include "core/IGameFlow.h"
#include "engine/Format.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "events/CalenderSO.h"
#include "events/CongressSO.h"
#include "events/InformationAgentSO.h"
#include "events/SituationBoxSO.h"
#include "results/FinalResultSO.h"
#include "save/SaveManager.h"

// Looked up anew on each call and may be null, so callers test the result.
SaveManager* TurnManager::Save() const {
  return GameInstance::Locate<SaveManager>();
}

IGameFlow* TurnManager::GameFlow() const {
  return GameInstance::Locate<IGameFlow>();
}

// A scene without a game flow counts as not under its control, so exit requests go through.
bool TurnManager::GameFlowHasControl() const {
  IGameFlow* flow = GameFlow();
  return flow != nullptr && flow->HasControl();
}

// Counts authored items, not elements. The end-of-turn tests use this number while CurrentStream
// indexes TurnStream, so both lists must have the same length and order.
size_t TurnManager::ContentCount() const {
  return CurrentTurnData ? CurrentTurnData->TurnData.size() : 0;
}

bool TurnManager::IndexInStream() const {
  // The sign is tested before the cast, because a negative index would turn into a huge unsigned
  // value.
  return StreamIndex >= 0 && static_cast<size_t>(StreamIndex) < TurnStream.size();
}

// Null when the index lies outside the stream or the reference no longer yields an element;
// callers treat both alike.
StreamIO* TurnManager::CurrentStream() const {
  return IndexInStream() ? TurnStream[static_cast<size_t>(StreamIndex)].Get() : nullptr;
}

// Subscriptions.

void TurnManager::SubscribeAll(bool subscribe) {
  // The handler is a template argument so that one lambda serves both adding and removing, which
  // is why the calls below spell out operator(). Channels left unset are skipped.
  auto bind = [ this, subscribe ]<auto Handler>(VoidChannelSO * channel) {
    if (channel == nullptr) return;
    if (subscribe)
      channel->OnRaise.Add<Handler>(this);
    else
      channel->OnRaise.Remove<Handler>(this);
  };
  // This event carries the game data and turn number, so it does not fit the lambda for void
  // channels and is bound by hand.
  if (GameManagerLoadEvent != nullptr) {
    if (subscribe)
      GameManagerLoadEvent->OnRaise.Add<&TurnManager::OnGameManagerLoadedTheData>(this);
    else
      GameManagerLoadEvent->OnRaise.Remove<&TurnManager::OnGameManagerLoadedTheData>(this);
  }
  bind.operator()<&TurnManager::RequestForExitFromMissionIO>(RequestForExitMissionIOEvent);
  bind.operator()<&TurnManager::RequestForExitFromSituationBoxIO>(
      RequestForExitSituationBoxIOEvent);
  bind.operator()<&TurnManager::RequestForExitFromNarrativeBoxIO>(
      RequestForExitNarrativeBoxIOEvent);
  bind.operator()<&TurnManager::RequestForExitFromUnitedNationsIO>(
      RequestForExitUnitedNationsIOEvent);
  bind.operator()<&TurnManager::RequestForExitFromIranStatsIO>(RequestForExitIranStatsIOEvent);
  bind.operator()<&TurnManager::RequestForExitFromSpecialInterviewIO>(
      RequestForExitSpecialInterviewIOEvent);
  bind.operator()<&TurnManager::RequestForExitFromSpokespersonIO>(
      RequestForExitSpokespersonIOEvent);
  bind.operator()<&TurnManager::RequestForExitFromCongressIO>(RequestForExitCongressEvent);
  // Both outcomes of a congress leave the same element, so the two channels share a handler.
  bind.operator()<&TurnManager::RequestForExitFromCongressIO>(RequestForExitCongressFailedEvent);
  bind.operator()<&TurnManager::RequestForExitFromCharacterSelectionIO>(
      RequestForExitCharacterSelection);
  bind.operator()<&TurnManager::RequestForExitFromNewspaperIO>(RequestForExitNewspaper);
  bind.operator()<&TurnManager::RequestForExitFromTurnResultIO>(RequestForExitTurnResult);
  bind.operator()<&TurnManager::RequestForExitFromCalenderIO>(RequestForExitCalender);
  bind.operator()<&TurnManager::RequestForExitFromNoblemanIO>(RequestForExitNobleman);
  bind.operator()<&TurnManager::RequestForExitFromFinalResultIO>(RequestForExitFinalResult);
  bind.operator()<&TurnManager::RequestForExitFromInformationAgentIO>(
      RequestForExitInformationAgent);
}

void TurnManager::OnEnable() {
  // OnEnable and OnDisable go through the same list, so a channel added to SubscribeAll is also
  // released there.
  SubscribeAll(true);
}
void TurnManager::OnDisable() {
  SubscribeAll(false);
}

// Starting, building, entering.

void TurnManager::OnGameManagerLoadedTheData(const GameDataSO* LoadedData, int32_t Turn) {
  // The null test must come first, as the range test reads LoadedData. With three turns, 0 to 2
  // are accepted and 3 is refused; a refusal leaves the current stream untouched.
  if (LoadedData == nullptr || Turn < 0 ||
      static_cast<size_t>(Turn) >= LoadedData->GameData.size()) {
    engine::Log::Error(engine::Format("TurnManager: the game data has no turn {0}", Turn));
    return;
  }
  CurrentTurnData = LoadedData->GameData[static_cast<size_t>(Turn)];
  // The stream is built before the save is consulted, so its elements already exist if the game
  // flow takes over below.
  CreateTurnStream();
  SaveManager* save = Save();
  if (save == nullptr) {
    engine::Log::Error("TurnManager: no save store in the scene; the turn cannot start");
    return;
  }
  // The congress loop is checked before impeachment, and either one keeps the first element from
  // being entered here. OnStreamExit repeats both checks in the same order between elements.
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
  // Elements are appended in the order of the content, which lets one index address both lists.
  for (const SerializedBaseData* item : CurrentTurnData->TurnData) {
    // A null item adds no element, which would shift the later ones against TurnData;
    // TurnDataSO::Validate reports such items as errors.
    if (item == nullptr) continue;
    StreamIO* element = nullptr;
    // The first matching cast wins, so a kind derived from another one listed here would have to
    // be tested before its base. A new kind needs a branch here and an entry in
    // IsPlayableTurnContent.
    if (auto* mission = dynamic_cast<const MissionDataSO*>(item)) {
      MissionIO* io = CreateMissionIOClass(mission);
      CurrentMission = io;
      element = io;
    } else if (auto* situation = dynamic_cast<const SituationBoxSO*>(item)) {
      element = CreateIOClass<SituationBoxIO>(situation, "SituationBox IO",
                                              &TurnManager::OnSituationBoxIOEnter,
                                              &TurnManager::OnSituationBoxIOExit);
    } else if (auto* narrative = dynamic_cast<const NarrativeBoxSO*>(item)) {
      element = CreateNarrativeBoxIOClass(narrative);
    } else if (auto* nations = dynamic_cast<const UnitedNationsSO*>(item)) {
      element = CreateUnitedNationsIOClass(nations);
    } else if (auto* stats = dynamic_cast<const IranStatsSO*>(item)) {
      element = CreateIranStatsIOClass(stats);
    } else if (auto* interview = dynamic_cast<const SpecialInterviewSO*>(item)) {
      element = CreateSpecialInterviewIOClass(interview);
    } else if (auto* spokesperson = dynamic_cast<const SpokespersonSO*>(item)) {
      element = CreateSpokespersonIOClass(spokesperson);
    } else if (auto* congress = dynamic_cast<const CongressSO*>(item)) {
      element = CreateCongressIOClass(congress);
    } else if (auto* selection = dynamic_cast<const CharacterSelectionSO*>(item)) {
      element = CreateCharacterSelectionIOClass(selection);
    } else if (auto* newspaper = dynamic_cast<const NewspaperSO*>(item)) {
      element = CreateNewspaperIOClass(newspaper);
    } else if (auto* result = dynamic_cast<const TurnResultSO*>(item)) {
      element = CreateTurnResultIOClass(result);
    } else if (auto* calender = dynamic_cast<const CalenderSO*>(item)) {
      element = CreateCalenderIOClass(calender);
    } else if (auto* nobleman = dynamic_cast<const NoblemanSO*>(item)) {
      element =
          CreateIOClass<NoblemanIO>(nobleman, "NobleManStream IO", &TurnManager::OnNoblemanIOEnter,
                                    &TurnManager::OnNoblemanIOExit);
    } else if (auto* final = dynamic_cast<const FinalResultSO*>(item)) {
      element = CreateIOClass<FinalResultIO>(final, "finalResultStream IO",
                                             &TurnManager::OnFinalResultIOEnter,
                                             &TurnManager::OnFinalResultIOExit);
    } else if (auto* agent = dynamic_cast<const InformationAgentSO*>(item)) {
      element = CreateIOClass<InformationAgentIO>(agent, "informationAgent IO",
                                                  &TurnManager::OnInformationAgentIOEnter,
                                                  &TurnManager::OnInformationAgentIOExit);
    }
    if (element != nullptr) TurnStream.emplace_back(element);
  }
}

// Resumes at the saved index, or at 0 without a save store. Three cases depart from simply
// entering that element: an empty stream, an index past the content, and a turn result.
void TurnManager::EnterToFirstStream() {
  if (TurnStream.empty()) {
    engine::Log::Error("No Data Stream IO on the TurnStream list!");
    return;
  }
  SaveManager* save = Save();
  StreamIndex = save ? save->LoadLastTurnManagerStreamIndex() : 0;
  // A negative stored value is treated as the start of the turn.
  if (StreamIndex < 0) StreamIndex = 0;
  // With four items, indexes 0 to 3 can be resumed, while a stored 4 or more ends the turn.
  if (static_cast<size_t>(StreamIndex) >= ContentCount()) {
    // The turn's content was shortened since the save: the player was past all it now holds.
    engine::Log::Warning(engine::Format(
        "The saved stream index {0} lies past the {1} items of the turn; the turn ends",
        StreamIndex, ContentCount()));
    OnTurnEnd();
    return;
  }
  const SerializedBaseData* item = CurrentTurnData->TurnData[static_cast<size_t>(StreamIndex)];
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
  // Notes which shared channels are in the middle of a raise, together with their raise counts.
  // This has to happen before Enter, since Enter may itself trigger exit requests that consult the
  // list.
  for (const VoidChannelSO* channel : SharedExitChannels())
    if (channel != nullptr && channel->IsRaising())
      EnteredDuringRaises.emplace_back(channel, channel->RaiseCount);
  element->Enter();
}

// The channels whose handlers call EnteredDuringThisRaise. A further handler that uses this guard
// needs its channel here, or the guard will not notice its raise.
std::array<const VoidChannelSO*, 4> TurnManager::SharedExitChannels() const {
  return {RequestForExitNarrativeBoxIOEvent, RequestForExitCharacterSelection,
          RequestForExitCongressEvent, RequestForExitCongressFailedEvent};
}

// Tells whether the current element was entered inside a raise that is still running. If it was
// entered while a channel stood at count 7, a request from that raise is ignored, while one from a
// later raise at count 8 is honoured.
bool TurnManager::EnteredDuringThisRaise() const {
  // Null channels were filtered out when the list was filled, so the pointer can be used directly.
  for (const auto& [channel, serial] : EnteredDuringRaises)
    if (channel->IsRaising() && channel->RaiseCount == serial) return true;
  return false;
}

// Enters the element at the present index without advancing or saving it, for picking the stream
// up again after an interruption.
void TurnManager::ContinueTurnStream() {
  StreamIO* element = CurrentStream();
  if (element == nullptr) {
    engine::Log::Error("No Data Stream IO on the TurnStream list!");
    return;
  }
  EnterCurrent();
}

// Moves on by one and decides what follows: the end of the turn, the game flow, or the next
// element. With four items, leaving index 3 makes it 4 and ends the turn.
void TurnManager::OnStreamExit(StreamIO* /*stream*/) {
  ++StreamIndex;
  if (static_cast<size_t>(StreamIndex) >= ContentCount()) {
    OnTurnEnd();
    return;
  }
  SaveManager* save = Save();
  // Unlike at the start of a turn, a missing save store does not stop the stream here; both checks
  // are skipped. When one of them does hand over, StreamIndex has already moved on but has not
  // been saved.
  if (save != nullptr && !save->GetPlayerPassedCongressLoopSaved()) {
    if (IGameFlow* flow = GameFlow()) flow->RunCongressLoop();
    return;
  }
  if (save != nullptr && save->GetPlayerShouldBeImpeachedSave()) {
    if (IGameFlow* flow = GameFlow()) flow->ImpeachPlayer();
    return;
  }
  // The entered element may leave again before this returns, as a nobleman with nothing to report
  // does. If entering 3 leads straight on to 4, the inner call saves 4 and the outer one then
  // saves the member's present value, also 4, rather than going back to 3.
  EnterCurrent();
  // Written after the enter: a nested advance inside it has already written its own index.
  if (save != nullptr) save->SaveStreamIndexByValue(StreamIndex);
}

// Does nothing, but the enter callbacks of all kinds pass through it, so behaviour common to
// entering any element can go here.
void TurnManager::OnStreamEnter(StreamIO* /*stream*/) {}

// The index is reset and saved before the event, so listeners already find the next start at 0.
// The event comes last because a listener may load another turn, and destroying the elements after
// that would remove the new stream.
void TurnManager::OnTurnEnd() {
  StreamIndex = 0;
  if (SaveManager* save = Save()) save->SaveStreamIndexByValue(0);
  DestroyAllIO();
  RaiseIfSet(TurnEndEvent);
}

// Destroys the whole game object of each element, so an element must not share its object with
// anything that should survive the turn. References that no longer yield an element are passed
// over.
void TurnManager::DestroyAllIO() {
  for (const engine::Ref<StreamIO>& element : TurnStream)
    if (StreamIO* io = element.Get()) GetScene().Destroy(io->GetGameObject());
  TurnStream.clear();
  CurrentMission.Reset();
}

// Creators.

template <class T>
T* TurnManager::MakeElement(const std::string& streamName) {
  return MakeStreamElement<T>(GetGameObject(), streamName);
}

template <class T>
void TurnManager::Attach(T* element, void (TurnManager::*onEnter)(StreamIO*),
                         void (TurnManager::*onExit)(StreamIO*)) {
  AttachStreamCallbacks(*element, *this, onEnter, onExit);
}

// After this, the element no longer reports to the manager, so a second Exit on it cannot advance
// the stream again.
void TurnManager::Detach(StreamIO* stream) {
  DetachStreamCallbacks(stream, this);
}

// Creator for the kinds that read their content from the shared Data field. The others need a
// typed field set and have creators of their own below.
template <class T>
T* TurnManager::CreateIOClass(const SerializedBaseData* data, const std::string& streamName,
                              void (TurnManager::*onEnter)(StreamIO*),
                              void (TurnManager::*onExit)(StreamIO*)) {
  T* element = MakeElement<T>(streamName);
  element->Data = data;
  Attach(element, onEnter, onExit);
  return element;
}

MissionIO* TurnManager::CreateMissionIOClass(const MissionDataSO* MissionData) {
  auto* element = MakeElement<MissionIO>("MissionIO");
  element->MissionData = MissionData;
  // The mission also gets the manager's timer channel, besides its content.
  element->TimerChannel = TimerUpdateEvent;
  Attach(element, &TurnManager::OnMissionIOEnter, &TurnManager::OnMissionIOExit);
  return element;
}

NarrativeBoxIO* TurnManager::CreateNarrativeBoxIOClass(const NarrativeBoxSO* narrativeData) {
  auto* element = MakeElement<NarrativeBoxIO>("NarrativeBoxIO");
  element->NarrativeBoxDataSO = narrativeData;
  Attach(element, &TurnManager::OnNarrativeBoxIOEnter, &TurnManager::OnNarrativeBoxIOExit);
  return element;
}

UnitedNationsIO* TurnManager::CreateUnitedNationsIOClass(const UnitedNationsSO* UNData) {
  auto* element = MakeElement<UnitedNationsIO>("UnitedNationsIO");
  element->UnitedNationsDataSO = UNData;
  Attach(element, &TurnManager::OnUnitedNationsIOEnter, &TurnManager::OnUnitedNationsIOExit);
  return element;
}

IranStatsIO* TurnManager::CreateIranStatsIOClass(const IranStatsSO* ISData) {
  auto* element = MakeElement<IranStatsIO>("IranStatsIO");
  element->_Stats = ISData;
  Attach(element, &TurnManager::OnIranStatsIOEnter, &TurnManager::OnIranStatsIOExit);
  return element;
}

SpecialInterviewIO* TurnManager::CreateSpecialInterviewIOClass(const SpecialInterviewSO* SIData) {
  auto* element = MakeElement<SpecialInterviewIO>("Special News Interview IO");
  element->SIData = SIData;
  Attach(element, &TurnManager::OnSpecialInterviewIOEnter, &TurnManager::OnSpecialInterviewIOExit);
  return element;
}

SpokespersonIO* TurnManager::CreateSpokespersonIOClass(const SpokespersonSO* SData) {
  auto* element = MakeElement<SpokespersonIO>("Spokesperson IO");
  element->SData = SData;
  Attach(element, &TurnManager::OnSpokespersonIOEnter, &TurnManager::OnSpokespersonIOExit);
  return element;
}

CongressIO* TurnManager::CreateCongressIOClass(const CongressSO* CData) {
  engine::Log::Info(CData ? CData->Id() : std::string("(no congress)"));
  auto* element = MakeElement<CongressIO>("Congress IO");
  // Stored in Data because CongressIO has no typed field and narrows this pointer when it enters.
  element->Data = CData;
  Attach(element, &TurnManager::OnCongressIOEnter, &TurnManager::OnCongressIOExit);
  return element;
}

CharacterSelectionIO* TurnManager::CreateCharacterSelectionIOClass(
    const CharacterSelectionSO* CSData) {
  auto* element = MakeElement<CharacterSelectionIO>("Character Selection IO");
  element->CSData = CSData;
  Attach(element, &TurnManager::OnCharacterSelectionIOEnter,
         &TurnManager::OnCharacterSelectionIOExit);
  return element;
}

NewspaperIO* TurnManager::CreateNewspaperIOClass(const NewspaperSO* NData) {
  auto* element = MakeElement<NewspaperIO>("Newspaper IO");
  element->NewspaperData = NData;
  Attach(element, &TurnManager::OnNewspaperIOEnter, &TurnManager::OnNewspaperIOExit);
  return element;
}

TurnResultIO* TurnManager::CreateTurnResultIOClass(const TurnResultSO* TRData) {
  auto* element = MakeElement<TurnResultIO>("Turn Result IO");
  element->TRData = TRData;
  Attach(element, &TurnManager::OnTurnResultIOEnter, &TurnManager::OnTurnResultIOExit);
  return element;
}

// The content only decides that a calendar appears at this place in the turn. It is not passed on,
// and the element's Data stays null.
CalenderIO* TurnManager::CreateCalenderIOClass(const SerializedBaseData* /*calenderData*/) {
  auto* element = MakeElement<CalenderIO>("Calender IO");
  Attach(element, &TurnManager::OnCalenderIOEnter, &TurnManager::OnCalenderIOExit);
  return element;
}

// Element callbacks.

void TurnManager::OnMissionIOEnter(StreamIO* stream) {
  OnStreamEnter(stream);
  // Announces the mission and hands listeners the element itself.
  RaiseIfSet(MissionIOStartEvent, stream);
}

void TurnManager::OnMissionIOExit(StreamIO* stream) {
  // Detaching comes first because OnStreamExit may enter the next element or destroy the whole
  // stream before it returns. The other advancing exit callbacks keep this order.
  Detach(stream);
  OnStreamExit(stream);
}

// The narrative box's exit callback only detaches; its request handler advances once the
// element has closed its music and started unloading its screen.
void TurnManager::OnNarrativeBoxIOEnter(StreamIO* stream) {
  OnStreamEnter(stream);
}
void TurnManager::OnNarrativeBoxIOExit(StreamIO* stream) {
  Detach(stream);
}

void TurnManager::OnNoblemanIOEnter(StreamIO* stream) {
  OnStreamEnter(stream);
}
void TurnManager::OnNoblemanIOExit(StreamIO* stream) {
  engine::Log::Info("On Nobleman IO Exit");
  Detach(stream);
  OnStreamExit(stream);
}

void TurnManager::OnFinalResultIOEnter(StreamIO* stream) {
  OnStreamEnter(stream);
}
void TurnManager::OnFinalResultIOExit(StreamIO* stream) {
  engine::Log::Info("On FinalResult IO Exit");
  Detach(stream);
  OnStreamExit(stream);
}

// Defines the enter and exit callbacks for kinds that need nothing special. SituationBox, for
// instance, yields OnSituationBoxIOEnter and OnSituationBoxIOExit, so the argument must match the
// names used when attaching.
#define TOLVARIS_PLAIN_CALLBACKS(K)                    \
  void TurnManager::On##K##IOEnter(StreamIO* stream) { \
    OnStreamEnter(stream);                             \
  }                                                    \
  void TurnManager::On##K##IOExit(StreamIO* stream) {  \
    Detach(stream);                                    \
    OnStreamExit(stream);                              \
  }
// Mission, narrative box, nobleman and final result are absent because their callbacks are written
// out above.
TOLVARIS_PLAIN_CALLBACKS(SituationBox)
TOLVARIS_PLAIN_CALLBACKS(UnitedNations)
TOLVARIS_PLAIN_CALLBACKS(IranStats)
TOLVARIS_PLAIN_CALLBACKS(SpecialInterview)
TOLVARIS_PLAIN_CALLBACKS(Spokesperson)
TOLVARIS_PLAIN_CALLBACKS(Congress)
TOLVARIS_PLAIN_CALLBACKS(CharacterSelection)
TOLVARIS_PLAIN_CALLBACKS(Newspaper)
TOLVARIS_PLAIN_CALLBACKS(TurnResult)
TOLVARIS_PLAIN_CALLBACKS(Calender)
TOLVARIS_PLAIN_CALLBACKS(InformationAgent)
#undef TOLVARIS_PLAIN_CALLBACKS

// Exit requests.

template <class T>
void TurnManager::ExitCurrentIfKind() {
  if (GameFlowHasControl()) return;
  StreamIO* element = CurrentStream();
  // The test is for the exact type, so a class derived from T would not match. It keeps a late
  // request from a screen whose element has already been left from skipping an element of another
  // kind.
  if (element != nullptr && typeid(*element) == typeid(T)) element->Exit();
}

void TurnManager::ExitCurrentAnyKind() {
  if (GameFlowHasControl()) return;
  if (StreamIO* element = CurrentStream()) element->Exit();
}

void TurnManager::RequestForExitFromMissionIO() {
  if (GameFlowHasControl()) return;
  StreamIO* element = CurrentStream();
  MissionIO* mission = CurrentMission.Get();
  if (element == nullptr || typeid(*element) != typeid(MissionIO) || mission == nullptr) return;
  // The result is worked out and announced before Exit, because Exit advances the stream and, on
  // the last item, destroys the mission element.
  mission->CalculateResult();
  RaiseIfSet(MissionIOEndEvent);
  mission->Exit();
}

void TurnManager::RequestForExitFromNarrativeBoxIO() {
  if (GameFlowHasControl() || EnteredDuringThisRaise()) return;
  StreamIO* element = CurrentStream();
  if (element == nullptr || typeid(*element) != typeid(NarrativeBoxIO)) return;
  element->Exit();
  // The advance is made here because this kind's exit callback only detaches; without this call
  // the turn would stop at the narrative box.
  OnStreamExit(element);
}

void TurnManager::RequestForExitFromSituationBoxIO() {
  // No raise guard is needed for channels outside SharedExitChannels; the kind test alone decides.
  ExitCurrentIfKind<SituationBoxIO>();
}
void TurnManager::RequestForExitFromUnitedNationsIO() {
  ExitCurrentIfKind<UnitedNationsIO>();
}
void TurnManager::RequestForExitFromIranStatsIO() {
  ExitCurrentIfKind<IranStatsIO>();
}
void TurnManager::RequestForExitFromSpecialInterviewIO() {
  ExitCurrentIfKind<SpecialInterviewIO>();
}
void TurnManager::RequestForExitFromSpokespersonIO() {
  ExitCurrentIfKind<SpokespersonIO>();
}
void TurnManager::RequestForExitFromCongressIO() {
  // Both congress channels are shared with the game flow. If the flow resumed the stream during
  // this raise and a congress was entered, the same raise must not close it at once.
  if (EnteredDuringThisRaise()) return;
  ExitCurrentIfKind<CongressIO>();
}
void TurnManager::RequestForExitFromCharacterSelectionIO() {
  // Same guard as for the congress: the raise that led to this element being entered must not also
  // end it.
  if (EnteredDuringThisRaise()) return;
  ExitCurrentIfKind<CharacterSelectionIO>();
}
void TurnManager::RequestForExitFromNewspaperIO() {
  // Also runs when a nobleman's result newspaper is closed, since both use this channel; the kind
  // test makes it do nothing then.
  ExitCurrentIfKind<NewspaperIO>();
}
void TurnManager::RequestForExitFromTurnResultIO() {
  ExitCurrentIfKind<TurnResultIO>();
}
void TurnManager::RequestForExitFromCalenderIO() {
  ExitCurrentIfKind<CalenderIO>();
}
// The nobleman, final result and information agent leave whatever element is current.
void TurnManager::RequestForExitFromNoblemanIO() {
  // Reached from its channel and also directly from NoblemanIO::Enter, so it can run while that
  // element is still being entered.
  ExitCurrentAnyKind();
}
void TurnManager::RequestForExitFromFinalResultIO() {
  // For a FinalResultIO this only runs the exit callback, which detaches and advances, as that
  // type has no Exit of its own.
  ExitCurrentAnyKind();
}
void TurnManager::RequestForExitFromInformationAgentIO() {
  ExitCurrentAnyKind();
}
