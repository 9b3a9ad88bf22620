/*
 * Gives the question cycle its windows, sounds and button channels. ResetRun prepares the counters
 * and waits, then OnEnable subscribes to the channels, clears what an earlier showing left and
 * lets the scene's Manage choose the first page. From there a channel raise becomes a cycle tap,
 * the Leave hook plays the closing animation and returns its length, and the Show hook swaps the
 * windows once that time has passed. OnDisable undoes the subscriptions and ends the cycle.
 */
#include "events/QuestionWindowsUI.h"

#include "audio/BankSounds.h"
#include "engine/GameObject.h"

namespace {

void SetShown(engine::GameObject* object, bool shown) {
  if (object != nullptr) object->SetActive(shown);
}

}  // namespace

// A missing window or animator gives 0, which makes the cycle go on to the next step without a
// pause.
double QuestionWindowsUI::LengthOf(const engine::GameObject* window, const char* state) {
  const engine::Animator* animator = window ? window->GetComponent<engine::Animator>() : nullptr;
  return animator ? double(animator->StateLength(state)) : 0.0;
}

void QuestionWindowsUI::ResetRun(int32_t numberOfQuestions) {
  NumOfQuestions = numberOfQuestions;
  LastAnswerIndex = -1;
  QuestionIndex = 0;
  AnswerValues = 0.0f;
  bExitRequested = false;
  // Measured here once per run; the Leave hooks only return these stored values.
  WFS_QuestionReverseAnimLength = LengthOf(QuestionWindow.Get(), kQuestionReversed);
  WFS_OptionsReverseAnimLength = LengthOf(OptionsWindow.Get(), kOptionsReversed);
  WFS_LongAnswerReverseAnimLength = LengthOf(LongAnswerWindow.Get(), kLongAnswerReversed);
}

void QuestionWindowsUI::OnEnable() {
  const std::pair<VoidChannelSO*, void (QuestionWindowsUI::*)()> handlers[] = {
      {Event_Answer01, &QuestionWindowsUI::OnClickAnswer01},
      {Event_Answer02, &QuestionWindowsUI::OnClickAnswer02},
      {Event_Answer03, &QuestionWindowsUI::OnClickAnswer03},
      {Event_Answer04, &QuestionWindowsUI::OnClickAnswer04},
      {Event_QuestionSkip, &QuestionWindowsUI::ShowOptions},
      {Event_LongAnswerSkip, &QuestionWindowsUI::OnLongAnswerSkipped}};
  // The handler pointer is copied into the lambda because the table is gone once OnEnable returns,
  // while the subscription lasts until OnDisable.
  for (const auto& [channel, handler] : handlers)
    if (channel != nullptr)
      Listening += channel->OnRaise.Add([this, handler = handler] { (this->*handler)(); });
  // The clearing comes before Manage, which may open the result page at once; done afterwards, it
  // would remove the new item and hide that page.
  DestroyResultItems();
  CloseAllWindows();
  Manage();
}

void QuestionWindowsUI::OnDisable() {
  // OnEnable adds the handlers again each time, so without this reset one raise would call them
  // twice after a second enable.
  Listening.Reset();
  EndCycle();
}

void QuestionWindowsUI::OnClickAnswer(int32_t index) {
  // A tap the cycle refuses, such as one during a closing animation, leaves LastAnswerIndex at the
  // last accepted choice.
  if (ChooseAnswer(index)) LastAnswerIndex = index;
}

void QuestionWindowsUI::Button_Close() {
  if (bExitRequested) return;
  // Set before the raise, so a listener that leads back here finds the request already made.
  // ResetRun clears it for the next run.
  bExitRequested = true;
  RaiseIfSet(ExitChannel());
}

void QuestionWindowsUI::CloseAllWindows() {
  for (auto* window : {&QuestionWindow, &OptionsWindow, &LongAnswerWindow, &ResultWindow})
    SetShown(window->Get(), false);
}

void QuestionWindowsUI::DisableAllOptionButtons() {
  for (auto* button : {&Item01Button, &Item02Button, &Item03Button, &Item04Button})
    SetShown(button->Get(), false);
}

engine::GameObject* QuestionWindowsUI::GetOptionObjectByIndex(int idx) const {
  switch (idx) {
    case 1:
      return Item02Button.Get();
    case 2:
      return Item03Button.Get();
    case 3:
      return Item04Button.Get();
    default:
      return Item01Button.Get();
  }
}

engine::UIText* QuestionWindowsUI::GetOptionTextLabelByIndex(int idx) const {
  switch (idx) {
    case 1:
      return Item02TextLabel.Get();
    case 2:
      return Item03TextLabel.Get();
    case 3:
      return Item04TextLabel.Get();
    default:
      return Item01TextLabel.Get();
  }
}

