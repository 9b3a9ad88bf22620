/*
 * Builds a table with one row per kind of turn element and answers lookups in it, by content item
 * or by element class. BuildKinds makes its rows through the Kind template, which turns a content
 * class and an element class into plain function pointers; ShowAndClose and LoadOnly supply the
 * screen calls where a screen fits their shape. The table is built on first use and stays
 * unchanged, so callers may hold on to its rows. CreateStreamElement and RegisterStreamKinds work
 * through a row's pointers and name no element class themselves.
 */
#include "flow/StreamKinds.h"

#include <string>

#include "core/Channels.h"
#include "core/GameInstance.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "events/CalenderSO.h"
#include "events/CharacterSelectionSO.h"
#include "events/CongressSO.h"
#include "events/InformationAgentSO.h"
#include "events/IranStatsSO.h"
#include "events/NarrativeBoxSO.h"
#include "events/NewspaperSO.h"
#include "events/NoblemanSO.h"
#include "events/SituationBoxSO.h"
#include "events/SpecialInterviewSO.h"
#include "events/SpokespersonSO.h"
#include "events/UnitedNationsSO.h"
#include "flow/StreamElements.h"
#include "flow/TurnManager.h"
#include "results/FinalResultSO.h"
#include "results/TurnResultSO.h"
#include "trade/MissionIO.h"

