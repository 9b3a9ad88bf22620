#pragma once

// The turn result's own items: one graded trade of the turn's list.

#include <string>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/ui/UIGraphics.h"
#include "trade/Offers.h"

class TurnResultPageUI;

// One trade of the turn in the result's list: the partner's flag and name and the trade's grade.
// Tapping it opens the trade window with what was exchanged.
class TradeHistoryCountryTemplate : public engine::Component {
  TOLVARIS_COMPONENT(TradeHistoryCountryTemplate)
 public:
  TradeHistory HistoryData;
  engine::Ref<engine::UIImage> CountryIcon;
  engine::Ref<engine::UIImage> CountryIconBack;
  engine::Ref<engine::UIImage> BaseSprite;
  engine::Ref<engine::UIText> CountryName;
  engine::Ref<engine::UIText> DealQualityStatus;
  engine::Ref<TurnResultPageUI> Page;

  template <class B>
  static void Reflect(B& b) {
    engine::Component::Reflect(b);
    b.Field("CountryIcon", &TradeHistoryCountryTemplate::CountryIcon);
    b.Field("CountryIconBack", &TradeHistoryCountryTemplate::CountryIconBack);
    b.Field("BaseSprite", &TradeHistoryCountryTemplate::BaseSprite);
    b.Field("CountryName", &TradeHistoryCountryTemplate::CountryName);
    b.Field("DealQualityStatus", &TradeHistoryCountryTemplate::DealQualityStatus);
    b.Operation("Button_ShowTradeHistory", &TradeHistoryCountryTemplate::Button_ShowTradeHistory);
  }

  // Gives the button its trade; what it shows is filled in when it first becomes active.
  void Init(const TradeHistory& history, TurnResultPageUI* page);
  void OnEnable() override;
  void Button_ShowTradeHistory();

 private:
  void ShowTrade();
  bool bShown = false;
};

