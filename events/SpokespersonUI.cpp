/*
 * Plays the steps of the press conference as overrides that the shared question screen calls. Each
 * show method reveals its group, and each leave method returns the wait before the next step. The
 * answer sum gathered by the shared screen picks one popularity row at the end, which is applied
 * and shown on a single item.
 */
#include "events/SpokespersonUI.h"

#include <string>

#include "audio/BankSounds.h"
#include "core/GameInstance.h"
#include "core/IAnalyticsClient.h"
#include "engine/Engine.h"

void SpokespersonUI::ShowSpokesperson(const SpokespersonSO* data) {
  // Stored for the result page, which reads the text, effector and divisor after the questions are
  // over.
  Data = data;
  OpenScene(data != nullptr ? &data->Data : nullptr);
}

void SpokespersonUI::CloseSpokesperson() {
  CloseScene();
}

void SpokespersonUI::ShowQuestion(const SpecialInterviewData& question) {
  PlayBankFXOnce(&AudioBankSO::SFX_IRStat_Whoosh);
  ShowOnlyGroup(QuestionGroup.Get());
  if (QuestionText) QuestionText->SetText(question.Question);
  PlayAnimation("A_Spokesperson_ShowQuestion");
  // A journalist of either voice asks; when the picked voice has no clip, nobody is heard.
  const engine::AudioClip* voice = GetEngine().GetRandom().Range(0, 2) == 0
                                       ? question.QuestionAudio_Woman
                                       : question.QuestionAudio;
  if (voice != nullptr)
    if (IAudioController* audio = SceneAudio()) audio->PlayVocal(voice, false, false);
}

double SpokespersonUI::LeaveQuestion() {
  PlayAnimation("A_Spokesperson_CloseQuestion");
  PlayBankFXOnce(&AudioBankSO::SFX_Map_CountryUnselect);
  return 0.5;
}

void SpokespersonUI::ShowShortAnswers(const SpecialInterviewData& question) {
  PlayBankFXOnce(&AudioBankSO::SFX_OpenConsultant);
  PlayAnimation("A_Spokesperson_ShortAnswer");
  ShowOnlyGroup(ShortAnswerGroup.Get());
  FillAnswerButtons(question, false);
}

// The long answer follows without a wait, so its opening animation is started here and
// ShowLongAnswer plays none. Moving it there would need the wait and the answer lock looked at
// together.
double SpokespersonUI::LeaveShortAnswers(const AnswerData&) {
  PlayBankFXOnce(&AudioBankSO::Sfx_Congress_Answer);
  PlayAnimation("A_Spokesperson_LongAnswer");
  return 0.0;
}

void SpokespersonUI::ShowLongAnswer(const SpecialInterviewData&, const AnswerData& chosen) {
  ShowOnlyGroup(LongAnswerGroup.Get());
  MarkLongAnswerShown();
  if (LongAnswerText) LongAnswerText->SetText(chosen.LongAnswer);
  if (auto* analytics = GameInstance::Locate<IAnalyticsClient>())
    analytics->AnalyticsSpokesperson(QuestionIndex, ShortSelectedAnswerIndex);
}

// The wait is the same before another question and before the result, so the argument is not used.
double SpokespersonUI::LeaveLongAnswer(bool) {
  PlayAnimation("A_Spokesperson_CloseLongAnswer");
  PlayBankFXOnce(&AudioBankSO::Sfx_ResultScreen_PlayWhoosh);
  return 0.5;
}

void SpokespersonUI::ShowResultPage() {
  PlayAnimation("A_Spokesperson_OpenResult");
  OpenResultGroup(Data != nullptr ? Data->ResultText : std::string());
  // Null for a missing asset, a missing effector or one of another kind; all three leave the
  // default row in place.
  auto* effector = Data != nullptr
                       ? dynamic_cast<SpokepersonEffectorOnPopularitySO*>(Data->EffectsData)
                       : nullptr;
  // Without a popularity effector the row is an empty one: no change, shown as 0 %.
  PopularityEffectorByAnswerValue row;
  if (effector != nullptr) {
    // The sum is scaled by its maximum first: 2 out of 4 looks up 0.5. The row is copied before
    // the effect is applied, so the item shows what the lookup returned.
    row = effector->GetEffectDataBasedOnValue(AnswerValues / Data->AnswerValueMax);
    effector->ApplyEffect();
  }
  // Made outside the test above, so the page has its one item even when no popularity changed.
  if (EffectorItem* item = MakeResultItem(0, 1)) item->InitItemPopularity(row);
}
