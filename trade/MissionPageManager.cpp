/*
 * Shows the running mission's tasks as rows on a page and keeps them in step with the mission.
 * Rows are built once per mission, straight from its two task lists, and later changes arrive
 * through the tasks event and refresh them by position. The page also shows a short-lived box when
 * a task is refused, hidden again by a routine that must not outlive the page's visible time.
 */
#include "trade/MissionPageManager.h"

#include <string>

#include "core/GameInstance.h"
#include "engine/GameObject.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "trade/MissionIO.h"
#include "trade/RunningMission.h"

void MissionPageManager::OnEnable() {
  if (GameInstance* locator = GameInstance::Instance)
    if (VoidChannelSO* updated = locator->OnTasksValuesUpdated)
      Listening += updated->OnRaise.Add<&MissionPageManager::OnTasksValuesUpdated>(this);
  // Shown by the loading curtain after the navigation opened the page, or shown again after
  // trades on other pages: the rows catch up with the mission.
  if (RunningMission() != nullptr) {
    DrawMissionDataOnUI();
    OnTasksValuesUpdated();
  }
}

void MissionPageManager::OnDisable() {
  Listening.Reset();
  // Its hiding routine stops with the page, so the box goes now.
  if (engine::GameObject* box = MissionAccomplishFailedMessageBox.Get()) box->SetActive(false);
  // The stopped routine's handle is dropped, so the next refusal does not try to stop it again.
  FailMessageRoutine = {};
}

void MissionPageManager::OpenMissionPage() {
  DrawMissionDataOnUI();
  UpdateProgressbars();
}

void MissionPageManager::DrawMissionDataOnUI() {
  MissionIO* mission = RunningMission();
  if (mission == nullptr) return;
  // The same mission keeps its rows; a different one has them rebuilt.
  if (DataIsLoaded && DrawnFor == mission) return;
  // Has to come before the flag is set, since ClearRows resets DataIsLoaded.
  ClearRows();
  DrawnFor = mission;
  DataIsLoaded = true;
  if (MissionDescription && mission->MissionData != nullptr)
    MissionDescription->SetText(mission->MissionData->MissionShortDescription);
  for (size_t i = 0; i < mission->MainTaskList.size(); ++i)
    CreateTaskItemOnUI(mission->MainTaskList[i], true, static_cast<int32_t>(i));
  for (size_t i = 0; i < mission->SideTaskList.size(); ++i)
    CreateTaskItemOnUI(mission->SideTaskList[i], false, static_cast<int32_t>(i));
}

void MissionPageManager::CreateTaskItemOnUI(Tasks& NewTask, bool IsMainTask, int32_t Num) {
  engine::GameObject* start = (IsMainTask ? MainMissionStartPoint : SideMissionStartPoint).Get();
  if (TaskTemplate == nullptr || start == nullptr) return;
  engine::GameObject& row = GetScene().Instantiate(*TaskTemplate, start);
  // Numbered from 1, so each row has a path of its own ("Main Tasks/Task 2/Hand In").
  row.SetName("Task " + std::to_string(Num + 1));
  // A layout group places its children itself. Without one, each row is shifted by its index times
  // the height, so the first stays at the template's position and the third lies two heights away.
  if (start->GetComponent<engine::LayoutGroup>() == nullptr)
    if (auto* rect = row.GetComponent<engine::RectTransform>())
      rect->SetAnchoredPosition(
          {rect->AnchoredPosition.X, rect->AnchoredPosition.Y + TaskTemplateHeight * Num});
  NewTask.IsSideTask = !IsMainTask;
  auto* item = row.GetComponent<TaskUITemplate>();
  if (item == nullptr) return;
  // The row is given the mission's own record, not a copy, because ComplateTask recognises a task
  // by its address.
  item->InitializeData(&NewTask);
  (IsMainTask ? MainTaskUIList : SideTaskUIList).emplace_back(item);
}

void MissionPageManager::ClearRows() {
  for (auto* list : {&MainTaskUIList, &SideTaskUIList}) {
    for (const engine::Ref<TaskUITemplate>& item : *list)
      if (TaskUITemplate* row = item.Get()) GetScene().Destroy(row->GetGameObject());
    list->clear();
  }
  DataIsLoaded = false;
}

void MissionPageManager::UpdateProgressbars() {
  for (auto* list : {&MainTaskUIList, &SideTaskUIList})
    for (const engine::Ref<TaskUITemplate>& item : *list)
      if (TaskUITemplate* row = item.Get()) row->UpdateProgressbar();
}

void MissionPageManager::OnTasksValuesUpdated() {
  MissionIO* mission = RunningMission();
  // Rows drawn for another mission are left alone, as their positions would not match this
  // mission's tasks.
  if (mission == nullptr || DrawnFor != mission) return;
  auto update = [](std::vector<engine::Ref<TaskUITemplate>>& rows, std::vector<Tasks>& tasks) {
    // Row i belongs to task i; the shorter list sets the limit.
    for (size_t i = 0; i < tasks.size() && i < rows.size(); ++i)
      if (TaskUITemplate* row = rows[i].Get()) row->UpdateData(&tasks[i]);
  };
  update(MainTaskUIList, mission->MainTaskList);
  update(SideTaskUIList, mission->SideTaskList);
  UpdateProgressbars();
}

void MissionPageManager::ShowMissionAccomplishFailMessage() {
  engine::GameObject* box = MissionAccomplishFailedMessageBox.Get();
  if (box == nullptr) return;
  box->SetActive(true);
  // A second refusal within the second keeps the box up for a full second again.
  if (FailMessageRoutine.IsSet()) StopRoutine(FailMessageRoutine);
  FailMessageRoutine = StartRoutine(HideFailMessageLater());
}

engine::Routine MissionPageManager::HideFailMessageLater() {
  co_await engine::WaitForSeconds{kFailMessageSeconds};
  // Cleared first because the routine is about to end by itself and there is nothing left for a
  // later refusal to stop.
  FailMessageRoutine = {};
  if (engine::GameObject* box = MissionAccomplishFailedMessageBox.Get()) box->SetActive(false);
}
