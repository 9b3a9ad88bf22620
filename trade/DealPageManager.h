#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/Channels.h"
#include "core/Country.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/ui/Controls.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIGraphics.h"
#include "trade/ConsultantDealHelperSO.h"
#include "trade/DealFormUI.h"
#include "trade/DealPageItems.h"
#include "trade/MissionPages.h"
#include "trade/Negotiation.h"
#include "trade/Offers.h"
#include "trade/TradeTwittesSO.h"

class MissionIO;
class CountrySO;

// The forms of the deal page.
enum class FormNavigationStates {
  None = 0,
  OpenFromMap = 1,
  OpenFromMenu = 2,
  NewOfferButton = 3,
  DealForm = 4,
  ThinkingForm = 5,
  ResultForm = 6,
  CargoForm = 7
};
inline constexpr std::array<std::string_view, 8> kFormNavigationStatesNames = {
    "None",     "OpenFromMap",  "OpenFromMenu", "NewOfferButton",
    "DealForm", "ThinkingForm", "ResultForm",   "CargoForm"};
inline engine::EnumInfo DescribeEnum(FormNavigationStates) {
  return {"FormNavigationStates", kFormNavigationStatesNames};
}

// The deal page: one partner at a time. A sidebar lists the partners opened during the
// mission; the main area shows the form the partner's negotiation state calls for: the offer
// form, the thinking countdown, the partner's answer, or the cargo on its way. The history
// drawer, pulled down by the overlay's handle, shows the trades made with the partner.
class DealPageManager : public engine::Component, public IDealPage {
  TOLVARIS_COMPONENT(DealPageManager)
 public:
  SelectedCountryChannelSO* SelectedCountrySO = nullptr;
  VoidChannelSO* NewOffserEvent = nullptr;
  HistoryButtonChannelSO* HistoryButtonChannel = nullptr;
  const TradeTwittesSO* Twittes = nullptr;
  const ConsultantDealHelperSO* ConsultantDealHelperData = nullptr;
  FormNavigationStates FormNavigation = FormNavigationStates::None;
  FormNavigationStates PreviousForm = FormNavigationStates::None;
  engine::Ref<engine::GameObject> NoCountryIsSelectedMsgBox;

  // Sidebar: entries stack under the list's content in the order they were opened.
  engine::Ref<engine::UIScrollView> CountriesListBox;
  engine::Ref<engine::GameObject> CountriesListContent;
  const engine::ObjectTemplate* CountriesListItemTemplate = nullptr;
  std::vector<engine::Ref<CountryItemOnTradeList>> CountryListOnSidebar;
  // Says what the sidebar is for until its first entry.
  engine::Ref<engine::GameObject> SidebarEmptyNote;

  engine::Ref<DealFormUI> _DealFormUI;
  engine::Ref<engine::GameObject> NewOfferButton;
  // Glints on the new-offer button while it shows, up to this opacity.
  engine::Ref<engine::UIImage> NewOfferShine;
  float ShineMaxAlpha = 0.3f;

  // Thinking form.
  engine::Ref<engine::GameObject> DealWaitTimeObject;
  engine::Ref<engine::UIText> DealWaitTimer;
  engine::Ref<engine::UIText> DealTitleLabel;
  // "C" stands for the partner's name.
  std::string DealTitleString;
  engine::Ref<engine::GameObject> DealFaceReactionGroup;
  engine::Ref<engine::UIImage> FaceReactionResult;
  // Where the faces' pictures are ("faces/" + "Face_Great").
  std::string FaceSpriteFolder = "faces/";

  // Cargo form.
  engine::Ref<engine::GameObject> CargoSendGroup;
  engine::Ref<engine::UIImage> CargoDealerFlag;
  engine::Ref<engine::UIText> CargoSendTimer;

  // History drawer.
  const engine::ObjectTemplate* HistoryUITemplate = nullptr;
  engine::Ref<engine::RectTransform> HistoryGroup_Parent;
  engine::Ref<engine::GameObject> HistoryGroup_ScrollContentHolder;
  engine::Ref<engine::UIGroup> HistoryGroup_Back;
  // Shown in the drawer while the partner has no trade on record.
  engine::Ref<engine::GameObject> HistoryEmptyNote;
  // How far the drawer travels in, and how far the offer form moves down meanwhile.
  float HistoryTravel = 1000.0f;
  float FormDropDistance = 1100.0f;

