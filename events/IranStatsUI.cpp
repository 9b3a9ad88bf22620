#include "events/IranStatsUI.h"

#include <cstdio>
#include <utility>

#include "audio/BankSounds.h"
#include "core/GameInstance.h"
#include "core/LoadingManager.h"
#include "engine/Engine.h"
#include "engine/Format.h"
#include "engine/GameObject.h"
#include "save/SaveManager.h"

namespace {

void SetShown(engine::GameObject* object, bool shown) {
  if (object != nullptr) object->SetActive(shown);
}

}  // namespace

std::string IranStatsUI::InflationLabel(float inflation) {
  char text[32];
  std::snprintf(text, sizeof text, "%.7g", static_cast<double>(inflation));
  // The percent sign before the number in the logical order: it stays at the number's left
  // in the right-to-left line, as the rate is written on the news.
  return "\xD9\xAA" + engine::PersianDigits(text);
}

std::string IranStatsUI::RankLabel(int32_t rank) {
  return engine::PersianDigits(std::to_string(rank));
}

void IranStatsUI::UpdateCalculatedData() {
  CalculatedData = CalculateIranStats(CalcValue);
}

void IranStatsUI::UpdateLabels(const IranStatsData& data) {
  if (Txt_Inflation) Txt_Inflation->SetText(InflationLabel(data.Inflation));
  const std::pair<engine::Ref<engine::UIText>*, int32_t> ranks[] = {
      {&Txt_Safety, data.Safety},
      {&Txt_OilExport, data.OilExport},
      {&Txt_NonOilExport, data.NonOilExport},
      {&Txt_Money, data.Money},
      {&Txt_Passport, data.Passport},
      {&Txt_FoodSafety, data.FoodSafety}};
  for (const auto& [label, rank] : ranks)
    if (*label) (*label)->SetText(RankLabel(rank));
}

void IranStatsUI::Awake() {
  if (Txt_Explanation) AuthoredExplanation = Txt_Explanation->Text;
}

void IranStatsUI::ShowIranStats(const IranStatsSO* stats) {
  bExitRequested = false;
  SetShown(ExplanationPanel.Get(), false);
  if (Txt_Explanation) {
    Txt_Explanation->GetGameObject().SetActive(false);
    // Written whole each time: a board hidden while it typed leaves only what it had typed.
    Txt_Explanation->SetText(stats != nullptr && !stats->Explanation.empty() ? stats->Explanation
                                                                             : AuthoredExplanation);
  }
  SetShown(ConfirmButton.Get(), false);
  FirstAnimationIsSkipped = false;
  TextAnimationIsSkipped = false;

  // A record that exists stands for the popularity it holds (0 to 100), which becomes the input
  // of the calculation; without it the board keeps what its texts already say.
  auto showCalculatedFrom = [this](bool exists, const std::string& key) {
    if (!exists) return;
    CalcValue = GetEngine().Preferences().GetFloat(key, 50.0f) / 100.0f;
    UpdateCalculatedData();
    UpdateLabels(CalculatedData);
  };
  SaveManager* save = GameInstance::Locate<SaveManager>();
  switch (stats != nullptr ? stats->StatTypeToShow : StatsType::AutoDetect) {
    case StatsType::Default:
      UpdateLabels(DefaultData);
      break;
    case StatsType::FirstPlay:
      if (save != nullptr)
        showCalculatedFrom(save->DoesPlayerPopularityRecord01SaveFileExist(),
                           save->PlayerPopularity_Record01_SaveName);
      break;
    case StatsType::SecondPlay:
      if (save != nullptr)
        showCalculatedFrom(save->DoesPlayerPopularityRecord02SaveFileExist(),
                           save->PlayerPopularity_Record02_SaveName);
      break;
    case StatsType::AutoDetect:
      break;
  }

  // Shown again while already showing (a second board in a row): its opening and music start
  // over at once, and the close of the board before, which the turn stream sends right after,
  // leaves the screen up.
  if (GetGameObject().ActiveInHierarchy() && IsEnabled()) {
    ShownOverFrame = GetEngine().GetTime().FrameCount;
    BeginOpening();
  }
  PlayBackMusic();
}

void IranStatsUI::PlayBackMusic() {
  // Faded in rather than started at once: the screen before (the morning news) leaves with the
  // music group fading to silence and the player stopping at the fade's end, so music started
  // at the group's present level would never be heard. The fade-in takes the group over.
  if (IAudioController* audio = SceneAudio())
    audio->PlayMusic(BankClip(&AudioBankSO::Music_IRStat_BackMusic), true, 0.5f, false);
}

