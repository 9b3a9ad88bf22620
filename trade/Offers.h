#pragma once

#include <cstdint>
#include <vector>

#include "core/Country.h"
#include "core/ResourceType.h"

// One line of an offer: units of one resource from one side.
struct SimpleOfferItemData {
  static constexpr const char* TypeName = "SimpleOfferItemData";
  Country OwnerCountry = Country::Iran;
  ResourceType SourceType = ResourceType::Oil;
  int32_t ResourceCount = 0;
  template <class B>
  static void Reflect(B& b) {
    b.Field("OwnerCountry", &SimpleOfferItemData::OwnerCountry);
    b.Field("SourceType", &SimpleOfferItemData::SourceType);
    b.Field("ResourceCount", &SimpleOfferItemData::ResourceCount);
  }
  static SimpleOfferItemData Clone(const SimpleOfferItemData& CopyFrom) { return CopyFrom; }
};

using OfferLines = std::vector<SimpleOfferItemData>;

// One exchange with a partner, accepted or rejected. The values are those of the player's side
// and are set for accepted exchanges only.
struct TradeHistory {
  OfferLines WhatIranOffered;
  OfferLines WhatDealerOffered;
  Country DealerCountry = Country::Iran;
  float TradeScale = 0.0f;
  float TradePosition = 0.0f;
  bool TradeAccepted = false;
};
