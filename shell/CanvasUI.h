#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/Channels.h"
#include "core/ResourceTables.h"
#include "engine/Animator.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Scene.h"
#include "engine/Subscription.h"
#include "engine/ui/Controls.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIGraphics.h"
#include "trade/MissionScreens.h"
#include "trade/ResourceBaseValueItemTemplate.h"

class MissionIO;
class PageManager;

// The overlay over the office and the mission's pages: the popularity gauge, the mission clock,
// the back buttons, the inventory window, the ambassadors' window, the country card of the map
// and the handle that pulls the deal history down. It follows the page channels and raises the
// back-button channels the page navigation acts on.
class CanvasUI : public engine::Component, public IOfficeScreen {
  TOLVARIS_COMPONENT(CanvasUI)
 public:
  // Operator setting: the map's diagnostic line, never shown to players unless set.
  static constexpr const char* kDiagnosticsSetting = "ShowMapDiagnostics";
  static constexpr float kHistoryHandleTravel = 200.0f;
  static constexpr float kHistoryActivateAt = 0.75f;

  engine::Ref<engine::UIButton> BackButton;
  engine::Ref<engine::UIButton> BackToTask;
  engine::Ref<engine::UIButton> BackToOffice;
  engine::RoutineHandle BackButtonCoroutine;

  VoidChannelSO* OnOpenOfficePageEvent = nullptr;
  VoidChannelSO* OnOpenMissionPageEvent = nullptr;
  VoidChannelSO* OnOpenMapPageEvent = nullptr;
  VoidChannelSO* OnOpenDealPageEvent = nullptr;
  VoidChannelSO* NewspaperLoadEvent = nullptr;
  VoidChannelSO* DepositLoadEvent = nullptr;
  VoidChannelSO* CountryInfoOpenEvent = nullptr;
  VoidChannelSO* CountryInfoCloseEvent = nullptr;
  VoidChannelSO* NextMissionLoadEvent = nullptr;
  VoidChannelSO* OpenCosultantEvent = nullptr;
  VoidChannelSO* ExitCosultantEvent = nullptr;
  TimerUpdateChannelSO* TimerUpdateEvent = nullptr;
  VoidChannelSO* BackButtonPressedEvent = nullptr;
  VoidChannelSO* BackToTaskButtonPressedEvent = nullptr;
  VoidChannelSO* BackToDealButtonPressedEvent = nullptr;
  VoidChannelSO* BackToOfficeButtonPressedEvent = nullptr;
  VoidChannelSO* DealPageOpenEvent = nullptr;
  VoidChannelSO* InventoryWindowOpenEvent = nullptr;
  VoidChannelSO* InventoryWindowCloseEvent = nullptr;
  VoidChannelSO* OpenAmbassadorWindowEvent = nullptr;
  VoidChannelSO* CloseAmbassadorWindowEvent = nullptr;
  HistoryButtonChannelSO* HistoryButtonChannel = nullptr;
  SelectedCountryChannelSO* SelectedCountrySO = nullptr;

  engine::Ref<engine::GameObject> CountryInfoWindow;
  engine::Ref<engine::UIImage> CountryInfoBigFlag;
  engine::Ref<engine::UIText> CountryInfoCountryName;
  engine::Ref<engine::GameObject> StartDealButton;
  engine::Ref<engine::GameObject> CountryInfoDarkBack;
  engine::Ref<engine::Animator> CountryInfoAnimComp;
  const engine::ObjectTemplate* CountryInfoResourceTemplate = nullptr;
  engine::Ref<engine::GameObject> CountryInfoPossibleResourcesParent;
  std::vector<engine::Ref<ResourceBaseValueItemTemplate>> PossibleResourceUIOnCountryInfoList;
  engine::Ref<engine::GameObject> CountryInfoLoveToBuyResourcesParent;
  std::vector<engine::Ref<ResourceBaseValueItemTemplate>> LoveToBuyResourceUIOnCountryInfoList;
  engine::Ref<engine::GameObject> CountryInfoLoveToSellResourcesParent;
  std::vector<engine::Ref<ResourceBaseValueItemTemplate>> LoveToSellResourceUIOnCountryInfoList;

