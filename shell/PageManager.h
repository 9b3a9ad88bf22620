#pragma once

#include <string>
#include <vector>

#include "core/Channels.h"
#include "core/ResourceTables.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Subscription.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIGraphics.h"
#include "trade/MissionIO.h"
#include "trade/MissionPages.h"

// Switches the mission's full-screen pages: the office, the task list, the world map, the deal
// page, the newspaper and the bank. It shows a page through the loading overlay, closes the one
// being left, remembers the previous page for the back button and tells the page to fill
// itself. It also keeps the office's deposit button and the sliding base-price panel in step
// with the running mission.
class PageManager : public engine::Component {
  TOLVARIS_COMPONENT(PageManager)
 public:
  static constexpr const char* kBasePriceInfoKey = "BasePriceInfoBtnFirstTime";

  const ResourcesVisualPropertiesSO* ResourceVisual = nullptr;
  MissionIOChannelSO* MissionIOStartEvent = nullptr;
  VoidChannelSO* MissionIOEndEvent = nullptr;
  VoidChannelSO* BackToMainOfficeEvent = nullptr;
  VoidChannelSO* MissionPageOpenEvent = nullptr;
  VoidChannelSO* MapPageOpenEvent = nullptr;
  VoidChannelSO* DealPageOpenEvent = nullptr;
  VoidChannelSO* NewspaperOpenEvent = nullptr;
  VoidChannelSO* DepositOpenEvent = nullptr;
  VoidChannelSO* BackButtonEvent = nullptr;
  VoidChannelSO* BackToTaskButtonEvent = nullptr;
  VoidChannelSO* BackToOfficeButtonEvent = nullptr;
  VoidChannelSO* MainTaskCompletedEvent = nullptr;
  TimerUpdateChannelSO* TimerUpdateEvent = nullptr;
  VoidChannelSO* BasePriceShowEvent = nullptr;
  VoidChannelSO* BasePriceCloseEvent = nullptr;
  VoidChannelSO* AcceptDealEvent = nullptr;
  VoidChannelSO* RejectDealEvent = nullptr;
  Pages PagesNavigation = Pages::MainOffice;
  Pages PreviousPage = Pages::MainOffice;
  engine::Ref<engine::GameObject> MainOfficeGroup;
  // The page objects. Each page's own component is found on its object by what it does
  // (trade/MissionPages.h), so pages built later plug in without this class knowing them.
  engine::Ref<engine::GameObject> _MissionPageManager;
  engine::Ref<engine::GameObject> _MapPageManager;
  engine::Ref<engine::GameObject> _DealPageManager;
  engine::Ref<engine::GameObject> _DepositPageManager;
  engine::Ref<engine::GameObject> NextTurButton;
  engine::Ref<engine::UIImage> DepositButton;
  engine::Ref<engine::UIImage> DepositButtonIcon;
  // The office's page buttons, hidden while their page has no screen: a button never leads to
  // an empty page.
  engine::Ref<engine::GameObject> MissionPageButton;
  engine::Ref<engine::GameObject> MapPageButton;
  engine::Ref<engine::GameObject> DealPageButton;
  engine::Ref<engine::GameObject> NewspaperButton;
  engine::Ref<engine::GameObject> BasePriceCanvas;
  engine::Ref<engine::RectTransform> BasePriceUIRoot;
  engine::Ref<engine::GameObject> BasePriceInfoWindow;
  engine::Ref<engine::UIImage> ExpandButton;
  engine::Ref<engine::UIImage> BasePriceUIDarkBack;
  std::string ExpandSprite;
  std::string ContractSprite;
  bool BasePriceCanvasIsExpanded = false;
  bool BasePriceCanvasIsMoving = false;
  float BasePriceCanvasBaseX = 0.0f;
  float BasePriceCanvasExpandedX = 0.0f;
  float BasePriceCanvasMoveSpeed = 200.0f;
  std::vector<ResourceType> ThisLevelUniqueResources;
  bool InitCatchingUniqueResources = false;
  engine::Ref<engine::GameObject> AllBaseResourceValueUIItemsParent;
  std::string DisabledDepositMessage;
  engine::RoutineHandle BasePriceVocalRoutine;
  engine::RoutineHandle Coroutine_CanvasMove;

  template <class B>
  static void Reflect(B& b);

  void OnEnable() override;
  void OnDisable() override;
  // Hides the base-price panel and forgets the explanation, so it shows once per scene load;
  // hides the buttons of pages that have no screen yet.
  void Start() override;

  // Buttons.
  void Button_OpenMissionPage();
  void Button_OpenMapPage();
  void Button_OpenDealPage();
  void Button_OpenNewspaper();
  // The deposit button: opens the bank while it is enabled, explains why not otherwise.
  void Button_Deposit();
  void Button_DisabledDepositMessage();
  void Button_ToggleShowBasePrice();

  // Pages.
  void OpenMainOfficePage();
  void CloseMainOfficePage();
  void OpenMissionPage();
  void CloseMissionPage();
  void OpenMapPage();
  void CloseMapPage();
  void OpenDealPage();
  void CloseDealPage();
  void OpenNewspaperFromMenu();
  void CloseNewspaperPage();
  void OpenDepositPage();
  void CloseDepositPage();

  // Channel handlers.
  void OnMissionIOStart(StreamIO* io);
  void OnMissionIOExit();
  void OnBackButtonPressed();
  void OnBackToTaskPressed();
  void OnBackToOfficePressed();
  void OnAllMainTaskCompleted();
  void OnAcceptDeal();
  void OnRejectDeal();

