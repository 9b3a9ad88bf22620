/*
 * Moves the game from turn to turn and steps through the two interruptions. Start reads the saved
 * turn, and at the end of the frame the game data and turn number go out through EventToRise; a
 * finished turn saves the next number and reloads the scene. While an interruption is active, exit
 * events reach handlers that look at its step number, leave that step's element and enter the
 * next. The vote handlers and the narrative handler share those numbers, so they must change
 * together. The last step resumes the turn stream or, after a lost impeachment, starts the
 * congress loop.
 */
#include "flow/GameManager.h"

#include "core/GameInstance.h"
#include "core/IAnalyticsClient.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/WebBrowser.h"
#include "flow/TurnManager.h"
#include "save/SaveManager.h"

namespace {
// Looked up on each use and may be null; callers then carry on without saving or loading.
SaveManager* Save() {
  return GameInstance::Locate<SaveManager>();
}
}  // namespace

void GameManager::OnEnable() {
  // Dropping old subscriptions first keeps a repeated enable from running a handler twice for one
  // event.
  Listening.Reset();
  auto bind = [this]<auto Handler>(VoidChannelSO * channel) {
    // An unassigned channel is skipped, so its handler is simply not subscribed.
    if (channel != nullptr) Listening += channel->OnRaise.Add<Handler>(this);
  };
  // The handler is a template argument of the lambda's call operator, not a parameter, which is
  // why the operator has to be named explicitly.
  bind.operator()<&GameManager::OnCurrentTurnFinished>(TurnEndEvent);
  bind.operator()<&GameManager::RequestForExitFromNarrativeBoxIO>(NarrativeBoxExitEvent);
  bind.operator()<&GameManager::RequestForExitFromCharacterSelectionIO>(
      CharacterSelectionExitEvent);
  bind.operator()<&GameManager::OnCongressSucceedExit>(CongressSucceedExitEvent);
  bind.operator()<&GameManager::OnCongressFailedExit>(CongressFailedExitEvent);
}

void GameManager::OnDisable() {
  Listening.Reset();
}

void GameManager::Start() {
  CreateCongressLoopStream();
  // Without a save manager Turn keeps the value it already has, 0 by default.
  if (SaveManager* save = Save()) Turn = save->LoadLastTurnIndex();
  StartRoutine(HandOverTurnOnceStarted());
}

engine::Routine GameManager::HandOverTurnOnceStarted() {
  // The turn's first screen is shown through the loading overlay, whose covered delay is set by
  // its own start work; handing the turn over once every component of the scene has started
  // keeps that screen behind the covering animation whatever the order of the scene's objects.
  co_await engine::WaitForEndOfFrame{};
  LoadNextGameData();
  ActiveNobleman();
}

void GameManager::LoadNextGameData() {
  if (EventToRise == nullptr) {
    engine::Log::Error("EventToRise == null, No event to call, so other class can not initialize!");
    return;
  }
  // Listeners get the turn number as it stands now, so the saved turn must have been read before
  // this call.
  EventToRise->RiseEvent(FullGameData, Turn);
}

void GameManager::OnCurrentTurnFinished() {
  ++Turn;
  size_t turns = FullGameData ? FullGameData->GameData.size() : 0;
  // With 5 turns the last index is 4: finishing it makes Turn 5 and the game ends here. Nothing is
  // saved on this path, so the save does not receive an index past the end. Missing game data
  // counts as 0 turns and ends the same way.
  if (Turn < 0 || static_cast<size_t>(Turn) >= turns) {
    engine::Log::Info("Game Ends!");
    return;
  }
  // Saved before the reload, because the new scene's Start takes its turn from the save and not
  // from this object.
  if (SaveManager* save = Save()) save->SaveTurnIndexByValue(Turn);
  RestartScene();
}

void GameManager::RestartScene() {
  GetEngine().RequestLoadScene(GetEngine().ActiveSceneIndex());
}

void GameManager::ActiveNobleman() {
  engine::GameObject* figure = NoblemanCharacter.Get();
  if (figure == nullptr) return;
  SaveManager* save = Save();
  // Without a save manager the figure is hidden, as if the nobleman had not been accepted.
  figure->SetActive(save != nullptr && save->LoadNoblemanAccepted());
}

// Differs from a normal turn end: it has no end-of-game check, also stores stream index 0, and
// loads scene 0 instead of the active scene.
void GameManager::Test_NextLevel() {
  ++Turn;
  if (SaveManager* save = Save()) {
    save->SaveTurnIndexByValue(Turn);
    save->SaveStreamIndexByValue(0);
  }
  GetEngine().RequestLoadScene(0);
}

