#pragma once

#include "core/StreamScreens.h"
#include "events/InformationAgentSO.h"
#include "events/QuestionWindowsUI.h"

// The information agent's briefing in a dim room: the nobleman's window cycle, story only. The
// answers are summed but change nothing; the result window shows a fixed text.
class InformationAgentUI : public QuestionWindowsUI, public IInformationAgentScreen {
  TOLVARIS_COMPONENT(InformationAgentUI)
 public:
  VoidChannelSO* RequestForExitInformationAgent = nullptr;
  const InformationAgentSO* AgentData = nullptr;

  template <class B>
  static void Reflect(B& b) {
    QuestionWindowsUI::Reflect(b);
    b.Field("RequestForExitInformationAgent", &InformationAgentUI::RequestForExitInformationAgent);
  }

  void InitData(const InformationAgentSO* agentData) override;
  void CloseInformationAgentEvent() override;

 protected:
  VoidChannelSO* ExitChannel() const override { return RequestForExitInformationAgent; }
  void Manage() override;
  void ShowQuestion(const SpecialInterviewData& question) override;
  double LeaveQuestion() override;
  void ShowLongAnswer(const SpecialInterviewData& question, const AnswerData& chosen) override;
  void ShowResultPage() override;
};
