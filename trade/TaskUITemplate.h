#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Controls.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIGraphics.h"
#include "trade/Tasks.h"

// One row of the mission page: a task of the running mission with its picture, its progress
// and the button that asks the mission to complete it. The row points into the mission's own
// task list, so the mission marks that very record done.
class TaskUITemplate : public engine::Component {
  TOLVARIS_COMPONENT(TaskUITemplate)
 public:
  // The colour of a done row's button.
  static constexpr engine::Color kDoneButtonTint{128, 128, 128, 128};
  // A done task's title fades behind its strike line.
  static constexpr uint8_t kDoneTitleAlpha = 150;

  Tasks* _Task = nullptr;
  engine::Ref<engine::UIText> TaskDescription;
  engine::Ref<engine::UIImage> TaskResourceIcon;
  engine::Ref<engine::UIText> TaskCount;
  engine::Ref<engine::GameObject> TaskCountGroup;
  engine::Ref<engine::UIButton> CheckRequestButton;
  engine::Ref<engine::GameObject> CheckBoxDone;
  engine::Ref<engine::GameObject> DoneLine;
  engine::Ref<engine::GameObject> DoneVFX;
  // Scaled along x from its pivot: the fill of the progress bar.
  engine::Ref<engine::RectTransform> ProgressBar;
  engine::Ref<engine::UIText> ProgressText;
  // Written between the two numbers of the progress text.
  std::string Of_Persian;

  template <class B>
  static void Reflect(B& b) {
    engine::Component::Reflect(b);
    b.Field("TaskDescription", &TaskUITemplate::TaskDescription);
    b.Field("TaskResourceIcon", &TaskUITemplate::TaskResourceIcon);
    b.Field("TaskCount", &TaskUITemplate::TaskCount);
    b.Field("TaskCountGroup", &TaskUITemplate::TaskCountGroup);
    b.Field("CheckRequestButton", &TaskUITemplate::CheckRequestButton);
    b.Field("CheckBoxDone", &TaskUITemplate::CheckBoxDone);
    b.Field("DoneLine", &TaskUITemplate::DoneLine);
    b.Field("DoneVFX", &TaskUITemplate::DoneVFX);
    b.Field("ProgressBar", &TaskUITemplate::ProgressBar);
    b.Field("ProgressText", &TaskUITemplate::ProgressText);
    b.Field("Of_Persian", &TaskUITemplate::Of_Persian);
    b.Operation("Button_RequestForTaskAccomplishment",
                &TaskUITemplate::Button_RequestForTaskAccomplishment);
  }

  // A row shown done crosses out its title, as long as the title is wide.
  void OnEnable() override;

  // Fills the row from a task: title, picture, count (quantity tasks only) and its done state.
  void InitializeData(Tasks* newTask);
  // Shows the task as done once it is.
  void UpdateData(Tasks* UpdatedTask);
  // Moves the bar (and, for a quantity task, the text) to what the running mission holds; a
  // done task is left as it is.
  void UpdateProgressbar();
  // Asks the mission to complete the row's task: the mission decides.
  void Button_RequestForTaskAccomplishment();

  bool ShowsDone() const { return ShownDone; }

 private:
  void ShowDone();
  void FitDoneLine();
  void SetBar(float fraction);
  bool ShownDone = false;
};