void GameManager::Test_SupportFajr() {
  // Reported before the address is read, so the visit counts even when no page opens.
  if (auto* analytics = GameInstance::Locate<IAnalyticsClient>())
    analytics->Analytics_Test_SupportFajr();
  std::string address = GetEngine().GetSettings().GetText(kFestivalVotePageSetting, "");
  if (address.empty()) {
    engine::Log::Warning(std::string("GameManager: the festival vote page is not set (") +
                         kFestivalVotePageSetting + " in the settings)");
    return;
  }
  GetEngine().Service<engine::WebBrowser>().OpenAddress(address);
}

// --- elements -------------------------------------------------------------------------------

NarrativeBoxIO* GameManager::CreateNarrativeBoxIOClass(const NarrativeBoxSO* narrativeData) {
  auto* element = CreateStreamElement<NarrativeBoxIO>(GetGameObject(), narrativeData);
  // The exit callback detaches these handlers again, so each attachment covers one run of the
  // element.
  ElementCallbacks.Attach(*element, *this, &GameManager::OnNarrativeBoxIOEnter,
                          &GameManager::OnNarrativeBoxIOExit);
  return element;
}

::CongressIO* GameManager::CreateCongressIOClass(const CongressSO* CData) {
  auto* element = CreateStreamElement<::CongressIO>(GetGameObject(), CData);
  ElementCallbacks.Attach(*element, *this, &GameManager::OnCongressIOEnter,
                          &GameManager::OnCongressIOExit);
  return element;
}

CharacterSelectionIO* GameManager::CreateCharacterSelectionIOClass(
    const CharacterSelectionSO* CSData) {
  auto* element = CreateStreamElement<CharacterSelectionIO>(GetGameObject(), CSData);
  ElementCallbacks.Attach(*element, *this, &GameManager::OnCharacterSelectionIOEnter,
                          &GameManager::OnCharacterSelectionIOExit);
  return element;
}

// Scenes absent from the data leave their reference empty; that shows up only when the step is
// reached and EnterElement logs it.
void GameManager::CreateCongressLoopStream() {
  if (FullGameData == nullptr) return;
  const CongressLoopData& loop = FullGameData->CongressLoop;
  auto narrative = [this](const NarrativeBoxSO* data) {
    return data ? CreateNarrativeBoxIOClass(data) : nullptr;
  };
  CongressLoopStream.IntroduceNarrativesIO = narrative(loop.IntroduceNarrative);
  CongressLoopStream.BeforeAvatarSelectionNarrativeIO =
      narrative(loop.BeforeAvatarSelectionNarrative);
  CongressLoopStream.BeforeCongressNarrativeIO = narrative(loop.BeforeCongressNarrative);
  CongressLoopStream.OnSucceedNarrativeIO = narrative(loop.OnSucceedNarrative);
  CongressLoopStream.OnFailedNarrativeIO = narrative(loop.OnFailedNarrative);
  if (loop.CongressSO) CongressLoopStream.CongressIO = CreateCongressIOClass(loop.CongressSO);
  if (loop.AvatarSelectionSO)
    CongressLoopStream.AvatarSelectionIO = CreateCharacterSelectionIOClass(loop.AvatarSelectionSO);
}

void GameManager::CreateImpeachmentStream() {
  // Cleared first so that nothing from an earlier impeachment remains. The vote is the case that
  // matters: it is assigned only when one is found, and an old one would otherwise be played
  // again.
  ImpeachmentStream = {};
  if (FullGameData == nullptr) return;
  const ImpeachmentData& impeachment = FullGameData->Impeachment;
  auto narrative = [this](const NarrativeBoxSO* data) {
    return data ? CreateNarrativeBoxIOClass(data) : nullptr;
  };
  ImpeachmentStream.IntroduceNarrativeIO = narrative(impeachment.IntroduceNarrative);
  ImpeachmentStream.OnSucceedNarrativeIO = narrative(impeachment.OnSucceedNarrative);
  ImpeachmentStream.OnFailedNarrativeIO = narrative(impeachment.OnFailedNarrative);
  TurnManager* turns = GameInstance::Locate<TurnManager>();
  MissionIO* mission = turns ? turns->CurrentMission.Get() : nullptr;
  // The vote comes from the mission current at this moment, so the stream has to be built while
  // that mission is still set. With no turn manager, mission, mission data or matching congress
  // asset, the vote stays empty.
  const CongressSO* congress = mission && mission->MissionData
                                   ? mission->MissionData->MissionImpeachment.As<CongressSO>()
                                   : nullptr;
  if (congress != nullptr) ImpeachmentStream.CongressIO = CreateCongressIOClass(congress);
}

