#include "trade/DealPageManager.h"

#include <limits>

#include "core/Channels.h"
#include "core/GameInstance.h"
#include "trade/CountrySO.h"
#include "trade/DealFormUI.h"
#include "trade/DealNegotiation.h"
#include "trade/MissionScreens.h"
#include "trade/RunningMission.h"

void DealPageManager::WriteTradeTwitte(float TradeWorth, const OfferLines& RequestedResources) {
  if (Twittes == nullptr) return;
  auto* twitter = GameInstance::Locate<ITwitterManager>(true);
  if (twitter == nullptr) return;
  if (std::optional<TwitteData> post =
          Twittes->SelectTwitteBasedOnAV(TradeWorth, RequestedResources))
    twitter->RequestTwitte(*post);
}

Country DealPageManager::SelectedCountry() const {
  return SelectedCountrySO != nullptr ? SelectedCountrySO->CurrentSelectedCountry : Country::Iran;
}

void DealPageManager::SendOfferToDealer(const OfferLines& IranOffer,
                                        const OfferLines& DealerOffer) {
  MissionIO* mission = RunningMission();
  if (mission == nullptr || mission->CurrentDealerCountry == nullptr) return;
  const CountryVisualPropertiesSO* visuals =
      GameInstance::Instance ? GameInstance::Instance->_CountryVisualProperties : nullptr;
  const CountryVisualProperties* country =
      visuals ? visuals->GetCountryVisuals(SelectedCountry()) : nullptr;
  deal::SendOfferToDealer(*mission, IranOffer, DealerOffer, country ? country->Name : "");
}

void DealPageManager::RejectDeal() {
  if (MissionIO* mission = RunningMission()) deal::RejectDeal(*mission);
}

void DealPageManager::ShowTransferAnim(const OfferLines& IranOffer, const OfferLines& DealerOffer) {
  if (auto* transfer = GameInstance::Locate<IResourceTransfer>(true))
    transfer->ShowTransfer(IranOffer, DealerOffer);
}

void DealPageManager::AcceptDeal() {
  MissionIO* mission = RunningMission();
  if (mission == nullptr) return;
  deal::AcceptDeal(*mission);
  // Nothing else asks for a post, so the page posts about each trade as it is accepted: the
  // last accepted record is the trade just settled, the partner's lines first.
  if (!mission->DealHistoryList.empty()) {
    const TradeHistory& settled = mission->DealHistoryList.back();
    OfferLines lines = settled.WhatDealerOffered;
    lines.insert(lines.end(), settled.WhatIranOffered.begin(), settled.WhatIranOffered.end());
    WriteTradeTwitte(SettledTradeWorth(settled), lines);
  }
  // Next: unless the cargo form is current, open it 1 second later.
}

float DealPageManager::SettledTradeWorth(const TradeHistory& trade) {
  if (trade.TradeScale == 0.0f) return std::numeric_limits<float>::max();
  return (trade.TradePosition - trade.TradeScale) / trade.TradeScale;
}
