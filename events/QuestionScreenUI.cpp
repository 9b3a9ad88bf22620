#include "events/QuestionScreenUI.h"

#include "core/GameInstance.h"
#include "core/LoadingManager.h"
#include "engine/Engine.h"
#include "engine/ui/RectTransform.h"

namespace {

void Show(engine::GameObject* object, bool shown) {
  if (object != nullptr) object->SetActive(shown);
}

}  // namespace

std::array<engine::GameObject*, 4> QuestionScreenUI::AnswerButtons() const {
  return {ShortAnswer_01.Get(), ShortAnswer_02.Get(), ShortAnswer_03.Get(), ShortAnswer_04.Get()};
}

void QuestionScreenUI::OpenScene(const std::vector<SpecialInterviewData>* questions) {
  ClearResultItems();
  Show(ResultGroup.Get(), false);
  ShowOnlyGroup(nullptr);
  bExitRequested = false;
  // Shown while already up (a second scene of the kind in a row) it starts over at once, and
  // the close of the scene before, which the turn stream sends right after, leaves the screen
  // up; otherwise the run waits for the screen to come up from behind the loading overlay.
  if (IsActiveAndEnabled()) {
    ShownOverFrame = GetEngine().GetTime().FrameCount;
    bPendingOpen = false;
    BeginCycle(questions, 1.0);
    OnSceneShown();
  } else {
    EndCycle();
    PendingQuestions = questions;
    bPendingOpen = true;
  }
}

void QuestionScreenUI::OnEnable() {
  if (!bPendingOpen) return;
  bPendingOpen = false;
  BeginCycle(PendingQuestions, 1.0);
  OnSceneShown();
}

void QuestionScreenUI::OnDisable() {
  // Routines stop with the screen; the cycle must not wait for a step that never comes.
  EndCycle();
}

bool QuestionScreenUI::CloseScene() {
  if (ShownOverFrame == GetEngine().GetTime().FrameCount) {
    ShownOverFrame = -1;
    return false;
  }
  ClearResultItems();
  bPendingOpen = false;
  bExitRequested = true;
  if (LoadingManager* loading = GameInstance::Locate<LoadingManager>())
    loading->UnloadObjectByDelay(&GetGameObject());
  else
    GetGameObject().SetActive(false);
  return true;
}

void QuestionScreenUI::Button_Close() {
  if (Step != QuestionStep::Result || bExitRequested) return;
  bExitRequested = true;
  RaiseIfSet(ExitIOEvent);
}

void QuestionScreenUI::MarkLongAnswerShown() {
  LongAnswerShownAt = GetEngine().GetTime().ScaledTime;
}

void QuestionScreenUI::Button_GoFromLongAnswerToQuestion() {
  if (GetEngine().GetTime().ScaledTime - LongAnswerShownAt < LongAnswerLock()) return;
  TapLongAnswer();
}

void QuestionScreenUI::PlayAnimation(const char* state) {
  if (ScreenAnimator) ScreenAnimator->Play(state);
}

void QuestionScreenUI::ShowOnlyGroup(engine::GameObject* shown) {
  for (engine::GameObject* group :
       {QuestionGroup.Get(), ShortAnswerGroup.Get(), LongAnswerGroup.Get()})
    Show(group, group != nullptr && group == shown);
}

void QuestionScreenUI::FillAnswerButtons(const SpecialInterviewData& question, bool resetScale) {
  const std::array<engine::GameObject*, 4> buttons = AnswerButtons();
  for (size_t i = 0; i < buttons.size(); ++i) {
    engine::GameObject* button = buttons[i];
    if (button == nullptr) continue;
    button->SetActive(false);
    if (resetScale)
      if (auto* rect = button->GetComponent<engine::RectTransform>()) rect->SetScale({1.0f, 1.0f});
    // Answers after the fourth have no button.
    if (i >= question.Answers.size()) continue;
    button->SetActive(true);
    if (auto* label = button->GetComponentInChildren<engine::UIText>(true))
      label->SetText(question.Answers[i].ShortAnswer);
  }
}

void QuestionScreenUI::OpenResultGroup(const std::string& text) {
  ShowOnlyGroup(nullptr);
  Show(ResultGroup.Get(), true);
  if (ResultText) ResultText->SetText(text);
}

EffectorItem* QuestionScreenUI::MakeResultItem(int32_t index, int32_t count) {
  if (EffectorItemTemplateUI == nullptr) return nullptr;
  engine::GameObject& made =
      GetScene().Instantiate(*EffectorItemTemplateUI, EffectedItemsStartPoint.Get());
  // One step per item from the start point, the first on the right as the page reads; the row
  // is centred on the start point whatever its length.
  if (auto* rect = made.GetComponent<engine::RectTransform>())
    rect->SetAnchoredPosition(
        {EffectedItemsSpace * (0.5f * static_cast<float>(count - 1) - static_cast<float>(index)),
         0.0f});
  auto* item = made.GetComponent<EffectorItem>();
  if (item != nullptr) EffectorUIItemsList.emplace_back(item);
  return item;
}

void QuestionScreenUI::ClearResultItems() {
  for (engine::Ref<EffectorItem>& item : EffectorUIItemsList)
    if (item) GetScene().Destroy(item->GetGameObject());
  EffectorUIItemsList.clear();
}