void GameManager::EnterElement(StreamIO* element, const char* what) {
  // Callers have already moved the step number on, so a missing element is logged while the step
  // still counts as current.
  if (element == nullptr) {
    engine::Log::Error(std::string("GameManager: the game data has no ") + what);
    return;
  }
  element->Enter();
}

void GameManager::ExitElement(StreamIO* element) {
  // A missing element is passed over silently here; the message was already given on entering.
  if (element != nullptr) element->Exit();
}

void GameManager::ContinueTurnStream() {
  if (TurnManager* turns = GameInstance::Locate<TurnManager>())
    turns->ContinueTurnStream();
  else
    engine::Log::Error("GameManager: no turn stream to continue");
}

// --- the congress loop and the impeachment --------------------------------------------------

void GameManager::RunCongressLoop() {
  CongressLoopIsActive = true;
  // Stored before the first scene, so quitting midway leaves the loop marked as not passed. Only
  // OnSucceedCongreesLoop stores true.
  if (SaveManager* save = Save()) save->SavePlayerPassedCongressLoop(false);
  CongressLoopStreamIndex = 0;
  EnterElement(CongressLoopStream.IntroduceNarrativesIO.Get(), "introduction narrative");
}

void GameManager::ImpeachPlayer() {
  PlayerImpeachmentIsActive = true;
  ImpeachmentStreamIndex = 0;
  if (SaveManager* save = Save()) save->SavePlayerShouldBeImpeached(true);
  // Must come before the first Enter, which uses the elements built here.
  CreateImpeachmentStream();
  EnterElement(ImpeachmentStream.IntroduceNarrativeIO.Get(), "impeachment narrative");
}

// Loop steps: 0 introduction, 1 before avatar, 2 avatar selection, 3 before congress, 4 vote, 5
// won, 6 lost. Impeachment steps: 0 introduction, 1 vote, 2 won, 3 lost. Narratives end steps 0,
// 1, 3, 5 and 6 of the loop and 0, 2 and 3 of the impeachment. When neither is active the event is
// ignored, since narratives in an ordinary turn may raise it too.
void GameManager::RequestForExitFromNarrativeBoxIO() {
  bool loopStepEnded = false;
  if (CongressLoopIsActive) {
    CongressLoopStreamData& loop = CongressLoopStream;
    switch (CongressLoopStreamIndex) {
      case 0:
        ExitElement(loop.IntroduceNarrativesIO.Get());
        // The number changes before the next element is entered, so an exit raised during that
        // Enter is handled at the new step.
        CongressLoopStreamIndex = 1;
        EnterElement(loop.BeforeAvatarSelectionNarrativeIO.Get(), "before-avatar narrative");
        break;
      case 1:
        ExitElement(loop.BeforeAvatarSelectionNarrativeIO.Get());
        CongressLoopStreamIndex = 2;
        EnterElement(loop.AvatarSelectionIO.Get(), "avatar selection");
        break;
      case 3:
        ExitElement(loop.BeforeCongressNarrativeIO.Get());
        CongressLoopStreamIndex = 4;
        EnterElement(loop.CongressIO.Get(), "congress");
        break;
      case 5:
        ExitElement(loop.OnSucceedNarrativeIO.Get());
        // Finishing the loop resumes the turn stream, which could start an impeachment within this
        // same call. The flag stops this one exit from also ending that impeachment's introduction
        // below.
        loopStepEnded = true;
        OnSucceedCongreesLoop();
        break;
      case 6:
        // A lost vote: the player chooses again and faces a new vote.
        ExitElement(loop.OnFailedNarrativeIO.Get());
        loopStepEnded = true;
        CongressLoopStreamIndex = 1;
        EnterElement(loop.BeforeAvatarSelectionNarrativeIO.Get(), "before-avatar narrative");
        break;
      default:
        ++CongressLoopStreamIndex;
        break;
    }
  }
  if (loopStepEnded || !PlayerImpeachmentIsActive) return;
  ImpeachmentStreamData& impeachment = ImpeachmentStream;
  switch (ImpeachmentStreamIndex) {
    case 0:
      ExitElement(impeachment.IntroduceNarrativeIO.Get());
      ImpeachmentStreamIndex = 1;
      EnterElement(impeachment.CongressIO.Get(), "impeachment congress");
      break;
    case 2:
      ExitElement(impeachment.OnSucceedNarrativeIO.Get());
      OnImpeachmentWasSuccessful();
      break;
    case 3:
      ExitElement(impeachment.OnFailedNarrativeIO.Get());
      // The loop's switch has already been passed in this call, so the congress loop started here
      // does not take this exit for its own introduction.
      OnImpeachmentWasFailure();
      break;
    default:
      ++ImpeachmentStreamIndex;
      break;
  }
}

