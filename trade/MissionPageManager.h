#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Scene.h"
#include "engine/Subscription.h"
#include "engine/ui/UIGraphics.h"
#include "trade/MissionPages.h"
#include "trade/MissionScreens.h"
#include "trade/TaskUITemplate.h"

class MissionIO;

// The mission page: the running mission's main and side tasks, one row each, with the button
// that asks the mission to complete a task and the box saying when it cannot yet be done. The
// page navigation opens it, possibly while its object is still hidden behind the loading
// curtain; the rows are drawn at once either way and brought up to date whenever the page
// shows.
class MissionPageManager : public engine::Component, public IMissionTaskPage, public IMissionPage {
  TOLVARIS_COMPONENT(MissionPageManager)
 public:
  static constexpr float kFailMessageSeconds = 1.0f;

  // Where each list's rows are made. A start point with a layout box places them; one without
  // gets them TaskTemplateHeight apart.
  engine::Ref<engine::GameObject> MainMissionStartPoint;
  engine::Ref<engine::GameObject> SideMissionStartPoint;
  const engine::ObjectTemplate* TaskTemplate = nullptr;
  float TaskTemplateHeight = 1.0f;
  engine::Ref<engine::GameObject> MissionAccomplishFailedMessageBox;
  // The mission's summary at the head of the page.
  engine::Ref<engine::UIText> MissionDescription;
  std::vector<engine::Ref<TaskUITemplate>> MainTaskUIList;
  std::vector<engine::Ref<TaskUITemplate>> SideTaskUIList;
  bool DataIsLoaded = false;

  template <class B>
  static void Reflect(B& b) {
    engine::Component::Reflect(b);
    b.Field("MainMissionStartPoint", &MissionPageManager::MainMissionStartPoint);
    b.Field("SideMissionStartPoint", &MissionPageManager::SideMissionStartPoint);
    b.Field("TaskTemplate", &MissionPageManager::TaskTemplate);
    b.Field("TaskTemplateHeight", &MissionPageManager::TaskTemplateHeight);
    b.Field("MissionAccomplishFailedMessageBox",
            &MissionPageManager::MissionAccomplishFailedMessageBox);
    b.Field("MissionDescription", &MissionPageManager::MissionDescription);
  }

  // Lifecycle: listens to the task updates while shown, and refreshes the rows each time it
  // shows (trades made on other pages change the progress meanwhile).
  void OnEnable() override;
  void OnDisable() override;

  // The page navigation's entry: draws the rows the first time, updates the bars every time.
  void OpenMissionPage() override;
  void DrawMissionDataOnUI();
  void CreateTaskItemOnUI(Tasks& NewTask, bool IsMainTask, int32_t Num);
  void UpdateProgressbars();
  // A task was completed: rows show what is done, bars what is held.
  void OnTasksValuesUpdated();
  // The mission could not complete a task: the box shows for a second.
  void ShowMissionAccomplishFailMessage() override;

 private:
  void ClearRows();
  engine::Routine HideFailMessageLater();
  engine::Subscriptions Listening;
  engine::RoutineHandle FailMessageRoutine;
  // The mission the rows were drawn for: another one (a new turn in the same scene) draws
  // them again.
  engine::Ref<MissionIO> DrawnFor;
};
