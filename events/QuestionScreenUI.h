#pragma once

// The parts the press scenes (special interview, spokesperson) share on top of the question
// cycle: the screen's groups, its four answer buttons, the result page with its items and the
// close button that asks the turn stream to move on. What differs between the scenes (waits,
// sounds, animations, music, what the result shows) stays in each scene's own component.

#include <array>
#include <string>
#include <vector>

#include "core/Channels.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "engine/ui/UIGraphics.h"
#include "events/EffectorItem.h"
#include "events/QuestionCycleUI.h"

class QuestionScreenUI : public QuestionCycleUI {
 public:
  // The horizontal step between result items, in canvas units.
  float EffectedItemsSpace = 2.0f;
  const engine::ObjectTemplate* EffectorItemTemplateUI = nullptr;
  engine::Ref<engine::GameObject> EffectedItemsStartPoint;
  engine::Ref<engine::GameObject> QuestionGroup;
  engine::Ref<engine::UIText> QuestionText;
  engine::Ref<engine::GameObject> ShortAnswerGroup;
  engine::Ref<engine::GameObject> ShortAnswer_01;
  engine::Ref<engine::GameObject> ShortAnswer_02;
  engine::Ref<engine::GameObject> ShortAnswer_03;
  engine::Ref<engine::GameObject> ShortAnswer_04;
  engine::Ref<engine::GameObject> LongAnswerGroup;
  engine::Ref<engine::UIText> LongAnswerText;
  engine::Ref<engine::GameObject> ResultGroup;
  engine::Ref<engine::UIText> ResultText;
  engine::Ref<engine::Animator> ScreenAnimator;
  // The turn stream's exit channel of this scene, raised by the result's close button; each
  // scene binds it under its own field name.
  VoidChannelSO* ExitIOEvent = nullptr;
  // The result items made for the page on screen.
  std::vector<engine::Ref<EffectorItem>> EffectorUIItemsList;

  template <class B>
  static void Reflect(B& b) {
    QuestionCycleUI::Reflect(b);
    b.Field("EffectedItemsSpace", &QuestionScreenUI::EffectedItemsSpace);
    b.Field("EffectorItemTemplateUI", &QuestionScreenUI::EffectorItemTemplateUI);
    b.Field("EffectedItemsStartPoint", &QuestionScreenUI::EffectedItemsStartPoint);
    b.Field("QuestionGroup", &QuestionScreenUI::QuestionGroup);
    b.Field("QuestionText", &QuestionScreenUI::QuestionText);
    b.Field("ShortAnswerGroup", &QuestionScreenUI::ShortAnswerGroup);
    b.Field("ShortAnswer_01", &QuestionScreenUI::ShortAnswer_01);
    b.Field("ShortAnswer_02", &QuestionScreenUI::ShortAnswer_02);
    b.Field("ShortAnswer_03", &QuestionScreenUI::ShortAnswer_03);
    b.Field("ShortAnswer_04", &QuestionScreenUI::ShortAnswer_04);
    b.Field("LongAnswerGroup", &QuestionScreenUI::LongAnswerGroup);
    b.Field("LongAnswerText", &QuestionScreenUI::LongAnswerText);
    b.Field("ResultGroup", &QuestionScreenUI::ResultGroup);
    b.Field("ResultText", &QuestionScreenUI::ResultText);
    b.Field("ScreenAnimator", &QuestionScreenUI::ScreenAnimator);
    b.Operation("Button_GoFromQuestionToShortAnswer",
                &QuestionScreenUI::Button_GoFromQuestionToShortAnswer);
    b.Operation("Button_ShortAnswer_01", &QuestionScreenUI::Button_ShortAnswer_01);
    b.Operation("Button_ShortAnswer_02", &QuestionScreenUI::Button_ShortAnswer_02);
    b.Operation("Button_ShortAnswer_03", &QuestionScreenUI::Button_ShortAnswer_03);
    b.Operation("Button_ShortAnswer_04", &QuestionScreenUI::Button_ShortAnswer_04);
    b.Operation("Button_GoFromLongAnswerToQuestion",
                &QuestionScreenUI::Button_GoFromLongAnswerToQuestion);
    b.Operation("Button_Close", &QuestionScreenUI::Button_Close);
  }

  // The buttons' handlers, under the names the screens bind.
  void Button_GoFromQuestionToShortAnswer() { TapQuestion(); }
  void Button_ShortAnswer_01() { ChooseAnswer(0); }
  void Button_ShortAnswer_02() { ChooseAnswer(1); }
  void Button_ShortAnswer_03() { ChooseAnswer(2); }
  void Button_ShortAnswer_04() { ChooseAnswer(3); }
  void Button_GoFromLongAnswerToQuestion();
  // The result page's close button: raises the exit once for each result shown.
  void Button_Close();

  std::array<engine::GameObject*, 4> AnswerButtons() const;

  void OnEnable() override;
  void OnDisable() override;

 protected:
  // Entry: a new run over `questions`, its result page hidden and emptied. The first question
  // shows a second after the screen is up (it is usually still behind the loading overlay).
  void OpenScene(const std::vector<SpecialInterviewData>* questions);
  // Exit: the items go, the screen is hidden behind the loading overlay. False when the close
  // belongs to the scene a new one was just shown over, which keeps the screen.
  bool CloseScene();
  // Called when the screen comes up with a run waiting (the interview starts its music).
  virtual void OnSceneShown() {}
  // Seconds after the long answer shows during which a tap on it is ignored: a scene whose
  // long answer comes at once with the choice keeps the second tap of a double tap on an
  // answer from leaving the long answer unread.
  virtual double LongAnswerLock() const { return 0.0; }
  // The scene's ShowLongAnswer calls it.
  void MarkLongAnswerShown();

  void PlayAnimation(const char* state);
  // Shows one of the three question groups and hides the other two (none: all hidden).
  void ShowOnlyGroup(engine::GameObject* shown);
  // The question's first four answers on the buttons; the others hidden. `resetScale` puts
  // back a button a click animation left smaller.
  void FillAnswerButtons(const SpecialInterviewData& question, bool resetScale);
  // The result page over the hidden question groups, with the asset's text.
  void OpenResultGroup(const std::string& text);
  // A result item under the start point, `index` steps from it; none without a template.
  EffectorItem* MakeResultItem(int32_t index, int32_t count);
  void ClearResultItems();

 private:
  const std::vector<SpecialInterviewData>* PendingQuestions = nullptr;
  bool bPendingOpen = false;
  bool bExitRequested = true;
  double LongAnswerShownAt = 0.0;
  // The frame in which a scene was shown over the one showing; -1: none.
  int64_t ShownOverFrame = -1;
};
