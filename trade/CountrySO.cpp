#include "trade/CountrySO.h"

void CountrySO::UpdateValues() {
  if (DefaultValues == nullptr) return;
  UpdateResourcesList(AllPossibleResources);
  UpdateResourcesList(AllHateResources);
  UpdateResourcesList(LoveToBuyResources);
  UpdateResourcesList(LoveToSellResources);
}

void CountrySO::UpdateResourcesList(std::vector<Resource>& Ref) const {
  if (DefaultValues == nullptr) return;
  for (Resource& resource : Ref) {
    for (const SimpleCountryInventory& record : DefaultValues->List) {
      if (record._Country != _Country) continue;
      for (const ResourceValues& base : record.Resources) {
        if (base.Source != resource.Source) continue;
        if (!resource.OverrideBuySellValues) {
          resource.SellValue = base.SellValue;
          resource.BuyValue = base.BuyValue;
        }
        resource.PreviewIcon = base.PreviewIcon;
      }
    }
  }
}