namespace {

// Wraps the typed lookup in a function returning the IStreamScreen base, so that one instantiation
// per screen type fits the plain pointer StreamScreenOps::Find.
template <class Screen>
IStreamScreen* FindScreen() {
  return GameInstance::Locate<Screen>(true);
}

// A screen shown with the item and closed without arguments.
template <class Screen, class Content, void (Screen::*ShowOp)(const Content*),
          void (Screen::*CloseOp)()>
StreamScreenOps ShowAndClose() {
  // The two operations are template arguments rather than parameters, so the lambdas below capture
  // nothing. Only a lambda without captures converts to the plain function pointers that
  // StreamScreenOps holds.
  StreamScreenOps ops;
  ops.Find = &FindScreen<Screen>;
  // The two casts fail differently: a screen of another type throws std::bad_cast, while an item
  // that is null or of another content type reaches the screen as null.
  ops.Show = [](IStreamScreen& screen, const SerializedBaseData* item) {
    (dynamic_cast<Screen&>(screen).*ShowOp)(dynamic_cast<const Content*>(item));
  };
  ops.Close = [](IStreamScreen& screen) { (dynamic_cast<Screen&>(screen).*CloseOp)(); };
  return ops;
}

// A screen that is only loaded and unloaded (or, with `unload` clear, only loaded).
template <class Screen>
StreamScreenOps LoadOnly(bool unload) {
  // Show and Close keep their null defaults, so the content item is not handed to the screen
  // through these operations.
  StreamScreenOps ops;
  ops.Find = &FindScreen<Screen>;
  ops.bUnloadOnExit = unload;
  return ops;
}

// Builds the part of a row that follows from its two classes; callers then set the flags and hooks
// that differ. Both names are kept as string_view, so they must outlive the table, as string
// literals do.
template <class Content, class Element>
StreamKind Kind(std::string_view name, std::string_view objectName,
                std::vector<VoidChannelSO * TurnManager::*> exitRequests, StreamScreenOps screen) {
  StreamKind kind;
  kind.Name = name;
  // The cast also accepts classes derived from Content. If one row's content class derived from
  // another's, the derived one would have to stand earlier in the table, since FindStreamKind
  // takes the first match.
  kind.IsContent = [](const SerializedBaseData& item) {
    return dynamic_cast<const Content*>(&item) != nullptr;
  };
  // A type_info object lives until the program ends, so keeping its address is valid. It is
  // compared for the exact class, unlike the content test above.
  kind.Element = &typeid(Element);
  kind.ObjectName = objectName;
  kind.AddElement = [](engine::GameObject& object) -> StreamIO* {
    return object.AddComponent<Element>();
  };
  // Content and element are registered together, so a new row cannot register one and forget the
  // other.
  kind.Register = [](engine::TypeRegistry& registry) {
    registry.RegisterAsset<Content>();
    registry.RegisterComponent<Element>();
  };
  kind.ExitRequests = std::move(exitRequests);
  kind.Screen = screen;
  return kind;
}

// The mission row has no screen operations; its work is done by the three hooks, which keep the
// turn stream's CurrentMission and EnteredMission up to date.
StreamKind MissionKind() {
  StreamKind kind = Kind<MissionDataSO, MissionIO>(
      "Mission", "MissionIO", {&TurnManager::RequestForExitMissionIOEvent}, {});
  // Runs once the element's item is in place, since CreateStreamElement sets Data before it
  // returns; the cast from mission.Data relies on that. With two missions in a turn, the second
  // creation overwrites CurrentMission, so the last one stays.
  kind.OnCreated = [](TurnManager& turns, StreamIO& element) {
    auto& mission = static_cast<MissionIO&>(element);
    mission.MissionData = dynamic_cast<const MissionDataSO*>(mission.Data);
    mission.TimerChannel = turns.TimerUpdateEvent;
    turns.CurrentMission = &mission;
  };
  // EnteredMission is set before the start event is raised, so a listener that asks for the
  // running mission during the raise already gets this one.
  kind.OnEntered = [](TurnManager& turns, StreamIO& element) {
    turns.EnteredMission = &static_cast<MissionIO&>(element);
    RaiseIfSet(turns.MissionIOStartEvent, &element);
  };
  // The turn's mission (the last one it holds) is scored, announced closed and left.
  kind.BeforeExit = [](TurnManager& turns, StreamIO&) -> StreamIO* {
    MissionIO* mission = turns.CurrentMission.Get();
    // Without a mission the null result makes RequestForExit drop the request, so nothing is
    // scored and no end event is raised.
    if (mission == nullptr) return nullptr;
    // The order matters to listeners of the end event: the result has been calculated by then, and
    // EnteredMission still points to the mission entered. It is cleared only after the raise, from
    // when GetRunningMission returns null.
    mission->CalculateResult();
    RaiseIfSet(turns.MissionIOEndEvent);
    turns.EnteredMission.Reset();
    return mission;
  };
  return kind;
}

// The order of the rows is the order in which FindStreamKind tests a content item.
std::vector<StreamKind> BuildKinds() {
  std::vector<StreamKind> kinds;
  kinds.push_back(MissionKind());

  kinds.push_back(Kind<SituationBoxSO, SituationBoxIO>(
      "SituationBox", "SituationBox IO", {&TurnManager::RequestForExitSituationBoxIOEvent},
      ShowAndClose<ISituationBoxScreen, SituationBoxSO, &ISituationBoxScreen::ShowSituationBox,
                   &ISituationBoxScreen::CloseSituationBox>()));

  // This screen has no close operation and is unloaded on exit instead, a mix neither helper
  // gives, so its operations are set by hand.
  StreamKind narrative = Kind<NarrativeBoxSO, NarrativeBoxIO>(
      "NarrativeBox", "NarrativeBoxIO", {&TurnManager::RequestForExitNarrativeBoxIOEvent}, {});
  narrative.Screen.Find = &FindScreen<INarrativeBoxScreen>;
  narrative.Screen.Show = [](IStreamScreen& screen, const SerializedBaseData* item) {
    dynamic_cast<INarrativeBoxScreen&>(screen).ShowNarrativeBox(
        dynamic_cast<const NarrativeBoxSO*>(item));
  };
  narrative.Screen.bUnloadOnExit = true;
  narrative.bSharedWithGameFlow = true;
  // With this flag OnKindExit does not advance the stream and RequestForExit does so after Exit
  // returns. Both places test it, so that one exit moves the index by one step.
  narrative.bAdvanceAfterExit = true;
  kinds.push_back(std::move(narrative));

  kinds.push_back(Kind<UnitedNationsSO, UnitedNationsIO>(
      "UnitedNations", "UnitedNationsIO", {&TurnManager::RequestForExitUnitedNationsIOEvent},
      ShowAndClose<IUnitedNationsScreen, UnitedNationsSO,
                   &IUnitedNationsScreen::ShowUnitedNationsVoting,
                   &IUnitedNationsScreen::CloseUnitedNationsVoting>()));
  kinds.push_back(Kind<IranStatsSO, IranStatsIO>(
      "IranStats", "IranStatsIO", {&TurnManager::RequestForExitIranStatsIOEvent},
      ShowAndClose<IIranStatsScreen, IranStatsSO, &IIranStatsScreen::ShowIranStats,
                   &IIranStatsScreen::CloseIranStats>()));
  kinds.push_back(Kind<SpecialInterviewSO, SpecialInterviewIO>(
      "SpecialInterview", "Special News Interview IO",
      {&TurnManager::RequestForExitSpecialInterviewIOEvent},
      ShowAndClose<ISpecialInterviewScreen, SpecialInterviewSO,
                   &ISpecialInterviewScreen::ShowSpecialInterview,
                   &ISpecialInterviewScreen::CloseSpecialInterview>()));
  kinds.push_back(Kind<SpokespersonSO, SpokespersonIO>(
      "Spokesperson", "Spokesperson IO", {&TurnManager::RequestForExitSpokespersonIOEvent},
      ShowAndClose<ISpokespersonScreen, SpokespersonSO, &ISpokespersonScreen::ShowSpokesperson,
                   &ISpokespersonScreen::CloseSpokesperson>()));

  // Left after a won vote and after a lost one alike.
  StreamKind congress = Kind<CongressSO, CongressIO>(
      "Congress", "Congress IO",
      {&TurnManager::RequestForExitCongressEvent, &TurnManager::RequestForExitCongressFailedEvent},
      ShowAndClose<ICongressScreen, CongressSO, &ICongressScreen::OpenCongress,
                   &ICongressScreen::CloseCongress>());
  // The flag covers both exit channels of the row, so a raise of either is checked against the
  // element entered during it.
  congress.bSharedWithGameFlow = true;
  // Guards against an element made without an item, which has no id to log.
  congress.OnCreated = [](TurnManager&, StreamIO& element) {
    engine::Log::Info(element.Data ? element.Data->Id() : std::string("(no congress)"));
  };
  kinds.push_back(std::move(congress));

  StreamKind selection = Kind<CharacterSelectionSO, CharacterSelectionIO>(
      "CharacterSelection", "Character Selection IO",
      {&TurnManager::RequestForExitCharacterSelection},
      ShowAndClose<ICharacterSelectionScreen, CharacterSelectionSO,
                   &ICharacterSelectionScreen::ShowMenu, &ICharacterSelectionScreen::CloseMenu>());
  selection.bSharedWithGameFlow = true;
  kinds.push_back(std::move(selection));

  // ShowNewspaper takes a second argument besides the item, so it does not fit the ShowOp
  // signature of ShowAndClose and is wrapped by hand.
  StreamKind newspaper = Kind<NewspaperSO, NewspaperIO>(
      "Newspaper", "Newspaper IO", {&TurnManager::RequestForExitNewspaper}, {});
  newspaper.Screen.Find = &FindScreen<INewspaperScreen>;
  newspaper.Screen.Show = [](IStreamScreen& screen, const SerializedBaseData* item) {
    dynamic_cast<INewspaperScreen&>(screen).ShowNewspaper(false,
                                                          dynamic_cast<const NewspaperSO*>(item));
  };
  newspaper.Screen.Close = [](IStreamScreen& screen) {
    dynamic_cast<INewspaperScreen&>(screen).CloseNewspaper();
  };
  kinds.push_back(std::move(newspaper));

  kinds.push_back(Kind<TurnResultSO, TurnResultIO>(
      "TurnResult", "Turn Result IO", {&TurnManager::RequestForExitTurnResult},
      ShowAndClose<ITurnResultScreen, TurnResultSO, &ITurnResultScreen::ShowTurnResult,
                   &ITurnResultScreen::CloseTurnResult>()));
  kinds.push_back(Kind<CalenderSO, CalenderIO>("Calender", "Calender IO",
                                               {&TurnManager::RequestForExitCalender},
                                               LoadOnly<ICalenderScreen>(true)));

  // Show stays null here, so the row only finds its screen and closes it; the item is not passed
  // on by the screen operations.
  StreamKind nobleman = Kind<NoblemanSO, NoblemanIO>("Nobleman", "NobleManStream IO",
                                                     {&TurnManager::RequestForExitNobleman}, {});
  nobleman.Screen.Find = &FindScreen<INoblemanScreen>;
  nobleman.Screen.Close = [](IStreamScreen& screen) {
    dynamic_cast<INoblemanScreen&>(screen).CloseNoblemanEvent();
  };
  // A raise of this channel leaves the current element whatever its class, because RequestForExit
  // skips the class comparison for this match.
  nobleman.Match = StreamExitMatch::CurrentAnyKind;
  // The text is tied to the element's class, not to the channel: OnKindExit looks up the row of
  // the element that is leaving.
  nobleman.ExitLog = "On Nobleman IO Exit";
  kinds.push_back(std::move(nobleman));

  // Passing false leaves this screen loaded on exit, and with no Close either, the row does
  // nothing to it when the element is left.
  StreamKind final = Kind<FinalResultSO, FinalResultIO>("FinalResult", "finalResultStream IO",
                                                        {&TurnManager::RequestForExitFinalResult},
                                                        LoadOnly<IFinalResultScreen>(false));
  final.Match = StreamExitMatch::CurrentAnyKind;
  final.ExitLog = "On FinalResult IO Exit";
  kinds.push_back(std::move(final));

  StreamKind agent = Kind<InformationAgentSO, InformationAgentIO>(
      "InformationAgent", "informationAgent IO", {&TurnManager::RequestForExitInformationAgent},
      {});
  // Set by hand because the helpers do not cover it together with the row's match rule; the item
  // goes to InitData, which receives null if the item is of another class.
  agent.Screen.Find = &FindScreen<IInformationAgentScreen>;
  agent.Screen.Show = [](IStreamScreen& screen, const SerializedBaseData* item) {
    dynamic_cast<IInformationAgentScreen&>(screen).InitData(
        dynamic_cast<const InformationAgentSO*>(item));
  };
  agent.Screen.Close = [](IStreamScreen& screen) {
    dynamic_cast<IInformationAgentScreen&>(screen).CloseInformationAgentEvent();
  };
  agent.Match = StreamExitMatch::CurrentAnyKind;
  kinds.push_back(std::move(agent));
  return kinds;
}

}  // namespace

