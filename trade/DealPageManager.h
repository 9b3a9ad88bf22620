#pragma once

#include "engine/Component.h"
#include "trade/Offers.h"
#include "trade/TradeTwittesSO.h"

// The deal page: one partner at a time, its forms and the trades made with it. So far it
// accepts a settled deal and asks the post panel for a post about a trade.
class DealPageManager : public engine::Component {
  TOLVARIS_COMPONENT(DealPageManager)
 public:
  const TradeTwittesSO* Twittes = nullptr;

  template <class B>
  static void Reflect(B& b) {
    engine::Component::Reflect(b);
    b.Field("Twittes", &DealPageManager::Twittes);
  }

  // Chooses a post for a trade of this worth moving these lines and hands it to the post
  // panel; nothing happens without a post table, a post or a panel.
  void WriteTradeTwitte(float TradeWorth, const OfferLines& RequestedResources);

  // After the offer form settled a trade: the partner's cargo leaves, and the public posts
  // about the trade. Nothing without a running mission.
  void AcceptDeal();

  // The worth a post about a settled trade is chosen by: what the player received over what
  // he gave, relative to what he gave, the measure the consultant grades by (a grade starts
  // where Value × Scale + Scale ≤ Position), so post rows can share the grade thresholds. A
  // trade that gave nothing counts as the best, as the grading counts it.
  static float SettledTradeWorth(const TradeHistory& trade);
};