  float DelayToDactiveCountryInfo = 0.15f;
  float WFS_Half = 0.5f;
  float WFS_One = 1.0f;

  engine::Ref<engine::GameObject> PopularityGroup;
  engine::Ref<engine::UIText> PopularityLabel;
  engine::Ref<engine::UISlider> PopularityBar;
  engine::Ref<engine::UIImage> PopularityBar_FillImage;

  engine::Ref<engine::GameObject> TimerGroup;
  engine::Ref<engine::UIText> TimerLabel;

  engine::Ref<engine::GameObject> InventoryWindow;
  engine::Ref<engine::GameObject> InventoryButton;
  engine::Ref<engine::GameObject> InventoryResourcesParent;
  // The inventory's rows show counts, the card's only picture and name.
  const engine::ObjectTemplate* InventoryResourceTemplate = nullptr;
  std::vector<engine::Ref<ResourceBaseValueItemTemplate>> IranInventoryUIOnCountryInfoList;

  engine::Ref<engine::GameObject> AmbassadorWindow;
  engine::Ref<engine::GameObject> AmbassadorButton;
  engine::Ref<engine::UIText> AmbassadorNotifText;
  int32_t NumOfUnreadAmbassadorMessage = 0;
  bool AmbassadorWindowIsOpen = false;

  engine::Ref<engine::UIText> Debug;
  bool IsOnMap = false;

  engine::Ref<engine::RectTransform> HistoryButton;

  engine::Ref<engine::GameObject> Leaderboard_Button_Group;
  engine::Ref<engine::GameObject> CustomEventButton;

  // A short notice over the pages, for what the player asked and cannot have yet.
  engine::Ref<engine::GameObject> NoticeBox;
  engine::Ref<engine::UIText> NoticeText;
  float NoticeSeconds = 3.5f;

  template <class B>
  static void Reflect(B& b);

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;

  void Button_BackButtonPressed();
  void Button_BackToTaskPressed();
  void Button_BackToDealPressed();
  void Button_BackToOfficePressed();
  void Button_OpenCountryFromMap();
  // The card's dark back: the map is told the card closes, which closes it.
  void Button_CloseCountryCard();
  void Button_OpenInventory();
  void Button_CloseInventory();
  void Button_OpenAmbassador();
  void Button_CloseAmbassador();
  void Button_DealHistoryPressed();
  void Button_DragDealHistory();
  void Button_EndDragDealHistory();

  void UpdatePopularityUIs();
  void AddNewAmbassadorMessage() override;
  void UpdateTimer(float timer);
  // Shows the notice for NoticeSeconds; a new one replaces the one showing.
  void ShowNotice(const std::string& text);

  // Handlers of the page channels.
  void BackToMainOffice();
  void PageOpened();
  void OnOpenTaskPage();
  void OnMapPageOpen();
  void OnDealPageOpen();
  void OpenCountryInfoOnMap();
  void CloseCountryInfoOnMap();
  void OnGoToNextMission();

  // The gauge's colour at a popularity (0..100) as red, green, blue, alpha: green at 100,
  // yellow near 50, fading to red below about 41. Red runs past 1 at the bottom; drawing clamps
  // it.
  static std::array<float, 4> PopularityColor(float popularity);
  // The clock's text: whole minutes and seconds, two digits each, three spaces between.
  static std::string TimerText(float seconds);
  // How far the history handle is pulled with the pointer at a height measured up from the
  // screen's bottom: 0 at the top, 1 from a quarter of the height down.
  static float HistoryDragValue(float pointerHeight, float screenHeight);

