#pragma once

// The deal page's own items: a partner in its sidebar and a card of its trade history.

#include <string>
#include <vector>

#include "core/Country.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "engine/ui/UIGraphics.h"
#include "trade/Offers.h"

class DealPageManager;

// A partner the player opened during the mission, in the deal page's sidebar.
class CountryItemOnTradeList : public engine::Component {
  TOLVARIS_COMPONENT(CountryItemOnTradeList)
 public:
  Country _Country = Country::Iran;
  engine::Ref<engine::UIImage> Button;
  std::string SelectSprite;
  std::string UnselectSprite;
  engine::Ref<engine::UIImage> Flag;
  engine::Ref<engine::UIText> CountryText;
  engine::Ref<DealPageManager> Page;

  template <class B>
  static void Reflect(B& b) {
    engine::Component::Reflect(b);
    b.Field("Button", &CountryItemOnTradeList::Button);
    b.Field("SelectSprite", &CountryItemOnTradeList::SelectSprite);
    b.Field("UnselectSprite", &CountryItemOnTradeList::UnselectSprite);
    b.Field("Flag", &CountryItemOnTradeList::Flag);
    b.Field("CountryText", &CountryItemOnTradeList::CountryText);
    b.Operation("Button_Select", &CountryItemOnTradeList::Button_Select);
  }

  // Shows the country's flag and display name.
  void InitItem(Country country);
  void Button_Select();
  void SelectMode();
  void UnSelectMode();
};

// One trade of the history drawer: both sides' lines and whether the partner's answer stood.
class DealFormCanvas : public engine::Component {
  TOLVARIS_COMPONENT(DealFormCanvas)
 public:
  engine::Ref<engine::GameObject> IranOffersRoot;
  engine::Ref<engine::GameObject> DealerOffersRoot;
  // A line's item: children "Icon" (image), "Name" and "Count" (texts).
  const engine::ObjectTemplate* ResourceItemUITemplate = nullptr;
  engine::Ref<engine::GameObject> Sigil_Accepted;
  engine::Ref<engine::GameObject> Sigil_Rejected;
  bool DealAccepted = false;

  template <class B>
  static void Reflect(B& b) {
    engine::Component::Reflect(b);
    b.Field("IranOffersRoot", &DealFormCanvas::IranOffersRoot);
    b.Field("DealerOffersRoot", &DealFormCanvas::DealerOffersRoot);
    b.Field("ResourceItemUITemplate", &DealFormCanvas::ResourceItemUITemplate);
    b.Field("Sigil_Accepted", &DealFormCanvas::Sigil_Accepted);
    b.Field("Sigil_Rejected", &DealFormCanvas::Sigil_Rejected);
  }

  void Init(const OfferLines& WhatIranOffer, const OfferLines& WhatDealerOffer, bool bAccepted);
  size_t ItemCount() const { return IranItems.size() + DealerItems.size(); }

 private:
  void Fill(std::vector<engine::Ref<engine::GameObject>>& items, engine::GameObject* root,
            const OfferLines& lines);
  std::vector<engine::Ref<engine::GameObject>> IranItems;
  std::vector<engine::Ref<engine::GameObject>> DealerItems;
};
