/*
 * Takes a turn's elements on and off the screen. An Enter runs the callbacks first, then looks up
 * its screen by interface, asks the loading overlay to activate it and passes on any content. An
 * Exit runs its callbacks before closing the screen, and those callbacks may already enter the
 * next element; the narrative box stops its audio ahead of them. A screen that cannot be found
 * costs a warning and is skipped. The nobleman's result-only path has two stages: it borrows the
 * newspaper screen and waits for that screen's exit channel before showing the outcome.
 */
#include "core/StreamElements.h"

#include <typeinfo>

#include "audio/IAudioController.h"
#include "core/Channels.h"
#include "core/GameInstance.h"
#include "core/LoadingManager.h"
#include "core/PlayerController.h"
#include "core/StreamScreens.h"
#include "core/TurnManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "events/CalenderSO.h"
#include "events/CongressSO.h"
#include "events/InformationAgentSO.h"
#include "events/SituationBoxSO.h"
#include "save/SaveManager.h"

namespace {

template <class Screen>
Screen* FindScreen(const char* element) {
  // The true argument makes the lookup cover inactive screens too, which matters because a screen
  // is normally still hidden when its element enters.
  Screen* screen = GameInstance::Locate<Screen>(true);
  if (screen == nullptr)
    engine::Log::Warning(std::string(element) + ": its screen is not in the scene");
  return screen;
}

// The screen interfaces do not derive from Component, so this casts across to the component half
// of the concrete object. A null screen, or one that is no component, gives null, and callers then
// leave the visibility alone.
engine::GameObject* ObjectOf(IStreamScreen* screen) {
  auto* component = dynamic_cast<engine::Component*>(screen);
  return component ? &component->GetGameObject() : nullptr;
}

LoadingManager* Overlay() {
  return GameInstance::Locate<LoadingManager>();
}

// Shows a screen behind the loading overlay.
void Load(IStreamScreen* screen) {
  engine::GameObject* object = ObjectOf(screen);
  if (object == nullptr) return;
  // The overlay is optional: without one in the scene the object is activated at once.
  if (LoadingManager* overlay = Overlay())
    overlay->LoadObjectByDelay(object);
  else
    object->SetActive(true);
}

// Hides a screen after the overlay's delay.
void Unload(IStreamScreen* screen) {
  engine::GameObject* object = ObjectOf(screen);
  if (object == nullptr) return;
  if (LoadingManager* overlay = Overlay())
    overlay->UnloadObjectByDelay(object);
  else
    object->SetActive(false);
}

// Narrows an element's untyped content to the kind its screen expects. Null content and content of
// another kind both come out as null, and the screen is still called with that null.
template <class T>
const T* As(const SerializedBaseData* data) {
  return dynamic_cast<const T*>(data);
}

}  // namespace

void SituationBoxIO::Enter() {
  StreamIO::Enter();
  if (auto* screen = FindScreen<ISituationBoxScreen>("SituationBoxIO")) {
    // Load comes before the show call here and in the other Enter methods. The show call does not
    // wait for the overlay, so a screen may receive its content before its object is active.
    Load(screen);
    screen->ShowSituationBox(As<SituationBoxSO>(Data));
  }
}

void SituationBoxIO::Exit() {
  // The turn manager's exit callback runs inside this call and may enter the next element, so the
  // close below can come after the next screen has been requested.
  StreamIO::Exit();
  if (auto* screen = FindScreen<ISituationBoxScreen>("SituationBoxIO")) screen->CloseSituationBox();
}

void NarrativeBoxIO::Enter() {
  StreamIO::Enter();
  if (auto* screen = FindScreen<INarrativeBoxScreen>("NarrativeBoxIO")) {
    Load(screen);
    screen->ShowNarrativeBox(NarrativeBoxDataSO);
  }
  // The music does not depend on the screen: it plays even when the screen was not found, provided
  // the content names a track and an audio controller exists.
  if (NarrativeBoxDataSO != nullptr && NarrativeBoxDataSO->OnNarrativeLoadMusic != nullptr) {
    if (auto* audio = GameInstance::Locate<IAudioController>())
      audio->PlayMusic(NarrativeBoxDataSO->OnNarrativeLoadMusic, true,
                       NarrativeBoxDataSO->OnNarrativeLoadMusicVolume, false);
  }
}

void NarrativeBoxIO::Exit() {
  // Audio is stopped before the callbacks run. The turn manager advances only after this whole
  // method returns, so the next element's music starts after this fade was requested and is not
  // caught by it.
  auto* audio = GameInstance::Locate<IAudioController>();
  if (audio != nullptr) {
    if (audio->MusicIsPlaying()) audio->FadeOutMusicMixer();
    if (audio->VocalIsPlaying()) audio->StopVocal(false);
  }
  StreamIO::Exit();
  // The narrative screen has no close operation in its interface, so leaving it means hiding its
  // object through the overlay.
  if (auto* screen = FindScreen<INarrativeBoxScreen>("NarrativeBoxIO")) Unload(screen);
}

