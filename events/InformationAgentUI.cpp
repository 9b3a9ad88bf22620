/*
 * Runs the briefing on the window cycle of QuestionWindowsUI, adding music, the agent's voice and
 * a log event to its steps. InitData has to come before Manage, which starts nothing until there
 * is data. Closing stops the music and removes the screen.
 */
#include "events/InformationAgentUI.h"

#include <string>

#include "audio/BankSounds.h"
#include "core/GameInstance.h"
#include "core/LoadingManager.h"
#include "engine/GameObject.h"

void InformationAgentUI::InitData(const InformationAgentSO* agentData) {
  // Kept as a bare pointer and read again for the result page, so the asset must outlive the run.
  AgentData = agentData;
  ResetRun(agentData != nullptr ? int32_t(agentData->QuestionList.size()) : 0);
  if (IAudioController* audio = SceneAudio()) {
    const AudioBankSO* bank = audio->GetAudioBank();
    // Without a bank the music plays at full volume, 1.0.
    audio->PlayMusic(BankClip(&AudioBankSO::Music_Suspension_Loop), true,
                     bank ? bank->Music_Mission_Volume : 1.0f, true);
  }
}

void InformationAgentUI::Manage() {
  if (AgentData != nullptr) BeginCycle(&AgentData->QuestionList, 0.0);
}

void InformationAgentUI::ShowQuestion(const SpecialInterviewData& question) {
  QuestionWindowsUI::ShowQuestion(question);
  // The agent speaks over the music, which steps back while he does.
  if (question.QuestionAudio != nullptr)
    if (IAudioController* audio = SceneAudio())
      audio->PlayVocal(question.QuestionAudio, false, true);
}

double InformationAgentUI::LeaveQuestion() {
  // A voice still speaking would run on over the options.
  if (IAudioController* audio = SceneAudio()) audio->StopVocal(true);
  return QuestionWindowsUI::LeaveQuestion();
}

void InformationAgentUI::ShowLongAnswer(const SpecialInterviewData& question,
                                        const AnswerData& chosen) {
  QuestionWindowsUI::ShowLongAnswer(question, chosen);
  // The event carries the index of the chosen short answer as text; questions without a log asset
  // skip it.
  if (question.FirebaseLog != nullptr)
    question.FirebaseLog->RunEvent(std::to_string(ShortSelectedAnswerIndex));
}

void InformationAgentUI::ShowResultPage() {
  CloseAndShowResult(AgentData != nullptr ? AgentData->ResultText : std::string());
}

void InformationAgentUI::CloseInformationAgentEvent() {
  if (IAudioController* audio = SceneAudio(); audio != nullptr && audio->MusicIsPlaying())
    audio->StopMusic(true);
  // Without a loading manager the object is only deactivated, not unloaded.
  if (LoadingManager* loading = GameInstance::Locate<LoadingManager>())
    loading->UnloadObjectByDelay(&GetGameObject());
  else
    GetGameObject().SetActive(false);
}
