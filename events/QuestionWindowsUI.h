#pragma once

// The window cycle of the nobleman and the information agent: each step of the question cycle
// has its own window (question, options, long answer, result). Leaving a window plays its
// reverse animation and the next window opens exactly when that animation ends. The screen's
// buttons raise void channels; the handlers map them to the cycle's taps, so a second tap while
// a window is closing is ignored by the cycle.

#include <string>
#include <vector>

#include "core/Channels.h"
#include "engine/Animator.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "engine/Subscription.h"
#include "engine/ui/UIGraphics.h"
#include "events/EffectorItem.h"
#include "events/QuestionCycleUI.h"

class QuestionWindowsUI : public QuestionCycleUI {
 public:
  static constexpr const char* kQuestionReversed = "A_Nobleman_Question_Reversed";
  static constexpr const char* kOptionsReversed = "A_Nobleman_ShowItems_Reversed";
  static constexpr const char* kLongAnswerReversed = "A_Nobleman_LongAnswer_Reversed";
  // The opening of each window, played when it shows; optional.
  static constexpr const char* kQuestionOpen = "A_Nobleman_Question";
  static constexpr const char* kOptionsOpen = "A_Nobleman_ShowItems";
  static constexpr const char* kLongAnswerOpen = "A_Nobleman_LongAnswer";

  VoidChannelSO* Event_Answer01 = nullptr;
  VoidChannelSO* Event_Answer02 = nullptr;
  VoidChannelSO* Event_Answer03 = nullptr;
  VoidChannelSO* Event_Answer04 = nullptr;
  VoidChannelSO* Event_QuestionSkip = nullptr;
  VoidChannelSO* Event_LongAnswerSkip = nullptr;
  engine::Ref<engine::GameObject> QuestionWindow;
  engine::Ref<engine::GameObject> OptionsWindow;
  engine::Ref<engine::GameObject> LongAnswerWindow;
  engine::Ref<engine::GameObject> ResultWindow;
  engine::Ref<engine::UIText> QuestionTextLabel;
  engine::Ref<engine::UIText> LongAnswerTextLabel;
  engine::Ref<engine::GameObject> Item01Button;
  engine::Ref<engine::GameObject> Item02Button;
  engine::Ref<engine::GameObject> Item03Button;
  engine::Ref<engine::GameObject> Item04Button;
  engine::Ref<engine::UIText> Item01TextLabel;
  engine::Ref<engine::UIText> Item02TextLabel;
  engine::Ref<engine::UIText> Item03TextLabel;
  engine::Ref<engine::UIText> Item04TextLabel;
  engine::Ref<engine::UIText> ResultLabel;
  float EffectedItemsSpace = 2.0f;
  engine::Ref<engine::GameObject> EffectedItemsStartPoint;
  const engine::ObjectTemplate* EffectorItemTemplateUI = nullptr;
  std::vector<engine::Ref<EffectorItem>> EffectorUIItemsList;

  // Run-time state under the screen's own names; the cycle keeps the sum and the index.
  int32_t NumOfQuestions = 0;
  int32_t LastAnswerIndex = -1;
  // The waits between windows: the lengths of the reverse animations.
  double WFS_QuestionReverseAnimLength = 0.0;
  double WFS_OptionsReverseAnimLength = 0.0;
  double WFS_LongAnswerReverseAnimLength = 0.0;