  template <class B>
  static void Reflect(B& b) {
    engine::Component::Reflect(b);
    b.Field("SelectedCountrySO", &DealPageManager::SelectedCountrySO);
    b.Field("NewOffserEvent", &DealPageManager::NewOffserEvent);
    b.Field("HistoryButtonChannel", &DealPageManager::HistoryButtonChannel);
    b.Field("Twittes", &DealPageManager::Twittes);
    b.Field("ConsultantDealHelperData", &DealPageManager::ConsultantDealHelperData);
    b.Field("NoCountryIsSelectedMsgBox", &DealPageManager::NoCountryIsSelectedMsgBox);
    b.Field("CountriesListBox", &DealPageManager::CountriesListBox);
    b.Field("CountriesListContent", &DealPageManager::CountriesListContent);
    b.Field("CountriesListItemTemplate", &DealPageManager::CountriesListItemTemplate);
    b.Field("SidebarEmptyNote", &DealPageManager::SidebarEmptyNote);
    b.Field("_DealFormUI", &DealPageManager::_DealFormUI);
    b.Field("NewOfferButton", &DealPageManager::NewOfferButton);
    b.Field("NewOfferShine", &DealPageManager::NewOfferShine);
    b.Field("ShineMaxAlpha", &DealPageManager::ShineMaxAlpha);
    b.Field("DealWaitTimeObject", &DealPageManager::DealWaitTimeObject);
    b.Field("DealWaitTimer", &DealPageManager::DealWaitTimer);
    b.Field("DealTitleLabel", &DealPageManager::DealTitleLabel);
    b.Field("DealTitleString", &DealPageManager::DealTitleString);
    b.Field("DealFaceReactionGroup", &DealPageManager::DealFaceReactionGroup);
    b.Field("FaceReactionResult", &DealPageManager::FaceReactionResult);
    b.Field("FaceSpriteFolder", &DealPageManager::FaceSpriteFolder);
    b.Field("CargoSendGroup", &DealPageManager::CargoSendGroup);
    b.Field("CargoDealerFlag", &DealPageManager::CargoDealerFlag);
    b.Field("CargoSendTimer", &DealPageManager::CargoSendTimer);
    b.Field("HistoryUITemplate", &DealPageManager::HistoryUITemplate);
    b.Field("HistoryGroup_Parent", &DealPageManager::HistoryGroup_Parent);
    b.Field("HistoryGroup_ScrollContentHolder", &DealPageManager::HistoryGroup_ScrollContentHolder);
    b.Field("HistoryGroup_Back", &DealPageManager::HistoryGroup_Back);
    b.Field("HistoryEmptyNote", &DealPageManager::HistoryEmptyNote);
    b.Field("HistoryTravel", &DealPageManager::HistoryTravel);
    b.Field("FormDropDistance", &DealPageManager::FormDropDistance);
    b.Operation("OnNewOfferButtonPressed", &DealPageManager::OnNewOfferButtonPressed);
  }

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  // The page navigation's side.
  void OpenDealPage(Pages previousPage) override;
  void CloseTradePage() override;

  // The country chosen on the map or in the sidebar; Iran means none.
  Country SelectedCountry() const;

  // Sidebar.
  void OnSidebarEntryTapped(CountryItemOnTradeList& entry);
  void OnCountrySelectedFromSidebar();

  // Forms.
  void OpenPageBasedOnCountryState();
  void OnNewOfferButtonPressed();
  void OpenDealForm();
  void OpenThinkingForm();
  void OpenResultPage();
  void OpenCargoForm();
  void CloseDealForm();
  void CloseThinkingForm();
  void CloseCargoForm();
  void OnCargoCameBack();
  void SimulateThinkingTimer(AlarmType SimulateType);

  // Called by the offer form.
  // Hands a composed offer to the current partner, which starts thinking; the page shows its
  // thinking form.
  void SendOfferToDealer(const OfferLines& IranOffer, const OfferLines& DealerOffer);
  // After the offer form settled a trade: the partner's cargo leaves (the cargo form opens a
  // second later unless it already shows), and the public posts about the trade.
  void AcceptDeal();
  // The player turned the partner's answer down: the new-offer button shows.
  void RejectDeal();
  // Shows the goods moving (received first, then given); skipped without the window.
  void ShowTransferAnim(const OfferLines& IranOffer, const OfferLines& DealerOffer);

  // History drawer, driven by the overlay's handle.
  void HistoryButton_OnPressed();
  void HistoryButton_OnDrag();
  void HistoryButton_OnActive();
  void HistoryButton_OnCancel();
  // The trades with the current partner, oldest first.
  std::vector<const TradeHistory*> PartnerHistory() const;

  // Chooses a post for a trade of this worth moving these lines and hands it to the post
  // panel; nothing happens without a post table, a post or a panel.
  void WriteTradeTwitte(float TradeWorth, const OfferLines& RequestedResources);

  // The worth a post about a settled trade is chosen by: what the player received over what
  // he gave, relative to what he gave, the measure the consultant grades by (a grade starts
  // where Value × Scale + Scale ≤ Position), so post rows can share the grade thresholds. A
  // trade that gave nothing counts as the best, as the grading counts it.
  static float SettledTradeWorth(const TradeHistory& trade);

  bool IsCountdownRunning() const;

 private:
  void SetForm(FormNavigationStates form);
  void CloseFormsBasedOnPreviousState();
  void Sidebar();
  void UnselectAll();
  void ShowNewOfferButton(bool shown);
  void StopCountdown();
  engine::Routine Countdown(AlarmType type, engine::Ref<MissionIO> mission, CountrySO* partner);
  void SetHistoryPlacement(float backAlpha, float drop);
  DealFormCanvas* FirstCard();
  static void Show(engine::GameObject* object, bool shown);

  engine::RoutineHandle CountdownRoutine;
  engine::RoutineHandle CargoLater;
  engine::Subscriptions Listening;
};