  const ResourcesVisualProperties* GetResourceVisual(ResourceType Source) const;
  void SetDepositButtonState();
  bool CanActiveDepositButton() const;
  bool IsDepositButtonEnabled() const { return bDepositButtonEnabled; }
  // The mission between its start and end channels.
  MissionIO* GetMission() const { return Mission.Get(); }
  // Whether a page has a screen to show.
  bool HasPage(Pages page) const;

 private:
  // The deposit trigger, raised by the opening time once the mission clock has passed it.
  float DepositTrigger() const;
  void RaiseOrCall(VoidChannelSO* channel, void (PageManager::*open)());
  void Load(const engine::Ref<engine::GameObject>& page) const;
  void Unload(const engine::Ref<engine::GameObject>& page) const;
  void ShowBasePriceCanvasByMission();
  void CatchUniqueResources();
  void ActiveInfoOnFirstTime();
  engine::Routine MoveBasePriceCanvas(float targetX);
  engine::Routine PlayBasePriceVoice();
  engine::Routine OpenDealPageWhenShown(Pages previousPage);
  void NavigateTo(Pages page);

  engine::Ref<MissionIO> Mission;
  bool bDepositButtonEnabled = false;
  // The bank was announced since it last became available; cleared when it stops being so.
  bool bDepositAnnounced = false;
  engine::Subscriptions Listening;
};

template <class B>
void PageManager::Reflect(B& b) {
  engine::Component::Reflect(b);
  b.Field("ResourceVisual", &PageManager::ResourceVisual);
  b.Field("MissionIOStartEvent", &PageManager::MissionIOStartEvent);
  b.Field("MissionIOEndEvent", &PageManager::MissionIOEndEvent);
  b.Field("BackToMainOfficeEvent", &PageManager::BackToMainOfficeEvent);
  b.Field("MissionPageOpenEvent", &PageManager::MissionPageOpenEvent);
  b.Field("MapPageOpenEvent", &PageManager::MapPageOpenEvent);
  b.Field("DealPageOpenEvent", &PageManager::DealPageOpenEvent);
  b.Field("NewspaperOpenEvent", &PageManager::NewspaperOpenEvent);
  b.Field("DepositOpenEvent", &PageManager::DepositOpenEvent);
  b.Field("BackButtonEvent", &PageManager::BackButtonEvent);
  b.Field("BackToTaskButtonEvent", &PageManager::BackToTaskButtonEvent);
  b.Field("BackToOfficeButtonEvent", &PageManager::BackToOfficeButtonEvent);
  b.Field("MainTaskCompletedEvent", &PageManager::MainTaskCompletedEvent);
  b.Field("TimerUpdateEvent", &PageManager::TimerUpdateEvent);
  b.Field("BasePriceShowEvent", &PageManager::BasePriceShowEvent);
  b.Field("BasePriceCloseEvent", &PageManager::BasePriceCloseEvent);
  b.Field("AcceptDealEvent", &PageManager::AcceptDealEvent);
  b.Field("RejectDealEvent", &PageManager::RejectDealEvent);
  b.Field("MainOfficeGroup", &PageManager::MainOfficeGroup);
  b.Field("_MissionPageManager", &PageManager::_MissionPageManager);
  b.Field("_MapPageManager", &PageManager::_MapPageManager);
  b.Field("_DealPageManager", &PageManager::_DealPageManager);
  b.Field("_DepositPageManager", &PageManager::_DepositPageManager);
  b.Field("NextTurButton", &PageManager::NextTurButton);
  b.Field("DepositButton", &PageManager::DepositButton);
  b.Field("DepositButtonIcon", &PageManager::DepositButtonIcon);
  b.Field("MissionPageButton", &PageManager::MissionPageButton);
  b.Field("MapPageButton", &PageManager::MapPageButton);
  b.Field("DealPageButton", &PageManager::DealPageButton);
  b.Field("NewspaperButton", &PageManager::NewspaperButton);
  b.Field("BasePriceCanvas", &PageManager::BasePriceCanvas);
  b.Field("BasePriceUIRoot", &PageManager::BasePriceUIRoot);
  b.Field("BasePriceInfoWindow", &PageManager::BasePriceInfoWindow);
  b.Field("ExpandButton", &PageManager::ExpandButton);
  b.Field("BasePriceUIDarkBack", &PageManager::BasePriceUIDarkBack);
  b.Field("ExpandSprite", &PageManager::ExpandSprite);
  b.Field("ContractSprite", &PageManager::ContractSprite);
  b.Field("BasePriceCanvasBaseX", &PageManager::BasePriceCanvasBaseX);
  b.Field("BasePriceCanvasExpandedX", &PageManager::BasePriceCanvasExpandedX);
  b.Field("BasePriceCanvasMoveSpeed", &PageManager::BasePriceCanvasMoveSpeed);
  b.Field("AllBaseResourceValueUIItemsParent", &PageManager::AllBaseResourceValueUIItemsParent);
  b.Field("DisabledDepositMessage", &PageManager::DisabledDepositMessage);
  b.Operation("Button_OpenMissionPage", &PageManager::Button_OpenMissionPage);
  b.Operation("Button_OpenMapPage", &PageManager::Button_OpenMapPage);
  b.Operation("Button_OpenDealPage", &PageManager::Button_OpenDealPage);
  b.Operation("Button_OpenNewspaper", &PageManager::Button_OpenNewspaper);
  b.Operation("Button_Deposit", &PageManager::Button_Deposit);
  b.Operation("Button_DisabledDepositMessage", &PageManager::Button_DisabledDepositMessage);
  b.Operation("Button_ToggleShowBasePrice", &PageManager::Button_ToggleShowBasePrice);
}