void IranStatsUI::CloseIranStats() {
  if (ShownOverFrame == GetEngine().GetTime().FrameCount) {
    ShownOverFrame = -1;
    return;
  }
  if (LoadingManager* loading = GameInstance::Locate<LoadingManager>())
    loading->UnloadObjectByDelay(&GetGameObject());
  else
    GetGameObject().SetActive(false);
}

void IranStatsUI::OnEnable() {
  if (ExplanationTypeWriter)
    Listening += ExplanationTypeWriter->OnWrittingDone.Add<&IranStatsUI::OnTypeWritterEnd>(this);
  BeginOpening();
}

void IranStatsUI::OnDisable() {
  Listening.Reset();
  Activation = {};
  bTypingSoundPlaying = false;
  if (IAudioController* audio = SceneAudio(); audio != nullptr && audio->MusicIsPlaying())
    audio->StopMusic(true);
}

void IranStatsUI::BeginOpening() {
  StopActivation();
  if (BoardAnimator) BoardAnimator->Play(kOpenAnimation);
  Activation = StartRoutine(ActivationRoutine());
}

void IranStatsUI::StopActivation() {
  if (Activation.IsSet()) StopRoutine(Activation);
  Activation = {};
}

engine::Routine IranStatsUI::ActivationRoutine() {
  co_await engine::WaitForSeconds{Explanation_Text_ActivationDelay};
  ShowExplanation();
  FirstAnimationIsSkipped = true;
  PlayBankFX(&AudioBankSO::Sfx_TypeWritter, true);
  bTypingSoundPlaying = true;
  co_await engine::WaitForSeconds{ConfirmButton_ActivationDelay};
  ShowConfirm();
}

engine::Routine IranStatsUI::ConfirmAfterDelay() {
  co_await engine::WaitForSeconds{ConfirmButton_ActivationDelay};
  ShowConfirm();
}

void IranStatsUI::ShowExplanation() {
  SetShown(ExplanationPanel.Get(), true);
  // Shown, its typewriter starts typing.
  if (Txt_Explanation) Txt_Explanation->GetGameObject().SetActive(true);
}

void IranStatsUI::ShowConfirm() {
  SetShown(ConfirmButton.Get(), true);
  TextAnimationIsSkipped = true;
  PlayBankFX(&AudioBankSO::SFX_IRStat_ShowConfirmButton, false);
  bTypingSoundPlaying = false;
}

void IranStatsUI::SkipFirstAnimation() {
  if (!FirstAnimationIsSkipped) {
    if (BoardAnimator) BoardAnimator->Play(kOpenAnimation, 0, 1.0f);
    StopActivation();
    Activation = StartRoutine(ConfirmAfterDelay());
    ShowExplanation();
    FirstAnimationIsSkipped = true;
    PlayBankFX(&AudioBankSO::Sfx_TypeWritter, true);
    bTypingSoundPlaying = true;
  } else if (!TextAnimationIsSkipped) {
    if (ExplanationTypeWriter) ExplanationTypeWriter->StopTypeWriter();
    ShowConfirm();
    StopActivation();
  }
}

void IranStatsUI::Button_Confirm() {
  if (bExitRequested) return;
  bExitRequested = true;
  RaiseIfSet(RequestForExitIranStatsIOEvent);
}

void IranStatsUI::OnTypeWritterEnd() {
  if (!bTypingSoundPlaying) return;
  bTypingSoundPlaying = false;
  if (IAudioController* audio = SceneAudio()) audio->StopFX(false);
}

void IranStatsUI::Event_PlaySfx_Intro() {
  if (FirstAnimationIsSkipped) return;
  PlayBankFX(&AudioBankSO::SFX_IRStat_Intro, false);
  bTypingSoundPlaying = false;
}

void IranStatsUI::Event_PlaySfx_ShowItem() {
  if (!FirstAnimationIsSkipped) PlayBankFXOnce(&AudioBankSO::SFX_IRStat_ShowItem);
}

void IranStatsUI::Event_PlaySfx_Whoosh() {
  if (FirstAnimationIsSkipped) return;
  PlayBankFX(&AudioBankSO::SFX_IRStat_Whoosh, false);
  bTypingSoundPlaying = false;
}
