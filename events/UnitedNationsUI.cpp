/*
 * Takes one resolution from a delayed question through the vote to a delayed result page and the
 * request to leave. The Waiting handle serves both delays, so a new wait replaces the one under
 * way. The bVoted and bExitRaised flags are reset by each showing and let the vote and the exit
 * happen once in between.
 */
#include "events/UnitedNationsUI.h"

#include <string>

#include "audio/BankSounds.h"
#include "core/GameInstance.h"
#include "core/IAnalyticsClient.h"
#include "core/LoadingManager.h"
#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "events/EffectorItem.h"

namespace {

void SetShown(engine::GameObject* object, bool shown) {
  if (object != nullptr) object->SetActive(shown);
}

// Null for no data, no effector or one of another kind, so callers need a single test.
UnitedNationsEffectorOnFriendshipSO* VoteEffector(const UnitedNationsSO* data) {
  return data != nullptr ? dynamic_cast<UnitedNationsEffectorOnFriendshipSO*>(data->Effect)
                         : nullptr;
}

}  // namespace

void UnitedNationsUI::ShowUnitedNationsVoting(const UnitedNationsSO* data) {
  Data = data;
  bVoted = false;
  bExitRaised = false;
  ClearItems();
  if (QuestionLabel) QuestionLabel->SetText(data != nullptr ? data->Question : std::string());
  if (ResultLabel) ResultLabel->SetText(data != nullptr ? data->Result : std::string());
  SetShown(ResultGroup.Get(), false);
  // The question comes in after its wait: hidden until then, so the buttons of a resolution
  // shown before cannot take this one's vote.
  SetShown(QuestionGroup.Get(), false);
  // Shown again while already up: its wait starts over, as a fresh showing's would.
  if (GetGameObject().ActiveInHierarchy() && IsEnabled()) {
    // Only a screen already up needs this; otherwise OnEnable starts the wait when the screen
    // comes up.
    StopRoutine(Waiting);
    Waiting = StartRoutine(ShowQuestionWithDelay());
  }
}

void UnitedNationsUI::CloseUnitedNationsVoting() {
  ClearItems();
  // The loading manager takes the screen away when there is one; without it the object is simply
  // switched off.
  if (LoadingManager* loading = GameInstance::Locate<LoadingManager>())
    loading->UnloadObjectByDelay(&GetGameObject());
  else
    GetGameObject().SetActive(false);
}

void UnitedNationsUI::OnEnable() {
  Waiting = StartRoutine(ShowQuestionWithDelay());
}

void UnitedNationsUI::OnDisable() {
  Waiting = {};
}

engine::Routine UnitedNationsUI::ShowQuestionWithDelay() {
  co_await engine::WaitForSeconds{kQuestionDelay};
  // This wait is over, so the handle is dropped and a later StopRoutine has no finished routine to
  // act on.
  Waiting = {};
  PlayBankFXOnce(&AudioBankSO::SFX_IRStat_Whoosh);
  SetShown(QuestionGroup.Get(), true);
  PlayAnimation(kOpenQuestion);
}

void UnitedNationsUI::Vote(PlayerVoteType vote) {
  // The buttons stay in reach while the question closes; only the first tap votes.
  if (bVoted || Data == nullptr || !QuestionGroup || !QuestionGroup->ActiveInHierarchy()) return;
  // Set before anything else runs, so a tap arriving during the steps below is already refused.
  bVoted = true;
  // The vote must reach the effector first: ApplyEffect takes no argument, and the result page
  // asks for the effects based on that vote.
  SetPlayerVote(vote);
  if (Data->Effect != nullptr) Data->Effect->ApplyEffect();
  ShowResultPage();
  if (Data->FirebaseClass != nullptr)
    Data->FirebaseClass->RunEvent(std::string(kPlayerVoteTypeNames[size_t(vote)]));
}

void UnitedNationsUI::SetPlayerVote(PlayerVoteType playerVote) {
  if (auto* effector = VoteEffector(Data)) effector->SetPlayerVote(playerVote);
  // The enum value is the index into the name table, so the two must keep the same order.
  if (auto* analytics = GameInstance::Locate<IAnalyticsClient>())
    analytics->AnalyticsUnitedNation(std::string(kPlayerVoteTypeNames[size_t(playerVote)]));
}

void UnitedNationsUI::ShowResultPage() {
  PlayBankFXOnce(&AudioBankSO::Sfx_ResourceTransfer_SkipButton);
  PlayAnimation(kCloseQuestion);
  StopRoutine(Waiting);
  Waiting = StartRoutine(ShowResultWithDelay());

  const UnitedNationsEffectorOnFriendshipSO* effector = VoteEffector(Data);
  // A pointer to the effector's list, not a copy; a null one and an empty one both bring up the
  // note.
  const std::vector<EffectOnFriendshipData>* list =
      effector != nullptr ? effector->GetEffectsBasedOnVote() : nullptr;
  SetShown(NoEffectNote.Get(), list == nullptr || list->empty());
  if (list == nullptr || EffectorItemTemplateUI == nullptr || !EffectedItemsStartPoint) return;
  for (size_t i = 0; i < list->size(); ++i) {
    engine::GameObject& item =
        GetScene().Instantiate(*EffectorItemTemplateUI, EffectedItemsStartPoint.Get());
    // Cards are spaced by their index: with a spacing of 2, the first three stand at x 0, 2 and 4.
    if (auto* rect = item.GetComponent<engine::RectTransform>())
      rect->SetAnchoredPosition({EffectedItemsSpace * float(i), 0.0f});
    if (auto* card = item.GetComponent<EffectorItem>()) card->InitItem((*list)[i]);
    // Remembered so that ClearItems can destroy the cards at the next showing or at the close.
    EffectorUIItemsList.emplace_back(&item);
  }
}

engine::Routine UnitedNationsUI::ShowResultWithDelay() {
  co_await engine::WaitForSeconds{kResultDelay};
  Waiting = {};
  // The question group stays active until now so that its closing animation can be seen; bVoted is
  // what refuses taps meanwhile.
  SetShown(QuestionGroup.Get(), false);
  SetShown(ResultGroup.Get(), true);
  PlayAnimation(kOpenResult);
}

void UnitedNationsUI::Button_Close() {
  // Before a vote there is no result to leave, so the button does nothing.
  if (!bVoted || bExitRaised) return;
  bExitRaised = true;
  RaiseIfSet(ExitEventChannel);
}

void UnitedNationsUI::ClearItems() {
  // A card may already be gone, so each reference is tested before it is destroyed.
  for (engine::Ref<engine::GameObject>& item : EffectorUIItemsList)
    if (item) GetScene().Destroy(*item);
  EffectorUIItemsList.clear();
}

void UnitedNationsUI::PlayAnimation(const char* state) {
  if (ScreenAnimator) ScreenAnimator->Play(state);
}
