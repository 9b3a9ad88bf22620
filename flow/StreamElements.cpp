/*
 * Turns entering and leaving a stream element into showing and closing its screen. The element's
 * runtime type selects an entry in the kind table, which supplies the screen lookup, the optional
 * show and close functions and the exit channels. Screens go on and off through the loading
 * overlay when there is one. An element whose screen is absent asks for its own exit where it can,
 * so the turn moves on. The nobleman's result-only form chains two screens, a newspaper and then
 * the outcome, joined by a subscription to the newspaper's exit.
 */
#include "flow/StreamElements.h"

#include "audio/IAudioController.h"
#include "core/Channels.h"
#include "core/GameInstance.h"
#include "core/LoadingManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "flow/StreamKinds.h"
#include "flow/TurnManager.h"
#include "save/PlayerController.h"
#include "save/SaveManager.h"

namespace {

// The screen interface is not itself a component, so this casts across to the object's component
// side. A null screen or one that is no component gives null, and callers then do nothing.
engine::GameObject* ObjectOf(IStreamScreen* screen) {
  auto* component = dynamic_cast<engine::Component*>(screen);
  return component ? &component->GetGameObject() : nullptr;
}

// Shows a screen behind the loading overlay.
void Load(IStreamScreen* screen) {
  engine::GameObject* object = ObjectOf(screen);
  if (object == nullptr) return;
  // Without an overlay the object is switched on at once instead of after a delay.
  if (LoadingManager* overlay = GameInstance::Locate<LoadingManager>())
    overlay->LoadObjectByDelay(object);
  else
    object->SetActive(true);
}

// Hides a screen after the overlay's delay.
void Unload(IStreamScreen* screen) {
  engine::GameObject* object = ObjectOf(screen);
  if (object == nullptr) return;
  if (LoadingManager* overlay = GameInstance::Locate<LoadingManager>())
    overlay->UnloadObjectByDelay(object);
  else
    object->SetActive(false);
}

IStreamScreen* FindScreenOf(const StreamKind* kind, std::string_view element) {
  IStreamScreen* screen = kind && kind->Screen.Find ? kind->Screen.Find() : nullptr;
  if (screen == nullptr)
    engine::Log::Warning(std::string(element) + ": its screen is not in the scene");
  return screen;
}

// Used for log text only; an element with no table entry is reported as StreamIO.
std::string ElementName(const StreamKind* kind) {
  return kind ? std::string(kind->Name) + "IO" : std::string("StreamIO");
}

}  // namespace

// typeid on the dereferenced object yields the most derived class, so subclasses find their own
// entry without overriding anything.
const StreamKind* ScreenStreamIO::Kind() const {
  return FindStreamKindOfElement(typeid(*this));
}

void ScreenStreamIO::Enter() {
  StreamIO::Enter();
  ShowScreen();
}

void ScreenStreamIO::ShowScreen() {
  const StreamKind* kind = Kind();
  if (IStreamScreen* screen = FindScreenOf(kind, ElementName(kind))) {
    Load(screen);
    // The item is passed right after the load request, without waiting for the overlay's delay.
    if (kind->Screen.Show != nullptr) kind->Screen.Show(*screen, Data);
    return;
  }
  // A scene without this kind's screen cannot play the element: it is passed over rather than
  // leaving the turn waiting for an exit that nothing can raise.
  TurnManager* turns = GameInstance::Instance ? GameInstance::Instance->GetTurnManager() : nullptr;
  if (kind == nullptr || turns == nullptr || kind->ExitRequests.empty()) return;
  // The kind's first exit channel is raised, so listeners see the same event as for an ordinary
  // exit.
  if (VoidChannelSO* exit = turns->*(kind->ExitRequests.front())) exit->RiseEvent();
}

void ScreenStreamIO::Exit() {
  StreamIO::Exit();
  const StreamKind* kind = Kind();
  // Kinds with nothing to close or unload leave before the lookup, which also avoids a
  // missing-screen warning for them.
  if (kind == nullptr || (kind->Screen.Close == nullptr && !kind->Screen.bUnloadOnExit)) return;
  if (IStreamScreen* screen = FindScreenOf(kind, ElementName(kind))) {
    // Closing comes before unloading, so the screen's own close work is requested while its object
    // has not yet been told to go.
    if (kind->Screen.Close != nullptr) kind->Screen.Close(*screen);
    if (kind->Screen.bUnloadOnExit) Unload(screen);
  }
}

const NarrativeBoxSO* NarrativeBoxIO::NarrativeBoxDataSO() const {
  // Null both for missing data and for an item of another type.
  return dynamic_cast<const NarrativeBoxSO*>(Data);
}

void NarrativeBoxIO::Enter() {
  ScreenStreamIO::Enter();
  const NarrativeBoxSO* item = NarrativeBoxDataSO();
  // An item without music leaves whatever is playing untouched.
  if (item != nullptr && item->OnNarrativeLoadMusic != nullptr) {
    if (auto* audio = GameInstance::Locate<IAudioController>())
      audio->PlayMusic(item->OnNarrativeLoadMusic, true, item->OnNarrativeLoadMusicVolume, false);
  }
}