  template <class B>
  static void Reflect(B& b) {
    QuestionCycleUI::Reflect(b);
    b.Field("Event_Answer01", &QuestionWindowsUI::Event_Answer01);
    b.Field("Event_Answer02", &QuestionWindowsUI::Event_Answer02);
    b.Field("Event_Answer03", &QuestionWindowsUI::Event_Answer03);
    b.Field("Event_Answer04", &QuestionWindowsUI::Event_Answer04);
    b.Field("Event_QuestionSkip", &QuestionWindowsUI::Event_QuestionSkip);
    b.Field("Event_LongAnswerSkip", &QuestionWindowsUI::Event_LongAnswerSkip);
    b.Field("QuestionWindow", &QuestionWindowsUI::QuestionWindow);
    b.Field("OptionsWindow", &QuestionWindowsUI::OptionsWindow);
    b.Field("LongAnswerWindow", &QuestionWindowsUI::LongAnswerWindow);
    b.Field("ResultWindow", &QuestionWindowsUI::ResultWindow);
    b.Field("QuestionTextLabel", &QuestionWindowsUI::QuestionTextLabel);
    b.Field("LongAnswerTextLabel", &QuestionWindowsUI::LongAnswerTextLabel);
    b.Field("Item01Button", &QuestionWindowsUI::Item01Button);
    b.Field("Item02Button", &QuestionWindowsUI::Item02Button);
    b.Field("Item03Button", &QuestionWindowsUI::Item03Button);
    b.Field("Item04Button", &QuestionWindowsUI::Item04Button);
    b.Field("Item01TextLabel", &QuestionWindowsUI::Item01TextLabel);
    b.Field("Item02TextLabel", &QuestionWindowsUI::Item02TextLabel);
    b.Field("Item03TextLabel", &QuestionWindowsUI::Item03TextLabel);
    b.Field("Item04TextLabel", &QuestionWindowsUI::Item04TextLabel);
    b.Field("ResultLabel", &QuestionWindowsUI::ResultLabel);
    b.Field("EffectedItemsSpace", &QuestionWindowsUI::EffectedItemsSpace);
    b.Field("EffectedItemsStartPoint", &QuestionWindowsUI::EffectedItemsStartPoint);
    b.Field("EffectorItemTemplateUI", &QuestionWindowsUI::EffectorItemTemplateUI);
    b.Operation("Button_Close", &QuestionWindowsUI::Button_Close);
  }

  // The channel handlers.
  void OnClickAnswer01() { OnClickAnswer(0); }
  void OnClickAnswer02() { OnClickAnswer(1); }
  void OnClickAnswer03() { OnClickAnswer(2); }
  void OnClickAnswer04() { OnClickAnswer(3); }
  // The question window was tapped.
  void ShowOptions() { TapQuestion(); }
  // The long answer was tapped.
  void OnLongAnswerSkipped() { TapLongAnswer(); }
  // The result window's close button: asks the turn stream to leave, once per scene shown.
  void Button_Close();

  void CloseAllWindows();
  void DisableAllOptionButtons();
  // Index 1 to 3 give buttons 2 to 4; every other index the first button.
  engine::GameObject* GetOptionObjectByIndex(int idx) const;
  engine::UIText* GetOptionTextLabelByIndex(int idx) const;

  void OnEnable() override;
  void OnDisable() override;

 protected:
  // The exit channel of the result window's close button.
  virtual VoidChannelSO* ExitChannel() const = 0;
  // What the screen opens on when it is enabled: a question or the result page.
  virtual void Manage() = 0;

  // Prepares a new run: counters back to 0 and the waits from the windows' animations.
  void ResetRun(int32_t numberOfQuestions);
  void DestroyResultItems();
  // One popularity item for `row`, under the start point.
  void AddPopularityItem(const PopularityEffectorByAnswerValue& row);
  // Shows a window and plays its opening.
  void ShowWindow(engine::GameObject* window, const char* opening);
  void PlayReversed(engine::GameObject* window, const char* reversed);
  void CloseAndShowResult(const std::string& text);

  // The window cycle's shared steps; the scenes add their sounds and voices around them.
  double LeaveQuestion() override;
  double LeaveShortAnswers(const AnswerData& chosen) override;
  double LeaveLongAnswer(bool toResult) override;
  void ShowQuestion(const SpecialInterviewData& question) override;
  void ShowShortAnswers(const SpecialInterviewData& question) override;
  void ShowLongAnswer(const SpecialInterviewData& question, const AnswerData& chosen) override;
  bool CountsAnswerOnChoice() const override { return true; }

  bool bExitRequested = false;

 private:
  void OnClickAnswer(int32_t index);
  static double LengthOf(const engine::GameObject* window, const char* state);
  engine::Subscriptions Listening;
};
