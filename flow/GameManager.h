#pragma once

#include <string>

#include "core/Channels.h"
#include "core/IGameFlow.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "flow/GameDataSO.h"
#include "flow/StreamElements.h"
#include "flow/StreamKinds.h"

// The elements of the congress loop, built once per scene and re-entered whenever it runs.
struct CongressLoopStreamData {
  engine::Ref<NarrativeBoxIO> IntroduceNarrativesIO;
  engine::Ref<NarrativeBoxIO> BeforeAvatarSelectionNarrativeIO;
  engine::Ref<NarrativeBoxIO> BeforeCongressNarrativeIO;
  engine::Ref<NarrativeBoxIO> OnSucceedNarrativeIO;
  engine::Ref<NarrativeBoxIO> OnFailedNarrativeIO;
  engine::Ref<::CongressIO> CongressIO;
  engine::Ref<CharacterSelectionIO> AvatarSelectionIO;
};

// The elements of an impeachment, built anew for each one.
struct ImpeachmentStreamData {
  engine::Ref<NarrativeBoxIO> IntroduceNarrativeIO;
  engine::Ref<NarrativeBoxIO> OnSucceedNarrativeIO;
  engine::Ref<NarrativeBoxIO> OnFailedNarrativeIO;
  engine::Ref<::CongressIO> CongressIO;
};

// The sequence of turns and the two stories that interrupt one: the congress loop (introduction,
// party and look, a vote that must be won) and an impeachment. Every turn is played in a freshly
// loaded scene; only the saved turn number and flags survive a reload, so a relaunch during the
// congress loop or an impeachment starts it again from its first step.
class GameManager : public engine::Component, public IGameFlow {
  TOLVARIS_COMPONENT(GameManager)
 public:
  const GameDataSO* FullGameData = nullptr;
  LoadGameDataChannelSO* EventToRise = nullptr;
  VoidChannelSO* TurnEndEvent = nullptr;
  int32_t Turn = 0;
  CongressLoopStreamData CongressLoopStream;
  bool CongressLoopIsActive = false;
  int32_t CongressLoopStreamIndex = 0;
  VoidChannelSO* NarrativeBoxExitEvent = nullptr;
  VoidChannelSO* CharacterSelectionExitEvent = nullptr;
  VoidChannelSO* CongressSucceedExitEvent = nullptr;
  VoidChannelSO* CongressFailedExitEvent = nullptr;
  ImpeachmentStreamData ImpeachmentStream;
  bool PlayerImpeachmentIsActive = false;
  int32_t ImpeachmentStreamIndex = 0;
  engine::Ref<engine::GameObject> NoblemanCharacter;

  template <class B>
  static void Reflect(B& b) {
    engine::Component::Reflect(b);
    b.Field("FullGameData", &GameManager::FullGameData);
    b.Field("EventToRise", &GameManager::EventToRise);
    b.Field("TurnEndEvent", &GameManager::TurnEndEvent);
    b.Field("NarrativeBoxExitEvent", &GameManager::NarrativeBoxExitEvent);
    b.Field("CharacterSelectionExitEvent", &GameManager::CharacterSelectionExitEvent);
    b.Field("CongressSucceedExitEvent", &GameManager::CongressSucceedExitEvent);
    b.Field("CongressFailedExitEvent", &GameManager::CongressFailedExitEvent);
    b.Field("NoblemanCharacter", &GameManager::NoblemanCharacter);
    b.Operation("Test_NextLevel", &GameManager::Test_NextLevel);
    b.Operation("Test_SupportFajr", &GameManager::Test_SupportFajr);
    b.Operation("RestartScene", &GameManager::RestartScene);
  }

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

  // IGameFlow.
  void RunCongressLoop() override;
  void ImpeachPlayer() override;
  bool HasControl() const override { return CongressLoopIsActive || PlayerImpeachmentIsActive; }
  int32_t GetTurn() const override { return Turn; }
  void SetTurn(int32_t turn) override { Turn = turn; }
  float GetImpeachTriggerValue() const override {
    return FullGameData ? FullGameData->ImpeachTriggerValue : 30.0f;
  }

  void LoadNextGameData();
  void OnCurrentTurnFinished();
  void RestartScene();
  void ActiveNobleman() override;
  void Test_NextLevel();
  // A button's: reports the visit and opens the festival's vote page, whose address is the
  // operator setting kFestivalVotePageSetting (nothing opens while it is not set).
  void Test_SupportFajr();
  static constexpr const char* kFestivalVotePageSetting = "FestivalVotePageAddress";

  void CreateCongressLoopStream();
  void CreateImpeachmentStream();
  NarrativeBoxIO* CreateNarrativeBoxIOClass(const NarrativeBoxSO* narrativeData);
  ::CongressIO* CreateCongressIOClass(const CongressSO* CData);
  CharacterSelectionIO* CreateCharacterSelectionIOClass(const CharacterSelectionSO* CSData);

  void RequestForExitFromNarrativeBoxIO();
  void RequestForExitFromCharacterSelectionIO();
  void OnCongressSucceedExit();
  void OnCongressFailedExit();

  void OnSucceedCongreesLoop();
  void OnFailedCongreesLoop() {}
  void OnImpeachmentWasSuccessful();
  void OnImpeachmentWasFailure();

  void OnNarrativeBoxIOEnter(StreamIO*) {}
  void OnNarrativeBoxIOExit(StreamIO* stream) { ElementCallbacks.Detach(stream); }
  void OnCongressIOEnter(StreamIO*) {}
  void OnCongressIOExit(StreamIO* stream) { ElementCallbacks.Detach(stream); }
  void OnCharacterSelectionIOEnter(StreamIO*) {}
  void OnCharacterSelectionIOExit(StreamIO* stream) { ElementCallbacks.Detach(stream); }

 private:
  // Entering or leaving an element the game data did not provide is logged, not a crash.
  void EnterElement(StreamIO* element, const char* what);
  void ExitElement(StreamIO* element);
  engine::Routine HandOverTurnOnceStarted();
  void ContinueTurnStream();
  engine::Subscriptions Listening;
  StreamCallbacks ElementCallbacks;
};
