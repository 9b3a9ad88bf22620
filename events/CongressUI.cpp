/*
 * Takes a congress from its opening to its exit. OpenCongress clears the score and schedules the
 * first question; each Answer adds its value and starts AfterAnswer, which loads the next question
 * or opens the result page. That page settles the whole vote and applies its effect at once, so
 * the three counting routines only display numbers already fixed in LastVote. When the third of
 * them ends, the verdict and the confirm button appear. Awake has to come before the vote, since
 * it sets FinalVoters.
 */
#include "events/CongressUI.h"

#include <algorithm>
#include <cmath>

#include "audio/BankSounds.h"
#include "core/GameInstance.h"
#include "core/IAnalyticsClient.h"
#include "core/LoadingManager.h"
#include "core/PersianText.h"
#include "engine/Engine.h"
#include "engine/Format.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "save/PlayerController.h"

namespace {

float Clamp01(float value) {
  return std::clamp(value, 0.0f, 1.0f);
}

void SetLabel(const engine::Ref<engine::UIText>& label, const std::string& text) {
  if (label) label->SetText(text);
}

void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

}  // namespace

void CongressUI::Awake() {
  Show(ResultGroup, false);
  if (ResultLabel) ResultLabel->GetGameObject().SetActive(false);
  Show(ConfirmButton, false);
  // The absentees are drawn once per scene load: a second congress here has the same ones.
  Absents = GetEngine().GetRandom().Range(0, 10);
  FinalVoters = AllVotes - Absents;
  SetLabel(AbsentCountLabel, PersianNumber(Absents));
  VoteCountAnimation = 0;
}

void CongressUI::OnEnable() {
  if (IAudioController* audio = SceneAudio()) audio->PlayMusicConsultantLoop(true);
  // A negative time means no opening is waiting. The stored time is absolute: with an opening due
  // at 10.0, a screen enabled at 9.3 waits 0.7 s and one enabled at 10.4 does not wait.
  if (PendingOpenAt >= 0.0) {
    double wait = std::max(0.0, PendingOpenAt - GetEngine().GetTime().ScaledTime);
    // Cleared before the routine starts, so enabling the screen again later does not restart the
    // questions.
    PendingOpenAt = -1.0;
    StartRoutine(OpenAfter(wait));
  }
}

void CongressUI::OnDisable() {
  if (IAudioController* audio = SceneAudio()) audio->StopMusic(true);
  if (ResultLabel) ResultLabel->GetGameObject().SetActive(false);
  Show(ConfirmButton, false);
  Show(ResultGroup, false);
}

// Null keeps the congress from the previous call, so the same one can be opened again. Everything
// that builds up during a session is reset here, not in OnEnable.
void CongressUI::OpenCongress(const CongressSO* data) {
  if (data != nullptr) Data = data;
  QuestionIndex = 0;
  AnswerIndex = -1;
  AnswerTotalValue = 0.0f;
  PlayerFailed = false;
  bExitRaised = false;
  VoteCountAnimation = 0;
  Show(ResultGroup, false);
  if (TitleText) {
    const bool own = Data != nullptr && !Data->SessionTitle.empty();
    TitleText->SetText(own ? Data->SessionTitle : DefaultTitle);
  }
  // The screen is usually still hidden behind the loading overlay: the first question comes a
  // second after the opening, whenever the screen shows.
  if (IsActiveAndEnabled()) {
    // Ends what an earlier session may still have running, such as a vote count, before it can act
    // on the values just reset.
    StopAllRoutines();
    StartRoutine(OpenAfter(1.0));
  } else {
    // OnEnable picks this time up and starts the routine once the screen is active.
    PendingOpenAt = GetEngine().GetTime().ScaledTime + 1.0;
  }
}

engine::Routine CongressUI::OpenAfter(double seconds) {
  if (seconds > 0.0) co_await engine::WaitForSeconds{seconds};
  LoadQuestionTextData();
}

// The order matters: slot 0 shows the first answer and is the button for Answer(1).
std::array<engine::GameObject*, 4> CongressUI::AnswerButtons() const {
  return {Answer_Button_01.Get(), Answer_Button_02.Get(), Answer_Button_03.Get(),
          Answer_Button_04.Get()};
}

