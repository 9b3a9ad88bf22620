#pragma once

#include "core/Channels.h"
#include "core/Country.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "trade/ConsultantDealHelperSO.h"
#include "trade/DealFormUI.h"
#include "trade/Offers.h"
#include "trade/TradeTwittesSO.h"

// The deal page: one partner at a time, its forms and the trades made with it.
class DealPageManager : public engine::Component {
  TOLVARIS_COMPONENT(DealPageManager)
 public:
  const TradeTwittesSO* Twittes = nullptr;
  SelectedCountryChannelSO* SelectedCountrySO = nullptr;
  const ConsultantDealHelperSO* ConsultantDealHelperData = nullptr;
  engine::Ref<DealFormUI> _DealFormUI;

  template <class B>
  static void Reflect(B& b) {
    engine::Component::Reflect(b);
    b.Field("Twittes", &DealPageManager::Twittes);
    b.Field("SelectedCountrySO", &DealPageManager::SelectedCountrySO);
    b.Field("ConsultantDealHelperData", &DealPageManager::ConsultantDealHelperData);
    b.Field("_DealFormUI", &DealPageManager::_DealFormUI);
  }

  // The country chosen on the map or in the sidebar; Iran means none.
  Country SelectedCountry() const;

  // Called by the offer form.
  // Hands a composed offer to the current partner, which starts thinking; the page shows its
  // thinking form.
  void SendOfferToDealer(const OfferLines& IranOffer, const OfferLines& DealerOffer);
  // After the offer form settled a trade: the partner's cargo leaves, and the public posts
  // about the trade. Nothing without a running mission.
  void AcceptDeal();
  // The player turned the partner's answer down: the new-offer button shows.
  void RejectDeal();
  // Shows the goods moving (received first, then given); skipped without the window.
  void ShowTransferAnim(const OfferLines& IranOffer, const OfferLines& DealerOffer);

  // Chooses a post for a trade of this worth moving these lines and hands it to the post
  // panel; nothing happens without a post table, a post or a panel.
  void WriteTradeTwitte(float TradeWorth, const OfferLines& RequestedResources);

  // The worth a post about a settled trade is chosen by: what the player received over what
  // he gave, relative to what he gave, the measure the consultant grades by (a grade starts
  // where Value × Scale + Scale ≤ Position), so post rows can share the grade thresholds. A
  // trade that gave nothing counts as the best, as the grading counts it.
  static float SettledTradeWorth(const TradeHistory& trade);
};
