/*
 * Plays the steps of the press interview as overrides that the shared question screen calls. The
 * show methods fill and reveal one group at a time, while the leave methods start a closing
 * animation and return how long to wait before the next step. The shared screen keeps the question
 * index, the chosen answer and the answer sum, and the result page turns that sum into friendship
 * changes.
 */
#include "events/SpecialInterviewUI.h"

#include <string>

#include "audio/BankSounds.h"
#include "core/GameInstance.h"
#include "core/IAnalyticsClient.h"

// The asset is kept as well as its question list, because the result page later needs its text,
// effector and divisor. A null asset opens the scene with a null list.
void SpecialInterviewUI::ShowSpecialInterview(const SpecialInterviewSO* data) {
  Data = data;
  OpenScene(data != nullptr ? &data->Data : nullptr);
}

void SpecialInterviewUI::CloseSpecialInterview() {
  // When the shared screen reports that it closed nothing, the music is left alone.
  if (!CloseScene()) return;
  if (IAudioController* audio = SceneAudio()) audio->StopMusic(true);
}

void SpecialInterviewUI::OnSceneShown() {
  if (IAudioController* audio = SceneAudio())
    audio->PlayMusic(BankClip(&AudioBankSO::Music_SpecialInterview), true, kMusicVolume, true);
}

void SpecialInterviewUI::ShowQuestion(const SpecialInterviewData& question) {
  PlayAnimation("A_SpecialNewsInterview_OpenQuestion");
  ShowOnlyGroup(QuestionGroup.Get());
  if (QuestionText) QuestionText->SetText(question.Question);
  PlayBankFXOnce(&AudioBankSO::SFX_IRStat_Whoosh);
  // A question without a clip is still shown, just unheard.
  if (question.QuestionAudio != nullptr)
    if (IAudioController* audio = SceneAudio())
      audio->PlayVocal(question.QuestionAudio, false, false);
}

double SpecialInterviewUI::LeaveQuestion() {
  PlayBankFXOnce(&AudioBankSO::SFX_Map_CountryUnselect);
  PlayAnimation("A_SpecialNewsInterview_CloseQuestion");
  return 1.0;
}

void SpecialInterviewUI::ShowShortAnswers(const SpecialInterviewData& question) {
  PlayBankFXOnce(&AudioBankSO::SFX_OpenConsultant);
  PlayAnimation("A_SpecialNewsInterview_ShowShortAnswer");
  ShowOnlyGroup(ShortAnswerGroup.Get());
  FillAnswerButtons(question, true);
}

double SpecialInterviewUI::LeaveShortAnswers(const AnswerData&) {
  PlayBankFXOnce(&AudioBankSO::Sfx_Congress_Answer);
  PlayBankFXOnce(&AudioBankSO::Sfx_Congress_PositiveVoteCount);
  PlayAnimation("A_SpecialNewsInterview_CloseShortAnswer");
  return 1.0;
}

void SpecialInterviewUI::ShowLongAnswer(const SpecialInterviewData& question,
                                        const AnswerData& chosen) {
  PlayAnimation("A_SpecialNewsInterview_ShowLongAnswer");
  PlayBankFXOnce(&AudioBankSO::SFX_IRStat_Whoosh);
  ShowOnlyGroup(LongAnswerGroup.Get());
  // Marked before the texts and reports, so a missing label or analytics client cannot keep the
  // step from being recorded.
  MarkLongAnswerShown();
  if (LongAnswerText) LongAnswerText->SetText(chosen.LongAnswer);
  if (auto* analytics = GameInstance::Locate<IAnalyticsClient>())
    analytics->AnalyticsSpecialInterview(QuestionIndex, ShortSelectedAnswerIndex);
  // The logger belongs to the question itself, so it is sent only the index of the answer, as
  // text; the analytics client above gets both indices.
  if (question.FirebaseLog != nullptr)
    question.FirebaseLog->RunEvent(std::to_string(ShortSelectedAnswerIndex));
}

double SpecialInterviewUI::LeaveLongAnswer(bool toResult) {
  PlayBankFXOnce(&AudioBankSO::Sfx_ResultScreen_PlayWhoosh);
  PlayAnimation("A_SpecialNewsInterview_CloseLongAnswer");
  // The next question comes after the close and a beat of the studio; the result sooner.
  return toResult ? 0.5 : 2.0;
}

void SpecialInterviewUI::ShowResultPage() {
  PlayAnimation("A_SpecialNewsInterview_ShowResult");
  OpenResultGroup(Data != nullptr ? Data->ResultText : std::string());
  // The cast also gives null when the asset has no effector, so one test below covers a missing
  // asset, a missing effector and one of another kind.
  auto* effector = Data != nullptr
                       ? dynamic_cast<SpecialInterviewEffectorOnFriendshipSO*>(Data->EffectsData)
                       : nullptr;
  // Another kind of effector (or none) changes nothing and shows no items.
  if (effector == nullptr) return;
  // The row is picked by a share, not by the raw sum: answers worth 3 in total against a maximum
  // of 6 look up 0.5. Data cannot be null here, since an effector was found through it.
  const std::vector<EffectOnFriendshipData> list =
      effector->GetEffectDataBasedOnValue(AnswerValues / Data->AnswerValueMax);
  // ApplyEffect is given no value, so keep it after the lookup, which hands the effector the
  // share. It also runs before the items are made, so a missing item costs only its card and not
  // the change.
  effector->ApplyEffect();
  const auto count = static_cast<int32_t>(list.size());
  for (int32_t i = 0; i < count; ++i)
    if (EffectorItem* item = MakeResultItem(i, count)) item->InitItem(list[size_t(i)]);
}