void GameManager::RequestForExitFromCharacterSelectionIO() {
  if (!CongressLoopIsActive) return;
  // Step 2 is the selection itself; leaving it goes to 3, the narrative before the vote. An
  // impeachment has no selection, so only the loop is looked at.
  if (CongressLoopStreamIndex == 2) {
    ExitElement(CongressLoopStream.AvatarSelectionIO.Get());
    CongressLoopStreamIndex = 3;
    EnterElement(CongressLoopStream.BeforeCongressNarrativeIO.Get(), "before-congress narrative");
    return;
  }
  ++CongressLoopStreamIndex;
}

// A won vote adds one: the loop goes from 4 to 5 and an impeachment from 1 to 2, the steps whose
// narrative exits finish each story.
void GameManager::OnCongressSucceedExit() {
  if (CongressLoopIsActive) {
    if (CongressLoopStreamIndex == 4) ExitElement(CongressLoopStream.CongressIO.Get());
    // Tested on the number before it is raised, so the vote step 4 qualifies.
    bool enters = CongressLoopStreamIndex <= 6;
    ++CongressLoopStreamIndex;
    if (enters) EnterElement(CongressLoopStream.OnSucceedNarrativeIO.Get(), "succeed narrative");
  }
  if (PlayerImpeachmentIsActive) {
    if (ImpeachmentStreamIndex == 1) ExitElement(ImpeachmentStream.CongressIO.Get());
    bool enters = ImpeachmentStreamIndex <= 3;
    ++ImpeachmentStreamIndex;
    if (enters)
      EnterElement(ImpeachmentStream.OnSucceedNarrativeIO.Get(), "impeachment succeed narrative");
  }
}

void GameManager::OnCongressFailedExit() {
  if (CongressLoopIsActive) {
    if (CongressLoopStreamIndex == 4) ExitElement(CongressLoopStream.CongressIO.Get());
    bool enters = CongressLoopStreamIndex <= 6;
    // Two steps skip the winning narrative: 4 becomes 6, whose exit leads back to step 1 for a new
    // choice and vote.
    CongressLoopStreamIndex += 2;
    if (enters) EnterElement(CongressLoopStream.OnFailedNarrativeIO.Get(), "failed narrative");
  }
  if (PlayerImpeachmentIsActive) {
    if (ImpeachmentStreamIndex == 1) ExitElement(ImpeachmentStream.CongressIO.Get());
    bool enters = ImpeachmentStreamIndex <= 3;
    // From the vote at 1 this gives 3, whose narrative exit calls OnImpeachmentWasFailure.
    ImpeachmentStreamIndex += 2;
    if (enters)
      EnterElement(ImpeachmentStream.OnFailedNarrativeIO.Get(), "impeachment failed narrative");
  }
}

void GameManager::OnSucceedCongreesLoop() {
  // Cleared before the stream continues, so HasControl no longer reports the loop when the turn
  // resumes.
  CongressLoopIsActive = false;
  if (SaveManager* save = Save()) save->SavePlayerPassedCongressLoop(true);
  ContinueTurnStream();
}

void GameManager::OnImpeachmentWasSuccessful() {
  PlayerImpeachmentIsActive = false;
  if (SaveManager* save = Save()) save->SavePlayerShouldBeImpeached(false);
  ContinueTurnStream();
}

void GameManager::OnImpeachmentWasFailure() {
  PlayerImpeachmentIsActive = false;
  // Runs before the impeachment flag is cleared: the loop is stored as not passed first, so the
  // save has no moment between the two with neither story pending. The turn stream resumes only
  // once the loop is won.
  RunCongressLoop();
  if (SaveManager* save = Save()) save->SavePlayerShouldBeImpeached(false);
}