void CongressUI::ToggleButtonsActionComponent(bool enabled) {
  for (engine::GameObject* button : AnswerButtons())
    if (button != nullptr)
      if (auto* control = button->GetComponent<engine::UIButton>()) control->Interactable = enabled;
}

void CongressUI::LoadQuestionTextData() {
  if (Data == nullptr || QuestionIndex < 0 ||
      static_cast<size_t>(QuestionIndex) >= Data->CongressQuestions.size()) {
    engine::Log::Error("CongressUI: no question to show");
    return;
  }
  ToggleButtonsActionComponent(true);
  PlayBankFX(&AudioBankSO::SFX_NextDay, false);
  if (ScreenAnimator) ScreenAnimator->Play(QuestionOpenAnimName);
  Show(QuestionGroup, true);
  const CongressData& question = Data->CongressQuestions[static_cast<size_t>(QuestionIndex)];
  SetLabel(QuestionText, question.Question);
  // All four are hidden first, so a question with two answers does not keep the third and fourth
  // of the one before.
  auto buttons = AnswerButtons();
  for (engine::GameObject* button : buttons)
    if (button != nullptr) button->SetActive(false);
  // Answers after the fourth are never shown.
  for (size_t i = 0; i < question.Answers.size() && i < buttons.size(); ++i) {
    if (buttons[i] == nullptr) continue;
    buttons[i]->SetActive(true);
    if (auto* label = buttons[i]->GetComponentInChildren<engine::UIText>(true))
      label->SetText(question.Answers[i].Answer);
  }
}

// k counts from 1 while AnswerIndex counts from 0, so the third button is reported to analytics
// and the log as 2. A number beyond the question's answers is ignored.
void CongressUI::Answer(int k) {
  if (Data == nullptr || QuestionIndex < 0 ||
      static_cast<size_t>(QuestionIndex) >= Data->CongressQuestions.size())
    return;
  const CongressData& question = Data->CongressQuestions[static_cast<size_t>(QuestionIndex)];
  if (k < 1 || static_cast<size_t>(k) > question.Answers.size()) return;
  AnswerIndex = k - 1;
  if (auto* analytics = GameInstance::Locate<IAnalyticsClient>())
    analytics->AnalyticsCongressQuestion(QuestionIndex, AnswerIndex);
  if (question.FirebaseLog != nullptr) question.FirebaseLog->RunEvent(std::to_string(AnswerIndex));
  PlayBankFX(&AudioBankSO::SFX_ThinkingCompleteSFX, false);
  EachAnswerValue = question.Answers[static_cast<size_t>(AnswerIndex)].AnswerValue;
  AnswerTotalValue += EachAnswerValue;
  // Advanced now, not after the delay, so the later LoadQuestionTextData finds the next question.
  // With three questions the third answer makes the index 3, which marks it as the last.
  ++QuestionIndex;
  bool last = static_cast<size_t>(QuestionIndex) >= Data->CongressQuestions.size();
  StartRoutine(AfterAnswer(last));
  if (engine::GameObject* button = AnswerButtons()[static_cast<size_t>(k - 1)])
    if (auto* animator = button->GetComponent<engine::Animator>())
      animator->Play("A_Congress_Answ_Click");
  // Holds until the next question loads; without it a second tap during the feedback delay would
  // count as an answer to the following question.
  ToggleButtonsActionComponent(false);
  PlayAnswerSFX();
  ManageAnswerFeedback();
}

void CongressUI::PlayAnswerSFX() {
  PlayBankFXOnce(&AudioBankSO::Sfx_Congress_AnswerClick);
  // One of the two cheers is picked at random, whatever the answer was worth.
  const engine::ObjectTemplate* cheer =
      GetEngine().GetRandom().Range(0, 2) == 0 ? SFX_Ahsant_01 : SFX_Ahsant_02;
  if (cheer == nullptr) return;
  engine::GameObject& copy = GetScene().Instantiate(*cheer, &GetGameObject());
  if (auto* source = copy.GetComponent<engine::AudioSource>()) source->Play();
  // The delayed call keeps a reference instead of a pointer, so a copy that is already gone after
  // three seconds is simply skipped.
  engine::Ref<engine::GameObject> made = &copy;
  Invoke(
      [this, made] {
        if (engine::GameObject* object = made.Get()) GetScene().Destroy(*object);
      },
      3.0f);
}

