#pragma once

#include <vector>

#include "core/SerializedBaseData.h"
#include "trade/ResourceTables.h"

// One trading partner as a mission uses it: what it holds and trades, what it refuses, what it
// likes. A mission works on its own run-time copy.
class CountrySO : public SerializedBaseData {
  TOLVARIS_ASSET(CountrySO)
 public:
  Country _Country = Country::Iran;
  std::vector<Resource> AllPossibleResources;
  std::vector<Resource> AllHateResources;
  std::vector<Resource> LoveToBuyResources;
  std::vector<Resource> LoveToSellResources;
  const ResourcesDefaultValuesSO* DefaultValues = nullptr;
  float CargoSendTime = 60.0f;

  template <class B>
  static void Reflect(B& b) {
    SerializedBaseData::Reflect(b);
    b.Field("_Country", &CountrySO::_Country);
    b.Field("AllPossibleResources", &CountrySO::AllPossibleResources);
    b.Field("AllHateResources", &CountrySO::AllHateResources);
    b.Field("LoveToBuyResources", &CountrySO::LoveToBuyResources);
    b.Field("LoveToSellResources", &CountrySO::LoveToSellResources);
    b.Field("DefaultValues", &CountrySO::DefaultValues);
    b.Field("CargoSendTime", &CountrySO::CargoSendTime);
  }

  // Authoring: copies base prices (unless overridden) and pictures into the four lists.
  void UpdateValues();
  void UpdateResourcesList(std::vector<Resource>& Ref) const;
};