void UnitedNationsIO::Enter() {
  StreamIO::Enter();
  if (auto* screen = FindScreen<IUnitedNationsScreen>("UnitedNationsIO")) {
    Load(screen);
    screen->ShowUnitedNationsVoting(UnitedNationsDataSO);
  }
}

void UnitedNationsIO::Exit() {
  StreamIO::Exit();
  if (auto* screen = FindScreen<IUnitedNationsScreen>("UnitedNationsIO"))
    screen->CloseUnitedNationsVoting();
}

void IranStatsIO::Enter() {
  StreamIO::Enter();
  if (auto* screen = FindScreen<IIranStatsScreen>("IranStatsIO")) {
    Load(screen);
    screen->ShowIranStats(_Stats);
  }
}

void IranStatsIO::Exit() {
  StreamIO::Exit();
  if (auto* screen = FindScreen<IIranStatsScreen>("IranStatsIO")) screen->CloseIranStats();
}

void SpecialInterviewIO::Enter() {
  StreamIO::Enter();
  if (auto* screen = FindScreen<ISpecialInterviewScreen>("SpecialInterviewIO")) {
    Load(screen);
    screen->ShowSpecialInterview(SIData);
  }
}

void SpecialInterviewIO::Exit() {
  StreamIO::Exit();
  if (auto* screen = FindScreen<ISpecialInterviewScreen>("SpecialInterviewIO"))
    screen->CloseSpecialInterview();
}

void SpokespersonIO::Enter() {
  StreamIO::Enter();
  if (auto* screen = FindScreen<ISpokespersonScreen>("SpokespersonIO")) {
    Load(screen);
    screen->ShowSpokesperson(SData);
  }
}

void SpokespersonIO::Exit() {
  StreamIO::Exit();
  if (auto* screen = FindScreen<ISpokespersonScreen>("SpokespersonIO")) screen->CloseSpokesperson();
}

void CongressIO::Enter() {
  StreamIO::Enter();
  if (auto* screen = FindScreen<ICongressScreen>("CongressIO")) {
    Load(screen);
    screen->OpenCongress(As<CongressSO>(Data));
  }
}

void CongressIO::Exit() {
  StreamIO::Exit();
  if (auto* screen = FindScreen<ICongressScreen>("CongressIO")) screen->CloseCongress();
}

void CharacterSelectionIO::Enter() {
  StreamIO::Enter();
  if (auto* screen = FindScreen<ICharacterSelectionScreen>("CharacterSelectionIO")) {
    Load(screen);
    screen->ShowMenu(CSData);
  }
}

void CharacterSelectionIO::Exit() {
  StreamIO::Exit();
  if (auto* screen = FindScreen<ICharacterSelectionScreen>("CharacterSelectionIO"))
    screen->CloseMenu();
}

void NewspaperIO::Enter() {
  StreamIO::Enter();
  if (auto* screen = FindScreen<INewspaperScreen>("NewspaperIO")) {
    Load(screen);
    // False tells the screen that the paper was opened by the turn and not from the office menu.
    screen->ShowNewspaper(false, NewspaperData);
  }
}

void NewspaperIO::Exit() {
  StreamIO::Exit();
  if (auto* screen = FindScreen<INewspaperScreen>("NewspaperIO")) screen->CloseNewspaper();
}

void TurnResultIO::Enter() {
  StreamIO::Enter();
  if (auto* screen = FindScreen<ITurnResultScreen>("TurnResultIO")) {
    Load(screen);
    screen->ShowTurnResult(TRData);
  }
}

void TurnResultIO::Exit() {
  StreamIO::Exit();
  if (auto* screen = FindScreen<ITurnResultScreen>("TurnResultIO")) screen->CloseTurnResult();
}

void CalenderIO::Enter() {
  StreamIO::Enter();
  // The calendar screen takes no content, so making its object visible is all there is to do.
  if (auto* screen = FindScreen<ICalenderScreen>("CalenderIO")) Load(screen);
}

void CalenderIO::Exit() {
  StreamIO::Exit();
  if (auto* screen = FindScreen<ICalenderScreen>("CalenderIO")) Unload(screen);
}

const NoblemanSO* NoblemanIO::Item() const {
  return As<NoblemanSO>(Data);
}