void QuestionWindowsUI::ShowWindow(engine::GameObject* window, const char* opening) {
  if (window == nullptr) return;
  window->SetActive(true);
  // Openings are optional: when the animator reports no length for the state, the window is just
  // switched on.
  if (auto* animator = window->GetComponent<engine::Animator>();
      animator && animator->StateLength(opening) > 0.0f)
    animator->Play(opening);
}

void QuestionWindowsUI::PlayReversed(engine::GameObject* window, const char* reversed) {
  if (auto* animator = window ? window->GetComponent<engine::Animator>() : nullptr)
    animator->Play(reversed);
}

void QuestionWindowsUI::ShowQuestion(const SpecialInterviewData& question) {
  // The window being left stayed active for its reverse animation and is hidden only now.
  CloseAllWindows();
  ShowWindow(QuestionWindow.Get(), kQuestionOpen);
  if (QuestionTextLabel) QuestionTextLabel->SetText(question.Question);
  PlayBankFXOnce(&AudioBankSO::Sfx_ResultScreen_PlayWhoosh);
}

double QuestionWindowsUI::LeaveQuestion() {
  PlayBankFXOnce(&AudioBankSO::Sfx_Congress_AbstentionVoteCount);
  PlayReversed(QuestionWindow.Get(), kQuestionReversed);
  return WFS_QuestionReverseAnimLength;
}

void QuestionWindowsUI::ShowShortAnswers(const SpecialInterviewData& question) {
  PlayBankFXOnce(&AudioBankSO::SFX_OpenConsultant);
  CloseAllWindows();
  // All four are hidden first, so a question with 2 answers coming after one with 4 does not keep
  // buttons 3 and 4 on screen.
  DisableAllOptionButtons();
  ShowWindow(OptionsWindow.Get(), kOptionsOpen);
  // Only four buttons exist: the cycle never takes a fifth answer either.
  for (int i = 0; i < int(question.Answers.size()) && i < 4; ++i) {
    if (engine::UIText* label = GetOptionTextLabelByIndex(i))
      label->SetText(question.Answers[size_t(i)].ShortAnswer);
    SetShown(GetOptionObjectByIndex(i), true);
  }
}

// The chosen answer is not needed here: CountsAnswerOnChoice is true, so the cycle has added its
// value before this call.
double QuestionWindowsUI::LeaveShortAnswers(const AnswerData&) {
  PlayBankFXOnce(&AudioBankSO::Sfx_Congress_PositiveVoteCount);
  PlayReversed(OptionsWindow.Get(), kOptionsReversed);
  return WFS_OptionsReverseAnimLength;
}

void QuestionWindowsUI::ShowLongAnswer(const SpecialInterviewData&, const AnswerData& chosen) {
  CloseAllWindows();
  DisableAllOptionButtons();
  ShowWindow(LongAnswerWindow.Get(), kLongAnswerOpen);
  if (LongAnswerTextLabel) LongAnswerTextLabel->SetText(chosen.LongAnswer);
  PlayBankFXOnce(&AudioBankSO::Sfx_ResultScreen_PlayWhoosh);
}

// The wait is the same before the next question and before the result page, so the flag is
// ignored.
double QuestionWindowsUI::LeaveLongAnswer(bool) {
  PlayBankFXOnce(&AudioBankSO::Sfx_Congress_AbstentionVoteCount);
  PlayReversed(LongAnswerWindow.Get(), kLongAnswerReversed);
  return WFS_LongAnswerReverseAnimLength;
}

// Unlike the three question windows, the result window is switched on without an opening
// animation.
void QuestionWindowsUI::CloseAndShowResult(const std::string& text) {
  CloseAllWindows();
  SetShown(ResultWindow.Get(), true);
  if (ResultLabel) ResultLabel->SetText(text);
}

void QuestionWindowsUI::DestroyResultItems() {
  for (engine::Ref<EffectorItem>& item : EffectorUIItemsList)
    if (item) GetScene().Destroy(item->GetGameObject());
  EffectorUIItemsList.clear();
}

void QuestionWindowsUI::AddPopularityItem(const PopularityEffectorByAnswerValue& row) {
  engine::GameObject* parent = EffectedItemsStartPoint.Get();
  // Without a start point or a template the result page simply shows no item.
  if (parent == nullptr || EffectorItemTemplateUI == nullptr) return;
  engine::GameObject& made = GetScene().Instantiate(*EffectorItemTemplateUI, parent);
  auto* item = made.GetComponent<EffectorItem>();
  if (item == nullptr) return;
  item->InitItemPopularity(row);
  // Remembered so that DestroyResultItems can remove it when the screen is next enabled.
  EffectorUIItemsList.emplace_back(item);
}