// The function-local static is built once, on the first call, and later calls return the same
// rows. TurnManager's subscriptions keep references to them, so the vector must not be rebuilt or
// resized afterwards.
std::span<const StreamKind> StreamKinds() {
  static const std::vector<StreamKind> kinds = BuildKinds();
  return kinds;
}

const StreamKind* FindStreamKind(const SerializedBaseData& item) {
  for (const StreamKind& kind : StreamKinds())
    if (kind.IsContent(item)) return &kind;
  return nullptr;
}

// Compares exact classes, so an element class derived from a listed one is not found unless it has
// a row of its own.
const StreamKind* FindStreamKindOfElement(const std::type_info& element) {
  for (const StreamKind& kind : StreamKinds())
    if (*kind.Element == element) return &kind;
  return nullptr;
}

// Sets only the object, the component and its item. Callbacks and the row's OnCreated hook are
// left to the caller; TurnManager::CreateElement adds both.
StreamIO* CreateStreamElement(const StreamKind& kind, engine::GameObject& owner,
                              const SerializedBaseData* item) {
  engine::GameObject& object = owner.GetScene().CreateObject(std::string(kind.ObjectName), &owner);
  StreamIO* element = kind.AddElement(object);
  element->Data = item;
  return element;
}

void RegisterStreamKinds(engine::TypeRegistry& registry) {
  for (const StreamKind& kind : StreamKinds()) kind.Register(registry);
}