 private:
  int32_t TurnIndex() const;
  const PageManager* Pages() const;
  // Escape: the window on top closes, else the back button is pressed.
  void OnBackKey();
  void ShowBackButtonsByPage();
  void PlayOfficeButtonSound() const;
  void CloseConsultantNotifications() const;
  // Fills the rows of a list from the resources it lists, reusing the rows it has and making
  // the rest from the row template of its kind; counting rows show each resource's count.
  void FillRows(std::vector<engine::Ref<ResourceBaseValueItemTemplate>>& rows,
                const engine::Ref<engine::GameObject>& parent, const std::vector<Resource>& from,
                const std::function<bool(const Resource&)>& listed, bool bShowCount);
  void SetHistoryHandle(float y);
  float PointerDragValue() const;
  engine::Routine ShowOfficeWidgetsLater();
  engine::Routine ShowBackButtonsLater();
  engine::Routine ReactivateBackButton();
  engine::Routine CloseInventoryLater();
  engine::Routine HideCountryInfoLater();
  engine::Routine HideNoticeLater();
  engine::RoutineHandle NoticeRoutine;
  bool bShowDiagnostics = false;
  engine::RoutineHandle CloseInventoryRoutine;
  engine::Subscriptions Listening;
};

template <class B>
void CanvasUI::Reflect(B& b) {
  engine::Component::Reflect(b);
  b.Field("BackButton", &CanvasUI::BackButton);
  b.Field("BackToTask", &CanvasUI::BackToTask);
  b.Field("BackToOffice", &CanvasUI::BackToOffice);
  b.Field("OnOpenOfficePageEvent", &CanvasUI::OnOpenOfficePageEvent);
  b.Field("OnOpenMissionPageEvent", &CanvasUI::OnOpenMissionPageEvent);
  b.Field("OnOpenMapPageEvent", &CanvasUI::OnOpenMapPageEvent);
  b.Field("OnOpenDealPageEvent", &CanvasUI::OnOpenDealPageEvent);
  b.Field("NewspaperLoadEvent", &CanvasUI::NewspaperLoadEvent);
  b.Field("DepositLoadEvent", &CanvasUI::DepositLoadEvent);
  b.Field("CountryInfoOpenEvent", &CanvasUI::CountryInfoOpenEvent);
  b.Field("CountryInfoCloseEvent", &CanvasUI::CountryInfoCloseEvent);
  b.Field("NextMissionLoadEvent", &CanvasUI::NextMissionLoadEvent);
  b.Field("OpenCosultantEvent", &CanvasUI::OpenCosultantEvent);
  b.Field("ExitCosultantEvent", &CanvasUI::ExitCosultantEvent);
  b.Field("TimerUpdateEvent", &CanvasUI::TimerUpdateEvent);
  b.Field("BackButtonPressedEvent", &CanvasUI::BackButtonPressedEvent);
  b.Field("BackToTaskButtonPressedEvent", &CanvasUI::BackToTaskButtonPressedEvent);
  b.Field("BackToDealButtonPressedEvent", &CanvasUI::BackToDealButtonPressedEvent);
  b.Field("BackToOfficeButtonPressedEvent", &CanvasUI::BackToOfficeButtonPressedEvent);
  b.Field("DealPageOpenEvent", &CanvasUI::DealPageOpenEvent);
  b.Field("InventoryWindowOpenEvent", &CanvasUI::InventoryWindowOpenEvent);
  b.Field("InventoryWindowCloseEvent", &CanvasUI::InventoryWindowCloseEvent);
  b.Field("OpenAmbassadorWindowEvent", &CanvasUI::OpenAmbassadorWindowEvent);
  b.Field("CloseAmbassadorWindowEvent", &CanvasUI::CloseAmbassadorWindowEvent);
  b.Field("HistoryButtonChannel", &CanvasUI::HistoryButtonChannel);
  b.Field("SelectedCountrySO", &CanvasUI::SelectedCountrySO);
  b.Field("CountryInfoWindow", &CanvasUI::CountryInfoWindow);
  b.Field("CountryInfoBigFlag", &CanvasUI::CountryInfoBigFlag);
  b.Field("CountryInfoCountryName", &CanvasUI::CountryInfoCountryName);
  b.Field("StartDealButton", &CanvasUI::StartDealButton);
  b.Field("CountryInfoDarkBack", &CanvasUI::CountryInfoDarkBack);
  b.Field("CountryInfoAnimComp", &CanvasUI::CountryInfoAnimComp);
  b.Field("CountryInfoResourceTemplate", &CanvasUI::CountryInfoResourceTemplate);
  b.Field("CountryInfoPossibleResourcesParent", &CanvasUI::CountryInfoPossibleResourcesParent);
  b.Field("CountryInfoLoveToBuyResourcesParent", &CanvasUI::CountryInfoLoveToBuyResourcesParent);
  b.Field("CountryInfoLoveToSellResourcesParent", &CanvasUI::CountryInfoLoveToSellResourcesParent);
  b.Field("PopularityGroup", &CanvasUI::PopularityGroup);
  b.Field("PopularityLabel", &CanvasUI::PopularityLabel);
  b.Field("PopularityBar", &CanvasUI::PopularityBar);
  b.Field("PopularityBar_FillImage", &CanvasUI::PopularityBar_FillImage);
  b.Field("TimerGroup", &CanvasUI::TimerGroup);
  b.Field("TimerLabel", &CanvasUI::TimerLabel);
  b.Field("InventoryWindow", &CanvasUI::InventoryWindow);
  b.Field("InventoryButton", &CanvasUI::InventoryButton);
  b.Field("InventoryResourcesParent", &CanvasUI::InventoryResourcesParent);
  b.Field("InventoryResourceTemplate", &CanvasUI::InventoryResourceTemplate);
  b.Field("AmbassadorWindow", &CanvasUI::AmbassadorWindow);
  b.Field("AmbassadorButton", &CanvasUI::AmbassadorButton);
  b.Field("AmbassadorNotifText", &CanvasUI::AmbassadorNotifText);
  b.Field("Debug", &CanvasUI::Debug);
  b.Field("HistoryButton", &CanvasUI::HistoryButton);
  b.Field("Leaderboard_Button_Group", &CanvasUI::Leaderboard_Button_Group);
  b.Field("CustomEventButton", &CanvasUI::CustomEventButton);
  b.Field("NoticeBox", &CanvasUI::NoticeBox);
  b.Field("NoticeText", &CanvasUI::NoticeText);
  b.Field("NoticeSeconds", &CanvasUI::NoticeSeconds);
  b.Operation("Button_BackButtonPressed", &CanvasUI::Button_BackButtonPressed);
  b.Operation("Button_BackToTaskPressed", &CanvasUI::Button_BackToTaskPressed);
  b.Operation("Button_BackToDealPressed", &CanvasUI::Button_BackToDealPressed);
  b.Operation("Button_BackToOfficePressed", &CanvasUI::Button_BackToOfficePressed);
  b.Operation("Button_OpenCountryFromMap", &CanvasUI::Button_OpenCountryFromMap);
  b.Operation("Button_CloseCountryCard", &CanvasUI::Button_CloseCountryCard);
  b.Operation("Button_OpenInventory", &CanvasUI::Button_OpenInventory);
  b.Operation("Button_CloseInventory", &CanvasUI::Button_CloseInventory);
  b.Operation("Button_OpenAmbassador", &CanvasUI::Button_OpenAmbassador);
  b.Operation("Button_CloseAmbassador", &CanvasUI::Button_CloseAmbassador);
  b.Operation("Button_DealHistoryPressed", &CanvasUI::Button_DealHistoryPressed);
  b.Operation("Button_DragDealHistory", &CanvasUI::Button_DragDealHistory);
  b.Operation("Button_EndDragDealHistory", &CanvasUI::Button_EndDragDealHistory);
}