// Turns the answer's value into particle counts of up to 40. A value of 1 gives 40 positive only;
// 0 gives 8 positive and 8 negative; −1 gives 40 negative and 13 angry. Angry needs a value below
// −0.5.
void CongressUI::ManageAnswerFeedback() {
  float v = EachAnswerValue;
  if (Positive) Positive->Emit(static_cast<int>(40.0f * Clamp01((v + 0.25f) / 1.25f)));
  if (Negative) Negative->Emit(static_cast<int>(40.0f * Clamp01((v - 0.25f) / -1.25f)));
  if (Angry) Angry->Emit(static_cast<int>(40.0f * Clamp01((v + 0.5f) / -1.5f)));
}

engine::Routine CongressUI::AfterAnswer(bool last) {
  co_await engine::WaitForSeconds{DisplayFeedbackDelay};
  if (ScreenAnimator) ScreenAnimator->Play(QuestionCloseAnimName);
  co_await engine::WaitForSeconds{NextQuestionLoadDelay};
  if (last)
    OpenResultPage();
  else
    LoadQuestionTextData();
}

// Splits the voters so the three counts always add up to finalVoters, with Against taking what
// rounding leaves. For an average of 0.5, 285 voters, R 265 and P 20, 133 are in favour; of the
// other 152, 30 abstain and 122 are against. A negative average counts as 0 and still gives one
// vote in favour.
CongressUI::VoteResult CongressUI::CountVotes(float average, int32_t finalVoters, int32_t R,
                                              float P) {
  VoteResult vote;
  vote.R = R;
  vote.InFavour = static_cast<int32_t>(1.0f + static_cast<float>(R - 1) * Clamp01(average));
  int32_t remaining = finalVoters - vote.InFavour;
  vote.Abstention = static_cast<int32_t>(P * static_cast<float>(remaining) / 100.0f);
  vote.Against = remaining - vote.Abstention;
  // More than half of the voters must be in favour, not just more than are against: the 133 above
  // beat 122 but fail, since 285 needs 143. An exact half fails too.
  vote.Passed = vote.InFavour > finalVoters / 2;
  return vote;
}

// Pause before vote i of n. It grows from about 0.02 s at the first vote to E to the power 1.3 at
// the last, so the count slows towards its end; E 0.2 ends near 0.12 s and E 1.5 near 1.69 s.
double CongressUI::VoteStepSeconds(int32_t i, int32_t n, float E) {
  // A single vote takes the shortest pause, which also avoids dividing by zero.
  double t = n <= 1 ? 0.0 : std::clamp(static_cast<double>(i - 1) / (n - 1), 0.0, 1.0);
  return std::pow(0.05 + (static_cast<double>(E) - 0.05) * t, 1.3);
}

