/*
 * Draws one mission task as a row with a title, a target, a progress bar and a done look.
 * InitializeData binds the row to a task record, UpdateData switches to the done look when it
 * first finds the record done, and UpdateProgressbar takes its figures from the running mission.
 * The row only reads the record: the button raises an event with it, and the done look waits for a
 * later UpdateData.
 */
#include "trade/TaskUITemplate.h"

#include <algorithm>
#include <exception>

#include "core/GameInstance.h"
#include "engine/Format.h"
#include "engine/Log.h"
#include "engine/Reflection.h"
#include "engine/TextRenderer.h"
#include "engine/ui/UIParticleBurst.h"
#include "trade/MissionIO.h"
#include "trade/RunningMission.h"

namespace {

void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (engine::GameObject* target = object.Get()) target->SetActive(shown);
}

}  // namespace

void TaskUITemplate::InitializeData(Tasks* newTask) {
  _Task = newTask;
  // A null task unbinds the row but leaves its old contents on screen.
  if (_Task == nullptr) return;
  if (TaskDescription) TaskDescription->SetText(_Task->TaskTitle);
  if (TaskResourceIcon)
    if (const ResourcesVisualProperties* visual =
            GameInstance::ResourceVisuals(_Task->TaskResource))
      TaskResourceIcon->SetSprite(visual->Icon);
  if (TaskCount) TaskCount->SetText(engine::PersianDecimal(_Task->ResourceCount));
  Show(TaskCountGroup, _Task->_TaskType == TaskType::TT_ResourceCount);
  // A value task has no count to show against its target.
  if (ProgressText && _Task->_TaskType == TaskType::TT_AV) ProgressText->SetText("");
  UpdateData(_Task);
}

void TaskUITemplate::UpdateData(Tasks* UpdatedTask) {
  _Task = UpdatedTask;
  // ShownDone limits the restyling and the burst to one run, however often the row is updated.
  if (_Task != nullptr && _Task->IsDone && !ShownDone) ShowDone();
}

void TaskUITemplate::OnEnable() {
  if (ShownDone) FitDoneLine();
}

void TaskUITemplate::ShowDone() {
  // Set even while the row is hidden, so that the next OnEnable fits the line.
  ShownDone = true;
  Show(CheckBoxDone, true);
  // A hidden row has no width to measure yet: its line is fitted when it shows.
  if (GetGameObject().ActiveInHierarchy()) FitDoneLine();
  Show(DoneLine, true);
  if (engine::UIText* title = TaskDescription.Get()) title->SetAlpha(kDoneTitleAlpha);
  // The task's target was reached: its bar is no longer moved, so it stays full.
  SetBar(1.0f);
  Show(DoneVFX, true);
  // The burst is emitted only if the effect is visible at this moment; OnEnable does not make up
  // for it later.
  if (engine::GameObject* effect = DoneVFX.Get())
    if (effect->ActiveInHierarchy())
      if (auto* burst = effect->GetComponent<engine::UIParticleBurst>()) burst->EmitDefault();
  if (engine::UIButton* button = CheckRequestButton.Get()) {
    button->Interactable = false;
    if (auto* image = button->GetGameObject().GetComponent<engine::UIImage>())
      image->SetColor(kDoneButtonTint);
  }
}

void TaskUITemplate::FitDoneLine() {
  engine::GameObject* line = DoneLine.Get();
  engine::UIText* title = TaskDescription.Get();
  auto* rect = line ? line->GetComponent<engine::RectTransform>() : nullptr;
  if (rect == nullptr || title == nullptr || title->Transform() == nullptr) return;
  engine::CanvasPlacement box;
  if (!engine::PlaceOnCanvas(*title->Transform(), box)) return;
  // As long as the title's widest line, from the end the text starts at; never beyond its box.
  float width = box.Width;
  try {
    engine::TextService& fonts = GetEngine().Service<engine::TextService>();
    engine::TextRenderer& renderer = title->Bold ? fonts.Bold() : fonts.Regular();
    // In a box 300 wide, a title whose widest line is 180 gets a line of 180; a wider layout is
    // cut to 300.
    width = std::min(
        width,
        static_cast<float>(
            renderer.Layout(title->Text, title->Style(), static_cast<int>(box.Width)).Width));
  } catch (const std::exception&) {
    // Without fonts the line crosses the whole box.
  }
  // Anchors and pivot share the middle of the right edge, so a larger width reaches further left.
  // The authored thickness is kept.
  rect->SetAnchors({1.0f, 0.5f}, {1.0f, 0.5f});
  rect->SetPivot({1.0f, 0.5f});
  rect->SetAnchoredPosition({0.0f, 0.0f});
  rect->SetSizeDelta({width, rect->SizeDelta.Y});
}

// Out-of-range values are clamped: 30 units against a target of 20 give 1.5 and draw a full bar.
void TaskUITemplate::SetBar(float fraction) {
  engine::RectTransform* bar = ProgressBar.Get();
  if (bar == nullptr) return;
  // The bar's pivot sits at the end it grows from, so scaling alone moves its free end.
  bar->SetScale({std::clamp(fraction, 0.0f, 1.0f), bar->Scale.Y});
}

void TaskUITemplate::UpdateProgressbar() {
  if (_Task == nullptr || _Task->IsDone) return;
  MissionIO* mission = RunningMission();
  // With no running mission the bar and text keep what they last showed.
  if (mission == nullptr) return;
  const Tasks& task = *_Task;
  if (task._TaskType == TaskType::TT_AV) {
    for (ResourceType type : task.AV_Calc_Resources)
      engine::Log::Info("taskResourceType : " + std::string(engine::EnumName(type)));
    float held = mission->TaskHeldValue(task);
    // A target of zero or less counts as reached, which also avoids dividing by zero.
    SetBar(task.NeededAV > 0.0f ? held / task.NeededAV : 1.0f);
    return;
  }
  int64_t current = 0;
  // An import is measured by what is held now, so its bar can fall again when units leave; other
  // tasks count units sent in trades. A resource with no entry counts as 0.
  if (task.IsImportTask) {
    if (mission->IranResources)
      for (const Resource& entry : mission->IranResources->AllPossibleResources)
        if (entry.Source == task.TaskResource) {
          current = entry.Count;
          break;
        }
  } else {
    current = mission->UnitsSentInTrades(task.TaskResource);
  }
  // Converted before dividing: 5 of 20 gives 0.25, where integer division would give 0.
  SetBar(task.ResourceCount > 0
             ? static_cast<float>(current) / static_cast<float>(task.ResourceCount)
             : 1.0f);
  // The text shows the unclamped count, so it can read 30 of 20 beside a full bar.
  if (ProgressText)
    ProgressText->SetText(engine::Format("{0} {1} {2}",
                                         engine::PersianDecimal(static_cast<double>(current)),
                                         Of_Persian, engine::PersianDecimal(task.ResourceCount)));
}

void TaskUITemplate::Button_RequestForTaskAccomplishment() {
  if (_Task == nullptr || GameInstance::Instance == nullptr) return;
  RaiseIfSet(GameInstance::Instance->TaskAccomplishRequestEvent, _Task);
}
