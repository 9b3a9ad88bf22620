/*
 * Fills two kinds of item on the deal page. A sidebar entry shows one country and passes taps to
 * its Page, which switches the entry's button picture through SelectMode and UnSelectMode. A
 * history card rebuilds the lines of both sides through Fill and shows one of two sigils,
 * depending on the answer.
 */
#include "trade/DealPageItems.h"

#include "core/GameInstance.h"
#include "core/PersianText.h"
#include "core/ResourceTables.h"
#include "trade/DealPageManager.h"

namespace {

template <class T>
T* ChildComponent(engine::GameObject& object, std::string_view path) {
  engine::GameObject* child = object.FindChild(path);
  return child ? child->GetComponent<T>() : nullptr;
}

}  // namespace

void CountryItemOnTradeList::InitItem(Country country) {
  // Stored before the lookup, so the page can still match this entry by country when no visuals
  // are found.
  _Country = country;
  const CountryVisualProperties* visuals = GameInstance::CountryVisuals(country);
  if (visuals == nullptr) return;
  if (Flag) Flag->SetSprite(visuals->Flag);
  if (CountryText) CountryText->SetText(visuals->Name);
}

void CountryItemOnTradeList::Button_Select() {
  if (Page) Page->OnSidebarEntryTapped(*this);
}

void CountryItemOnTradeList::SelectMode() {
  if (Button) Button->SetSprite(SelectSprite);
}

void CountryItemOnTradeList::UnSelectMode() {
  if (Button) Button->SetSprite(UnselectSprite);
}

void DealFormCanvas::Init(const OfferLines& WhatIranOffer, const OfferLines& WhatDealerOffer,
                          bool bAccepted) {
  DealAccepted = bAccepted;
  Fill(IranItems, IranOffersRoot.Get(), WhatIranOffer);
  Fill(DealerItems, DealerOffersRoot.Get(), WhatDealerOffer);
  if (Sigil_Accepted) Sigil_Accepted->SetActive(bAccepted);
  if (Sigil_Rejected) Sigil_Rejected->SetActive(!bAccepted);
}

void DealFormCanvas::Fill(std::vector<engine::Ref<engine::GameObject>>& items,
                          engine::GameObject* root, const OfferLines& lines) {
  // The old items go first, so Init can refill a card for another trade. Without a root or
  // template the side then stays empty.
  for (engine::Ref<engine::GameObject>& item : items)
    if (item) GetScene().Destroy(*item);
  items.clear();
  if (root == nullptr || ResourceItemUITemplate == nullptr) return;
  for (const SimpleOfferItemData& line : lines) {
    engine::GameObject& item = GetScene().Instantiate(*ResourceItemUITemplate, root);
    const ResourcesVisualProperties* visual = GameInstance::ResourceVisuals(line.SourceType);
    // A resource without visuals keeps the template's picture and name but still gets its count.
    if (visual != nullptr) {
      if (auto* icon = ChildComponent<engine::UIImage>(item, "Icon")) icon->SetSprite(visual->Icon);
      if (auto* name = ChildComponent<engine::UIText>(item, "Name")) name->SetText(visual->Name);
    }
    if (auto* count = ChildComponent<engine::UIText>(item, "Count"))
      count->SetText(PersianNumber(line.ResourceCount));
    items.emplace_back(&item);
  }
}