void CongressUI::OpenResultPage() {
  Show(QuestionGroup, false);
  Show(ResultGroup, true);
  size_t questions = Data ? Data->CongressQuestions.size() : 0;
  float average = questions ? AnswerTotalValue / static_cast<float>(questions) : 0.0f;
  // From here the field holds the average instead of the sum: answers of 1, 0.5 and 0 add up to
  // 1.5 and become 0.5. The analytics text below reports this average.
  AnswerTotalValue = std::clamp(average, -1.0f, 1.0f);
  engine::Random& random = GetEngine().GetRandom();
  int32_t R = random.Range(260, 270);
  float P = random.Range(10.0f, 25.0f);
  LastVote = CountVotes(AnswerTotalValue, FinalVoters, R, P);
  for (auto* label : {&InFavourVotesLabel, &AgainstVotesLabel, &AbstentionVotesLabel})
    SetLabel(*label, PersianNumber(0));
  SetLabel(AllVoteLabel, PersianNumber(AllVotes));

  if (LastVote.Passed) {
    if (ResultLabel) {
      ResultLabel->SetText(Result_Succeed);
      ResultLabel->SetColor(Result_Succeed_Color);
    }
    if (Data != nullptr && Data->EffectOnSucceed != nullptr) {
      // The vote is scaled by 280, not by the seats.
      if (auto* popularity =
              dynamic_cast<CongressEffectorUpdateDefaultPopularitySO*>(Data->EffectOnSucceed))
        popularity->SetCongressFinalValue(static_cast<float>(LastVote.InFavour) / 280.0f);
      // Follows the hand-over above, so the popularity effect already has its share: 210 votes in
      // favour give 0.75. A failed vote applies no effect.
      Data->EffectOnSucceed->ApplyEffect();
    }
  } else {
    if (ResultLabel) {
      ResultLabel->SetText(Result_Failed);
      ResultLabel->SetColor(Result_Failed_Color);
    }
    // Read later to choose the closing sound and the exit event; only OpenCongress clears it.
    PlayerFailed = true;
  }
  if (auto* analytics = GameInstance::Locate<IAnalyticsClient>())
    analytics->AnalyticsCongressResult(engine::Format(
        "AnswerTotalValue : {0}, failed : {1}, PositiveVotes : {2}, Abstention : {3}, "
        "NegativeVotes : {4}",
        AnswerTotalValue, PlayerFailed, LastVote.InFavour, LastVote.Abstention, LastVote.Against));

  bool pass = LastVote.Passed;
  // The counts start one second apart and overlap. On a pass the votes against and the abstentions
  // get a larger E, so their last steps drag; on a failure they run quickly.
  StartRoutine(CountRoutine(InFavourVotesLabel, LastVote.InFavour, 1.0, 0.2f,
                            BankClip(&AudioBankSO::Sfx_Congress_PositiveVoteCount)));
  StartRoutine(CountRoutine(AgainstVotesLabel, LastVote.Against, 2.0, pass ? 1.5f : 0.2f,
                            BankClip(pass ? &AudioBankSO::Sfx_Congress_NegativeVoteCount
                                          : &AudioBankSO::Sfx_Congress_NegativeVoteCountOnFail)));
  StartRoutine(CountRoutine(AbstentionVotesLabel, LastVote.Abstention, 3.0, pass ? 2.0f : 0.35f,
                            BankClip(&AudioBankSO::Sfx_Congress_AbstentionVoteCount)));
}

engine::Routine CongressUI::CountRoutine(engine::Ref<engine::UIText> label, int32_t total,
                                         double startDelay, float E,
                                         const engine::AudioClip* sound) {
  co_await engine::WaitForSeconds{startDelay};
  for (int32_t i = 1; i <= total; ++i) {
    co_await engine::WaitForSeconds{VoteStepSeconds(i, total, E)};
    SetLabel(label, PersianNumber(i));
    if (sound != nullptr)
      if (IAudioController* audio = SceneAudio()) audio->PlayFXOnShot(sound);
  }
  // Reached even when the total is 0 and the loop never runs, so an empty count cannot hold back
  // the result.
  ++VoteCountAnimation;
  OnVoteAnimationDone();
}

void CongressUI::OnVoteAnimationDone() {
  // True only once the third count has ended, which relies on OpenCongress having set the counter
  // to 0.
  if (VoteCountAnimation > 2) StartRoutine(ShowResultLater());
}

engine::Routine CongressUI::ShowResultLater() {
  co_await engine::WaitForSeconds{1.5};
  if (ResultLabel) ResultLabel->GetGameObject().SetActive(true);
  Show(ConfirmButton, true);
  PlayBankFXOnce(PlayerFailed ? &AudioBankSO::Sfx_Congress_DisapproveSfx
                              : &AudioBankSO::Sfx_Congress_ApproveSfx);
}

void CongressUI::Button_Exit() {
  // One vote is left once: a second tap while the screen fades out would be heard as a second
  // vote by whoever runs the congress (an impeachment counts its steps on it and never ends).
  if (bExitRaised) return;
  // Stays set until the next OpenCongress, so each session raises either the failed or the normal
  // exit, never both.
  bExitRaised = true;
  RaiseIfSet(PlayerFailed ? CongressFailedIOEvent : CongressExitIOEvent);
}

void CongressUI::CloseCongress() {
  if (LoadingManager* loading = GameInstance::Locate<LoadingManager>())
    loading->UnloadObjectByDelay(&GetGameObject());
  else
    GetGameObject().SetActive(false);
  // Done whichever way the screen goes away.
  if (auto* player = GameInstance::Locate<PlayerController>()) player->ActiveCurrentAvatar();
}
