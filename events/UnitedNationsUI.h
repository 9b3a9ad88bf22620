#pragma once

#include <string>
#include <vector>

#include "core/Channels.h"
#include "core/StreamScreens.h"
#include "engine/Animator.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Scene.h"
#include "engine/ui/UIGraphics.h"
#include "events/Effectors.h"
#include "events/UnitedNationsSO.h"

// The United Nations vote: one resolution, three vote buttons, then a result page with one
// friendship card for each country the vote moved. The vote is applied at the tap, once per
// resolution: the buttons stay on screen while the question closes, so a second tap in that time
// (on the same button or another) is ignored, and the close button asks the stream to leave once.
class UnitedNationsUI : public engine::Component, public IUnitedNationsScreen {
  TOLVARIS_COMPONENT(UnitedNationsUI)
 public:
  static constexpr const char* kOpenQuestion = "A_UnitedNations_OpenQuestion";
  static constexpr const char* kCloseQuestion = "A_UnitedNations_CloseQuestion";
  static constexpr const char* kOpenResult = "A_UnitedNations_OpenResult";
  static constexpr double kQuestionDelay = 1.0;
  static constexpr double kResultDelay = 3.0;

  engine::Ref<engine::GameObject> QuestionGroup;
  engine::Ref<engine::UIText> QuestionLabel;
  engine::Ref<engine::GameObject> ResultGroup;
  engine::Ref<engine::UIText> ResultLabel;
  const engine::ObjectTemplate* EffectorItemTemplateUI = nullptr;
  // The cards are made under it, the first at its origin, each next one this far along x.
  engine::Ref<engine::GameObject> EffectedItemsStartPoint;
  float EffectedItemsSpace = 2.0f;
  // Shown in the cards' place when the vote moved no country; optional.
  engine::Ref<engine::GameObject> NoEffectNote;
  std::vector<engine::Ref<engine::GameObject>> EffectorUIItemsList;
  const UnitedNationsSO* Data = nullptr;
  VoidChannelSO* ExitEventChannel = nullptr;
  engine::Ref<engine::Animator> ScreenAnimator;
  // The vote of the resolution on screen; set at the tap.
  bool bVoted = false;
  bool bExitRaised = false;

  template <class B>
  static void Reflect(B& b) {
    engine::Component::Reflect(b);
    b.Field("QuestionGroup", &UnitedNationsUI::QuestionGroup);
    b.Field("QuestionLabel", &UnitedNationsUI::QuestionLabel);
    b.Field("ResultGroup", &UnitedNationsUI::ResultGroup);
    b.Field("ResultLabel", &UnitedNationsUI::ResultLabel);
    b.Field("EffectorItemTemplateUI", &UnitedNationsUI::EffectorItemTemplateUI);
    b.Field("EffectedItemsStartPoint", &UnitedNationsUI::EffectedItemsStartPoint);
    b.Field("EffectedItemsSpace", &UnitedNationsUI::EffectedItemsSpace);
    b.Field("NoEffectNote", &UnitedNationsUI::NoEffectNote);
    b.Field("ExitEventChannel", &UnitedNationsUI::ExitEventChannel);
    b.Field("ScreenAnimator", &UnitedNationsUI::ScreenAnimator);
    b.Operation("Button_InfavourChose", &UnitedNationsUI::Button_InfavourChose);
    b.Operation("Button_AbstentionChose", &UnitedNationsUI::Button_AbstentionChose);
    b.Operation("Button_AgainstChose", &UnitedNationsUI::Button_AgainstChose);
    b.Operation("Button_Close", &UnitedNationsUI::Button_Close);
  }

  void ShowUnitedNationsVoting(const UnitedNationsSO* data) override;
  void CloseUnitedNationsVoting() override;

  void Button_InfavourChose() { Vote(PlayerVoteType::InFavour); }
  void Button_AbstentionChose() { Vote(PlayerVoteType::Abstention); }
  void Button_AgainstChose() { Vote(PlayerVoteType::Against); }
  // The result page's close button: asks the turn stream to leave, once per resolution.
  void Button_Close();

  // Tells the vote effector the vote and reports it to the analytics client.
  void SetPlayerVote(PlayerVoteType playerVote);
  // Closes the question, brings the result page after its wait and makes the cards at once.
  void ShowResultPage();

  void OnEnable() override;
  void OnDisable() override;

 private:
  void Vote(PlayerVoteType vote);
  void ClearItems();
  void PlayAnimation(const char* state);
  engine::Routine ShowQuestionWithDelay();
  engine::Routine ShowResultWithDelay();
  engine::RoutineHandle Waiting;
};