void NarrativeBoxIO::Exit() {
  if (auto* audio = GameInstance::Locate<IAudioController>()) {
    if (audio->MusicIsPlaying()) audio->FadeOutMusicMixer();
    if (audio->VocalIsPlaying()) audio->StopVocal(false);
  }
  ScreenStreamIO::Exit();
}

const NoblemanSO* NoblemanIO::Item() const {
  return dynamic_cast<const NoblemanSO*>(Data);
}

void NoblemanIO::Enter() {
  // Calls the base element directly, because the screen version would show the offer screen at
  // once, even when a newspaper must come first or nothing is to be shown.
  StreamIO::Enter();
  const NoblemanSO* item = Item();
  if (item == nullptr || GameInstance::Instance == nullptr) {
    engine::Log::Warning("NoblemanIO: no nobleman content or no locator");
    return;
  }
  GameInstance& locator = *GameInstance::Instance;
  if (!item->ShowOnlyResult) {
    if (auto* screen = FindScreenOf(Kind(), "NoblemanIO")) {
      Load(screen);
      // A reference cast throws std::bad_cast if the screen registered for this kind lacks the
      // nobleman interface; it does not yield null.
      dynamic_cast<INoblemanScreen&>(*screen).InitData(item);
    } else if (TurnManager* turns = locator.GetTurnManager()) {
      turns->RequestForExitFromNoblemanIO();
    }
    return;
  }
  engine::Log::Info("noblemanDataSo.ShowOnlyResult");
  SaveManager* save = locator.GetSaveManager();
  TurnManager* turns = locator.GetTurnManager();
  // A missing save manager is treated like an offer that was not accepted.
  if (save == nullptr || !save->LoadNoblemanAccepted()) {
    // Nothing to report: leave at once without showing anything.
    if (turns != nullptr) turns->RequestForExitFromNoblemanIO();
    return;
  }
  auto* newspaper = FindScreenOf(&StreamKindOf<NewspaperIO>(), "NoblemanIO");
  if (newspaper == nullptr) {
    // Without its newspaper the outcome shows at once, as a missing screen is passed over:
    // waiting for a paper that never comes would hold the turn.
    if (auto* screen = FindScreenOf(Kind(), "NoblemanIO")) {
      Load(screen);
      dynamic_cast<INoblemanScreen&>(*screen).InitData(item);
    } else if (turns != nullptr) {
      turns->RequestForExitFromNoblemanIO();
    }
    return;
  }
  Load(newspaper);
  PlayerController* player = locator.GetPlayerController();
  NewspaperPerformance remembered =
      player ? player->PlayerCurrentNewspaperPerformance : NewspaperPerformance::Medium;
  // The player's value reads Excellent only while the paper is being shown. A player at Medium is
  // switched to Excellent for the call and is back at Medium right after it.
  if (player) player->PlayerCurrentNewspaperPerformance = NewspaperPerformance::Excellent;
  dynamic_cast<INewspaperScreen&>(*newspaper).ShowNewspaper(false, item->ResultOnly_NewsPaper);
  if (player) player->PlayerCurrentNewspaperPerformance = remembered;
  if (turns != nullptr && turns->RequestForExitNewspaper != nullptr) {
    Event_NewsPaperExit = turns->RequestForExitNewspaper;
    // Subscribed only on this path, so an ordinary newspaper does not open the outcome page.
    NewspaperExit = Event_NewsPaperExit->OnRaise.Add<&NoblemanIO::OnNewspaperExit>(this);
  }
}

void NoblemanIO::OnNewspaperExit() {
  // Dropped first so this works once: a later newspaper's exit will not bring the outcome page
  // back.
  NewspaperExit.Reset();
  if (auto* screen = FindScreenOf(Kind(), "NoblemanIO")) {
    dynamic_cast<INoblemanScreen&>(*screen).InitData(Item());
    // Switched on directly, not through the overlay, and filled beforehand, so the page appears at
    // once with its content.
    if (engine::GameObject* object = ObjectOf(screen)) object->SetActive(true);
    // The read paper goes: left up, it would stay drawn over the result page and keep its
    // confirm button in reach.
    if (auto* newspaper = FindScreenOf(&StreamKindOf<NewspaperIO>(), "NoblemanIO"))
      if (engine::GameObject* paper = ObjectOf(newspaper)) paper->SetActive(false);
  }
}

void NoblemanIO::OnDisable() {
  // Keeps a newspaper exit from reaching an element that has been disabled while its paper was
  // still up.
  NewspaperExit.Reset();
}

void NoblemanIO::Exit() {
  ScreenStreamIO::Exit();
  const NoblemanSO* item = Item();
  // Only the result-only form opens a newspaper, so only then is one hidden here, in case the
  // element is left before the paper was closed.
  if (item != nullptr && item->ShowOnlyResult) {
    if (auto* newspaper = FindScreenOf(&StreamKindOf<NewspaperIO>(), "NoblemanIO"))
      if (engine::GameObject* object = ObjectOf(newspaper)) object->SetActive(false);
  }
}

// Same order as the general screen element, callbacks before screen, with a log line in between.
void InformationAgentIO::Enter() {
  StreamIO::Enter();
  engine::Log::Info("Enter InformationAgentIO");
  ShowScreen();
}