// Takes one of three paths: an ordinary offer goes straight to the nobleman screen; a result-only
// item whose offer was not accepted leaves at once; an accepted one shows a newspaper first, and
// OnNewspaperExit continues from there.
void NoblemanIO::Enter() {
  StreamIO::Enter();
  const NoblemanSO* item = Item();
  if (item == nullptr || GameInstance::Instance == nullptr) {
    engine::Log::Warning("NoblemanIO: no nobleman content or no locator");
    return;
  }
  GameInstance& locator = *GameInstance::Instance;
  if (!item->ShowOnlyResult) {
    if (auto* screen = FindScreen<INoblemanScreen>("NoblemanIO")) {
      Load(screen);
      screen->InitData(item);
    }
    return;
  }
  engine::Log::Info("noblemanDataSo.ShowOnlyResult");
  SaveManager* save = locator.GetSaveManager();
  TurnManager* turns = locator.GetTurnManager();
  // A missing save store counts as not accepted. The exit request below calls Exit on the current
  // element from inside this Enter, so later elements may already have been entered when it
  // returns; nothing more may be done here after it.
  if (save == nullptr || !save->LoadNoblemanAccepted()) {
    // Nothing to report: leave at once without showing anything.
    if (turns != nullptr) turns->RequestForExitFromNoblemanIO();
    return;
  }
  if (auto* newspaper = FindScreen<INewspaperScreen>("NoblemanIO")) {
    Load(newspaper);
    PlayerController* player = locator.GetPlayerController();
    // The newspaper is shown with the performance forced to Excellent, and the player's own value
    // is put back right after the call. Medium only fills the variable when there is no player; it
    // is never written anywhere.
    NewspaperPerformance remembered =
        player ? player->PlayerCurrentNewspaperPerformance : NewspaperPerformance::Medium;
    if (player) player->PlayerCurrentNewspaperPerformance = NewspaperPerformance::Excellent;
    newspaper->ShowNewspaper(false, item->ResultOnly_NewsPaper);
    if (player) player->PlayerCurrentNewspaperPerformance = remembered;
  }
  if (turns != nullptr && turns->RequestForExitNewspaper != nullptr) {
    // The turn manager listens to this channel too, but its handler leaves only a NewspaperIO.
    // While the nobleman is current, closing the paper therefore leads to OnNewspaperExit and does
    // not advance the turn.
    Event_NewsPaperExit = turns->RequestForExitNewspaper;
    Event_NewsPaperExit->OnRaise.Add<&NoblemanIO::OnNewspaperExit>(this);
  }
}

// Second stage of the result-only path. It unsubscribes first so that a later newspaper exit does
// not show the outcome again, then activates the nobleman screen directly, without the overlay.
void NoblemanIO::OnNewspaperExit() {
  if (Event_NewsPaperExit != nullptr)
    Event_NewsPaperExit->OnRaise.Remove<&NoblemanIO::OnNewspaperExit>(this);
  if (auto* screen = FindScreen<INoblemanScreen>("NoblemanIO")) {
    screen->InitData(Item());
    if (engine::GameObject* object = ObjectOf(screen)) object->SetActive(true);
  }
}

// OnNewspaperExit leaves Event_NewsPaperExit set, so this removal can also run after the handler
// is already gone.
void NoblemanIO::OnDisable() {
  // The channel outlives this element.
  if (Event_NewsPaperExit != nullptr)
    Event_NewsPaperExit->OnRaise.Remove<&NoblemanIO::OnNewspaperExit>(this);
}

void NoblemanIO::Exit() {
  StreamIO::Exit();
  if (auto* screen = FindScreen<INoblemanScreen>("NoblemanIO")) screen->CloseNoblemanEvent();
  const NoblemanSO* item = Item();
  // Only the result-only path put up the newspaper screen, so only then is it hidden here,
  // directly and without calling CloseNewspaper.
  if (item != nullptr && item->ShowOnlyResult) {
    if (auto* newspaper = FindScreen<INewspaperScreen>("NoblemanIO"))
      if (engine::GameObject* object = ObjectOf(newspaper)) object->SetActive(false);
  }
}

// There is no matching Exit: the inherited one runs the callbacks and leaves the screen's object
// as it is.
void FinalResultIO::Enter() {
  StreamIO::Enter();
  if (auto* screen = FindScreen<IFinalResultScreen>("FinalResultIO")) Load(screen);
}

void InformationAgentIO::Enter() {
  StreamIO::Enter();
  engine::Log::Info("Enter InformationAgentIO");
  if (auto* screen = FindScreen<IInformationAgentScreen>("InformationAgentIO")) {
    Load(screen);
    screen->InitData(As<InformationAgentSO>(Data));
  }
}

void InformationAgentIO::Exit() {
  StreamIO::Exit();
  if (auto* screen = FindScreen<IInformationAgentScreen>("InformationAgentIO"))
    screen->CloseInformationAgentEvent();
}
