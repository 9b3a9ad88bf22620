/*
 * Runs one nobleman visit on top of the window cycle, from its music to the result and the exit.
 * InitData has to come before the screen is enabled, since the base OnEnable calls Manage, which
 * does nothing without data. Manage then either starts the cycle over the asset's questions or
 * goes straight to ShowResultPage, the same page the cycle reaches after the last long answer.
 * CloseNoblemanEvent and OnDisable both stop music that is playing.
 */
#include "events/NoblemanUI.h"

#include "audio/BankSounds.h"
#include "core/GameInstance.h"
#include "core/IGameFlow.h"
#include "core/LoadingManager.h"
#include "engine/GameObject.h"
#include "save/SaveManager.h"

void NoblemanUI::InitData(const NoblemanSO* noblemanData) {
  NoblemanData = noblemanData;
  ResetRun(noblemanData != nullptr ? int32_t(noblemanData->QuestionList.size()) : 0);
  // Shown again after a result-only run, the question windows' objects come back.
  ShowNewspaperModeObjects(!ResultOnly());
  // Has to follow ResetRun, which sets the sum to 0.
  if (ResultOnly()) AnswerValues = NoblemanData->AnswerValue;
  if (IAudioController* audio = SceneAudio()) {
    const AudioBankSO* bank = audio->GetAudioBank();
    audio->PlayMusic(BankClip(&AudioBankSO::Music_Nobleman_Back), true,
                     bank ? bank->Music_NarrativeBox_Volume : 1.0f, true);
  }
}

void NoblemanUI::ShowNewspaperModeObjects(bool shown) {
  for (engine::Ref<engine::GameObject>& object : AllObjectDisableOnNewspaperMode)
    if (object) object->SetActive(shown);
}

void NoblemanUI::Manage() {
  if (NoblemanData == nullptr) return;
  if (ResultOnly()) {
    // Nothing is asked: the sum is the asset's.
    EndCycle();
    // EndCycle has left the step at None, so question and answer taps do nothing while this page
    // is up.
    ShowResultPage();
    return;
  }
  BeginCycle(&NoblemanData->QuestionList, 0.0);
}

void NoblemanUI::ShowQuestion(const SpecialInterviewData& question) {
  QuestionWindowsUI::ShowQuestion(question);
  if (question.QuestionAudio != nullptr)
    if (IAudioController* audio = SceneAudio())
      audio->PlayVocal(question.QuestionAudio, false, false);
}

void NoblemanUI::ShowResultPage() {
  if (NoblemanData == nullptr) return;
  if (ResultOnly()) AnswerValues = NoblemanData->AnswerValue;
  const bool accepted = AnswerValues > 0.0f;
  SaveManager* save = GameInstance::Locate<SaveManager>();
  if (ResultOnly()) {
    CloseAndShowResult(NoblemanData->ResultOnly_Revealed);
  } else {
    // A sum of exactly 0 is a refusal.
    CloseAndShowResult(accepted ? NoblemanData->ResultText_OnAccept
                                : NoblemanData->ResultText_OnRefuse);
    // Only a run that asked its questions stores the outcome; a result-only run skips this.
    if (save != nullptr) save->SaveNobleman(accepted);
  }
  PopularityEffectorByAnswerValue row{};
  if (auto* effector =
          dynamic_cast<SpokepersonEffectorOnPopularitySO*>(NoblemanData->EffectsData)) {
    // The row is looked up by the share of the maximum reached: a sum of 3 with a maximum of 6
    // gives 0.5. Without effects data of this type, the row keeps its defaults and still goes to
    // AddPopularityItem.
    row = effector->GetEffectDataBasedOnValue(AnswerValues / NoblemanData->AnswerValueMax);
    effector->ApplyEffect();
  }
  AddPopularityItem(row);
  if (auto* flow = GameInstance::Locate<IGameFlow>(true)) flow->ActiveNobleman();
  if (NoblemanData->Firebase_Nobleman != nullptr)
    NoblemanData->Firebase_Nobleman->RunEvent(accepted ? "Accepted" : "Refused");
}

void NoblemanUI::CloseNoblemanEvent() {
  if (IAudioController* audio = SceneAudio(); audio != nullptr && audio->MusicIsPlaying())
    audio->StopMusic(true);
  if (LoadingManager* loading = GameInstance::Locate<LoadingManager>())
    loading->UnloadObjectByDelay(&GetGameObject());
  else
    GetGameObject().SetActive(false);
}

void NoblemanUI::OnDisable() {
  QuestionWindowsUI::OnDisable();
  if (IAudioController* audio = SceneAudio(); audio != nullptr && audio->MusicIsPlaying())
    audio->StopMusic(true);
}
