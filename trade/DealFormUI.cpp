/*
 * Runs the form on which the player composes a trade, sends it and later answers its result.
 * Opening copies both sides' stock into working lists; each unit added or removed changes the
 * offer lines first, then the drawn items, the load and the bars. Sending hands copies of the
 * lines to the page and closes the form. The result mode refills the lines from the partner's
 * stored request, and the player accepts, rejects or returns to composing. Drawing, load and
 * settlement all read the offer lines, so these must be current before those steps run.
 */
#include "trade/DealFormUI.h"

#include <algorithm>
#include <string>

#include "audio/BankSounds.h"
#include "core/GameInstance.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/ui/Layout.h"
#include "trade/ConsultantDealHelperSO.h"
#include "trade/CountrySO.h"
#include "trade/DealNegotiation.h"
#include "trade/DealPageManager.h"
#include "trade/MissionIO.h"
#include "trade/RunningMission.h"

namespace {

const ResourcesDefaultValuesSO* BaseValues() {
  return GameInstance::Instance ? GameInstance::Instance->ResourcesDefaultValues : nullptr;
}

bool Holds(const std::vector<Resource>& list, ResourceType type) {
  return std::any_of(list.begin(), list.end(),
                     [&](const Resource& entry) { return entry.Source == type; });
}

void SetActive(engine::GameObject* object, bool active) {
  if (object != nullptr) object->SetActive(active);
}

}  // namespace

// --- prices and capacity -------------------------------------------------------------------------

float DealFormUI::IranPrice(ResourceType type, PriceSide side) const {
  // Stands in when there is no mission or the player has no resources there, so the price is still
  // resolved with the base values passed along.
  static const std::vector<Resource> none;
  MissionIO* mission = RunningMission();
  const std::vector<Resource>& list =
      mission && mission->IranResources ? mission->IranResources->AllPossibleResources : none;
  return ResolvePrice(list, type, side, Country::Iran, BaseValues());
}

float DealFormUI::DealerPrice(ResourceType type, PriceSide side) const {
  MissionIO* mission = RunningMission();
  // Without a running mission the partner has no prices and each one reads as 0.
  return mission ? mission->PartnerPrice(type, side) : 0.0f;
}

bool DealFormUI::HasEnoughCapacity(ResourceType type) const {
  // A unit that fills the side exactly still fits: with a capacity of 100 and a load of 90, a unit
  // needing 10 passes and one needing 11 does not. The owner's prices go first and the other
  // side's second, as in the load calculation.
  return FullCapacity >= CurrentOfferCapacity + deal::OfferUnitRoom(type, Iran(), Dealer());
}

bool DealFormUI::DealerHasEnoughCapacity(ResourceType type) const {
  return DealerFullCapacity >=
         CurrentDealerOfferCapacity + deal::OfferUnitRoom(type, Dealer(), Iran());
}

// The load is worked out anew from all the lines rather than adjusted by one unit, so it cannot
// drift away from the offer.
float DealFormUI::CalculateResourceCapacity() const {
  return deal::OfferSideLoad(WhatIranOffer, Iran(), Dealer());
}

float DealFormUI::CalculateDealerResourceCapacity() const {
  return deal::OfferSideLoad(WhatDealerOffer, Dealer(), Iran());
}

// The returned function holds a pointer to this form and looks the price up at the moment it is
// called, so it must not outlive the form.
deal::UnitPrice DealFormUI::Iran() const {
  return [this](ResourceType type, PriceSide side) { return IranPrice(type, side); };
}

deal::UnitPrice DealFormUI::Dealer() const {
  return [this](ResourceType type, PriceSide side) { return DealerPrice(type, side); };
}

void DealFormUI::UpdateCapacityBars() {
  auto bar = [](float load, float full) {
    // A load of 30 in a capacity of 120 gives 0.25. A load above the capacity stays at 1, and a
    // capacity of 0 gives an empty bar instead of a division by zero.
    return full > 0.0f ? std::clamp(load / full, 0.0f, 1.0f) : 0.0f;
  };
  CapacityProgressValue = bar(CurrentOfferCapacity, FullCapacity);
  CapacityDealerProgressValue = bar(CurrentDealerOfferCapacity, DealerFullCapacity);
  // Each fill is pinned at its outer end by its pivot (the player's at the right, the
  // partner's at the left), so its scale alone grows it from that end.
  if (engine::RectTransform* fill = CapacityProgress.Get())
    fill->SetScale({CapacityProgressValue, 1.0f});
  if (engine::RectTransform* fill = CapacityDealerProgress.Get())
    fill->SetScale({CapacityDealerProgressValue, 1.0f});
}

// --- opening and closing -------------------------------------------------------------------------

void DealFormUI::InitUI(bool negotation) {
  GetGameObject().SetActive(true);
  const char* opening = negotation ? "A_DealPage_Negotiation" : "A_DealPage_Open";
  // Stays 0 without an animator, and the items are then placed after a single frame.
  float length = 0.0f;
  if (engine::Animator* anim = AnimComp.Get()) {
    anim->Play(opening);
    length = anim->StateLength(opening);
  }
  // Opening again during the animation replaces the waiting routine, so the items are placed once,
  // timed by the newest opening.
  if (OpeningRoutine.IsSet()) StopRoutine(OpeningRoutine);
  OpeningRoutine = StartRoutine(PlaceItemsAfterOpening(length));
  ResetScrolls(false);

  DefaultIranResource.clear();
  DefaultDealerResource.clear();
  MissionIO* mission = RunningMission();
  if (mission != nullptr) {
    if (mission->IranResources) {
      for (const Resource& entry : mission->IranResources->AllPossibleResources) {
        if (entry.DoNotShowOnInventory) continue;
        // Units already in the offer are taken off the stock shown: 10 held with 3 offered leaves
        // 7. Only the form's working list gets this number; the mission's own count is not
        // touched.
        int32_t offered = 0;
        for (const SimpleOfferItemData& line : WhatIranOffer)
          if (line.SourceType == entry.Source) offered += line.ResourceCount;
        DefaultIranResource.push_back({Country::Iran, entry.Source, entry.Count - offered});
      }
    }
    if (CountrySO* partner = mission->CurrentDealerCountry) {
      for (const Resource& entry : partner->AllPossibleResources)
        if (!entry.DoNotShowOnInventory)
          DefaultDealerResource.push_back({partner->_Country, entry.Source, entry.Count});
    }
    // Both sides get the same capacity. Without mission data the values from before stay.
    if (mission->MissionData != nullptr)
      FullCapacity = DealerFullCapacity = mission->MissionData->MissionDealCapacity;
  }

  // Selecting a tab draws the inventory from the working lists, so this has to follow their
  // filling.
  SelectTab(Side::Iran, Tab::All);
  SelectTab(Side::Dealer, Tab::All);

  const Country selected = DealPage ? DealPage->SelectedCountry() : Country::Iran;
  if (const CountryVisualProperties* visual = GameInstance::CountryVisuals(selected)) {
    if (DealerFlag) DealerFlag->SetSprite(visual->BigFlag);
    if (DealerName) DealerName->SetText(visual->Name);
  }

  CurrentOfferCapacity = 0.0f;
  CurrentDealerOfferCapacity = 0.0f;
  UpdateCapacityBars();
  UpdateInfoTexts();
  SetActive(TradeQualityLogGroup.Get(), false);
}

void DealFormUI::CloseDealForm() {
  ResetData();
  GetGameObject().SetActive(false);
}

void DealFormUI::ResetData() {
  DefaultIranResource.clear();
  DefaultDealerResource.clear();
  WhatIranOffer.clear();
  WhatDealerOffer.clear();
  ClearItems(ResourceUIItemsOnIranInventory);
  ClearItems(ResourceUIItemsOnDealerInventory);
  ClearItems(ResourceUIItemsOnIranOfferBox);
  ClearItems(ResourceUIItemsOnDealerOfferBox);
  // The result mode hides several of these parts and a refusal hides two of the buttons, so a
  // reset must bring them back before the form is used for composing again.
  SetActive(CapacityFullObject.Get(), true);
  SetActive(CapacityDealerFullObject.Get(), true);
  SetActive(SendRequestButton.Get(), true);
  SetActive(RightInventory.Get(), true);
  SetActive(LeftInventory.Get(), true);
  SetActive(ResultButtonsGroup.Get(), false);
  SetActive(AcceptButton.Get(), true);
  SetActive(RejectButton.Get(), true);
  SetActive(NegotiationButton.Get(), true);
  if (engine::UIImage* sigil = SigilBack.Get()) {
    sigil->SetColor(kSigilResetColor);
    sigil->GetGameObject().SetActive(false);
  }
}

void DealFormUI::OnDisable() {
  // The boxes' hiding routines stop with the form, so the boxes go now.
  HideMessages();
  // Only the handle is dropped, because the routine stops with the form. A handle left here would
  // look like an opening still under way when InitUI runs next.
  OpeningRoutine = {};
}

engine::Routine DealFormUI::PlaceItemsAfterOpening(float seconds) {
  co_await engine::WaitForSeconds{seconds};
  co_await engine::WaitFrames{1};
  // The handle is cleared as soon as the waiting is over, so a later opening does not try to stop
  // a routine that has done its work.
  OpeningRoutine = {};
  engine::Log::Info("UpdateItemPositionInDealInventory");
  Event_OnInventoryOpened();
}

void DealFormUI::Event_OnInventoryOpened() {
  // The grids place the items; they are only told to look again.
  for (engine::GameObject* root : {IranInventoryRoot.Get(), DealerOfferRoot.Get()})
    if (root != nullptr)
      if (auto* grid = root->GetComponent<engine::LayoutGroup>()) grid->MarkDirty();
}

void DealFormUI::ResetScrolls(bool offerBoxesOnly) {
  for (engine::UIScrollView* scroll : {IranOfferScroll.Get(), DealerOfferScroll.Get()})
    if (scroll != nullptr) scroll->ScrollTo(0.0f);
  // The result mode asks for the offer boxes only, since it hides both inventories.
  if (offerBoxesOnly) return;
  for (engine::UIScrollView* scroll : {IranInventoryScroll.Get(), DealerInventoryScroll.Get()})
    if (scroll != nullptr) scroll->ScrollTo(0.0f);
}

// --- items ---------------------------------------------------------------------------------------

ResourceItemOnTradeTemplate* DealFormUI::MakeItem(engine::GameObject* root,
                                                  const SimpleOfferItemData& line,
                                                  bool onOfferBox) {
  // A missing template or root gives null. The methods that draw the lists then skip that line and
  // go on with the next.
  if (ResourceTemplate == nullptr || root == nullptr) return nullptr;
  engine::GameObject& object = GetScene().Instantiate(*ResourceTemplate, root);
  // Named by resource, so each item has a path of its own ("Content/Oil").
  object.SetName(std::string(engine::EnumName(line.SourceType)));
  auto* item = object.GetComponent<ResourceItemOnTradeTemplate>();
  if (item == nullptr) return nullptr;
  item->InitForDealForm(line, onOfferBox, this);
  if (onOfferBox)
    if (auto* rect = object.GetComponent<engine::RectTransform>())
      rect->SetScale({OfferItemScale, OfferItemScale});
  return item;
}

void DealFormUI::Place(ResourceItemOnTradeTemplate& item, size_t index) {
  // The list's grid orders by child index and keeps the list packed.
  item.GetGameObject().SetSiblingIndex(index);
}

void DealFormUI::ClearItems(ItemList& list) {
  for (const engine::Ref<ResourceItemOnTradeTemplate>& ref : list)
    if (ResourceItemOnTradeTemplate* item = ref.Get()) GetScene().Destroy(item->GetGameObject());
  list.clear();
}

ResourceItemOnTradeTemplate* DealFormUI::FindItem(const ItemList& list, ResourceType type) {
  for (const engine::Ref<ResourceItemOnTradeTemplate>& ref : list)
    if (ResourceItemOnTradeTemplate* item = ref.Get(); item && item->ItemData.SourceType == type)
      return item;
  return nullptr;
}

// The pointer leads into the vector itself, so it is good only until a line is added to or erased
// from that vector.
SimpleOfferItemData* DealFormUI::FindLine(OfferLines& lines, ResourceType type) {
  for (SimpleOfferItemData& line : lines)
    if (line.SourceType == type) return &line;
  return nullptr;
}

bool DealFormUI::HatedBy(Country hater, ResourceType type) const {
  MissionIO* mission = RunningMission();
  if (mission == nullptr) return false;
  // Any country other than Iran means the current partner, whichever one is passed in. With no
  // mission or no partner nothing counts as hated.
  const CountrySO* country =
      hater == Country::Iran ? mission->IranResources.get() : mission->CurrentDealerCountry;
  return country != nullptr && Holds(country->AllHateResources, type);
}

void DealFormUI::UpdateIranInventory() {
  // Iran stands for "no partner" here, and in that case no item is marked as hated.
  const Country partner = [&] {
    MissionIO* mission = RunningMission();
    return mission && mission->CurrentDealerCountry ? mission->CurrentDealerCountry->_Country
                                                    : Country::Iran;
  }();
  // Collects the items that stay on show. An item already there for a resource is kept and only
  // its count changes, so a tap does not rebuild the whole inventory. The size of this list is the
  // next free place, which means a line that ran out leaves no gap.
  ItemList ordered;
  for (const SimpleOfferItemData& line : DefaultIranResource) {
    ResourceItemOnTradeTemplate* item = FindItem(ResourceUIItemsOnIranInventory, line.SourceType);
    if (line.ResourceCount <= 0) continue;
    if (item != nullptr) {
      item->UpdateItemCount(line.ResourceCount);
    } else {
      item = MakeItem(IranInventoryRoot.Get(), line, false);
      if (item == nullptr) continue;
      if (partner != Country::Iran && HatedBy(partner, line.SourceType)) item->SetHateMode();
    }
    Place(*item, ordered.size());
    ordered.emplace_back(item);
  }
  // Items whose line ran out go.
  for (const engine::Ref<ResourceItemOnTradeTemplate>& ref : ResourceUIItemsOnIranInventory)
    if (ResourceItemOnTradeTemplate* item = ref.Get();
        item && std::none_of(ordered.begin(), ordered.end(),
                             [&](const auto& kept) { return kept.Get() == item; }))
      GetScene().Destroy(item->GetGameObject());
  ResourceUIItemsOnIranInventory = std::move(ordered);
}

void DealFormUI::UpdateDealerInventory() {
  // The partner's items are built from nothing each time. Composing does not lower the partner's
  // counts, so adding or removing a unit does not need this redraw.
  ClearItems(ResourceUIItemsOnDealerInventory);
  for (const SimpleOfferItemData& line : DefaultDealerResource) {
    ResourceItemOnTradeTemplate* item = MakeItem(DealerInventoryRoot.Get(), line, false);
    if (item == nullptr) continue;
    if (HatedBy(Country::Iran, line.SourceType)) item->SetHateMode();
    Place(*item, ResourceUIItemsOnDealerInventory.size());
    ResourceUIItemsOnDealerInventory.emplace_back(item);
  }
}

void DealFormUI::FillLoveList(Side side, Tab tab) {
  MissionIO* mission = RunningMission();
  const CountrySO* country = nullptr;
  if (mission != nullptr)
    country = side == Side::Iran ? mission->IranResources.get() : mission->CurrentDealerCountry;
  ItemList& list =
      side == Side::Iran ? ResourceUIItemsOnIranInventory : ResourceUIItemsOnDealerInventory;
  engine::GameObject* root =
      side == Side::Iran ? IranInventoryRoot.Get() : DealerInventoryRoot.Get();
  // Emptied before the country is tested, so a side without a country shows nothing rather than
  // the items of the tab before.
  ClearItems(list);
  if (country == nullptr) return;
  const std::vector<Resource>& loves =
      tab == Tab::LoveToBuy ? country->LoveToBuyResources : country->LoveToSellResources;
  for (const Resource& entry : loves) {
    // Information only: nothing can be taken from these lists.
    ResourceItemOnTradeTemplate* item = MakeItem(root, {country->_Country, entry.Source, 0}, false);
    if (item == nullptr) continue;
    item->SetHateMode();
    item->DisableCountGroup();
    Place(*item, list.size());
    list.emplace_back(item);
  }
}

// Brings the drawn box in line with the offer: an item whose line still has units is updated in
// place, a new line gets an item, and an item without units is destroyed. The lines themselves are
// not changed, which lets RemoveOfferedResource hold a pointer to one of them across this call.
void DealFormUI::DrawOfferBox(Side side) {
  OfferLines& lines = side == Side::Iran ? WhatIranOffer : WhatDealerOffer;
  ItemList& list =
      side == Side::Iran ? ResourceUIItemsOnIranOfferBox : ResourceUIItemsOnDealerOfferBox;
  engine::GameObject* root = side == Side::Iran ? IranOfferRoot.Get() : DealerOfferRoot.Get();
  ItemList ordered;
  for (const SimpleOfferItemData& line : lines) {
    ResourceItemOnTradeTemplate* item = FindItem(list, line.SourceType);
    if (line.ResourceCount <= 0) continue;
    if (item != nullptr)
      item->UpdateItemCount(line.ResourceCount);
    else
      item = MakeItem(root, line, true);
    if (item == nullptr) continue;
    Place(*item, ordered.size());
    ordered.emplace_back(item);
  }
  for (const engine::Ref<ResourceItemOnTradeTemplate>& ref : list)
    if (ResourceItemOnTradeTemplate* item = ref.Get();
        item && std::none_of(ordered.begin(), ordered.end(),
                             [&](const auto& kept) { return kept.Get() == item; }))
      GetScene().Destroy(item->GetGameObject());
  list = std::move(ordered);
}

void DealFormUI::UpdateInfoTexts() {
  // Each side's text shows only while that side of the offer has no lines.
  SetActive(IranOfferInfoTextObject.Get(), WhatIranOffer.empty());
  SetActive(DealerOfferInfoTextObject.Get(), WhatDealerOffer.empty());
}

// --- tabs ----------------------------------------------------------------------------------------

void DealFormUI::SelectTab(Side side, Tab tab) {
  const bool iran = side == Side::Iran;
  // These arrays must follow the order of the Tab values, because the chosen tab is found by
  // comparing the index with the number of the enumerator.
  engine::UIButton* tabs[3] = {iran ? Iran_Tab_All.Get() : Dealer_Tab_All.Get(),
                               iran ? Iran_Tab_LoveToBuy.Get() : Dealer_Tab_LoveToBuy.Get(),
                               iran ? Iran_Tab_LoveToSell.Get() : Dealer_Tab_LoveToSell.Get()};
  engine::UIImage* icons[3] = {
      iran ? Iran_Tab_All_Icon.Get() : Dealer_Tab_All_Icon.Get(),
      iran ? Iran_Tab_LoveToBuy_Icon.Get() : Dealer_Tab_LoveToBuy_Icon.Get(),
      iran ? Iran_Tab_LoveToSell_Icon.Get() : Dealer_Tab_LoveToSell_Icon.Get()};
  const engine::Color chosen = iran ? Iran_Tab_DefaultColor : Dealer_Tab_DefaultColor;
  for (int i = 0; i < 3; ++i) {
    const bool selected = i == static_cast<int>(tab);
    if (engine::UIButton* button = tabs[i]) {
      // The tab on show cannot be tapped again, which spares a rebuild of the list it already
      // displays.
      button->Interactable = !selected;
      if (auto* image = button->GetGameObject().GetComponent<engine::UIImage>())
        image->SetColor(selected ? chosen : kTabUnselectedColor);
    }
    if (icons[i] != nullptr)
      icons[i]->SetColor(selected ? engine::Color{255, 255, 255, 255} : kTabUnselectedIconColor);
  }
  if (tab != Tab::All)
    FillLoveList(side, tab);
  else if (iran)
    UpdateIranInventory();
  else
    UpdateDealerInventory();
}

void DealFormUI::Button_FillIranInventoryWithAllResources() {
  SelectTab(Side::Iran, Tab::All);
}
void DealFormUI::Button_FillIranInventoryWithLoveToBuyResources() {
  SelectTab(Side::Iran, Tab::LoveToBuy);
}
void DealFormUI::Button_FillIranInventoryWithLoveToSellResources() {
  SelectTab(Side::Iran, Tab::LoveToSell);
}
void DealFormUI::Button_FillDealerInventoryWithAllResources() {
  SelectTab(Side::Dealer, Tab::All);
}
void DealFormUI::Button_FillDealerInventoryWithLoveToBuyResources() {
  SelectTab(Side::Dealer, Tab::LoveToBuy);
}
void DealFormUI::Button_FillDealerInventoryWithLoveToSellResources() {
  SelectTab(Side::Dealer, Tab::LoveToSell);
}

// --- composing the offer -------------------------------------------------------------------------

void DealFormUI::AddNewOfferItem(const SimpleOfferItemData& newItem) {
  // Resource and side are read at the start because the redraws below can destroy items. Nothing
  // after those redraws looks at newItem.
  const ResourceType type = newItem.SourceType;
  const bool dealers = newItem.OwnerCountry != Country::Iran;
  // Capacity and the other side's lines are tested before anything changes, so a unit that is
  // turned away leaves lines, stock and load as they were.
  if (dealers ? !DealerHasEnoughCapacity(type) : !HasEnoughCapacity(type)) {
    ShowMessage(FullCapacityMessage.Get(), kMessageSeconds, false);
    return;
  }
  // One resource is never on both sides of an offer.
  if (FindLine(dealers ? WhatIranOffer : WhatDealerOffer, type) != nullptr) {
    ShowMessage(dealers ? ItemExistOnIranOfferMSGBox.Get() : ItemExistOnDealerOfferMSGBox.Get(),
                kMessageSeconds, true);
    return;
  }
  OfferLines& offer = dealers ? WhatDealerOffer : WhatIranOffer;
  // The count carried by newItem is ignored, since a call adds one unit. The first call for a
  // resource makes a line of 1, and a second raises that same line to 2 instead of making another.
  if (SimpleOfferItemData* line = FindLine(offer, type)) {
    ++line->ResourceCount;
  } else {
    SimpleOfferItemData added = SimpleOfferItemData::Clone(newItem);
    added.ResourceCount = 1;
    offer.push_back(added);
  }
  if (dealers) {
    DrawOfferBox(Side::Dealer);
    CurrentDealerOfferCapacity = CalculateDealerResourceCapacity();
  } else {
    // The unit leaves the form's working stock, and the redraw of the inventory below shows one
    // less. The mission's stock is not changed by composing.
    if (SimpleOfferItemData* held = FindLine(DefaultIranResource, type)) --held->ResourceCount;
    DrawOfferBox(Side::Iran);
    UpdateIranInventory();
    CurrentOfferCapacity = CalculateResourceCapacity();
  }
  UpdateCapacityBars();
  UpdateInfoTexts();
  // Looked up after the drawing, because the first unit of a resource gets its item only there.
  if (ResourceItemOnTradeTemplate* item =
          FindItem(dealers ? ResourceUIItemsOnDealerOfferBox : ResourceUIItemsOnIranOfferBox, type))
    item->PlayAddEffect();
}

void DealFormUI::RemoveOfferedResource(const SimpleOfferItemData& newItem) {
  const ResourceType type = newItem.SourceType;
  const bool dealers = newItem.OwnerCountry != Country::Iran;
  OfferLines& offer = dealers ? WhatDealerOffer : WhatIranOffer;
  SimpleOfferItemData* line = FindLine(offer, type);
  // A resource that is not in the offer is ignored, so the working stock cannot gain a unit that
  // was never taken from it.
  if (line == nullptr) return;
  --line->ResourceCount;
  DrawOfferBox(dealers ? Side::Dealer : Side::Iran);
  // A line of 1 falls to 0, the box drops its item, and the line is erased here. Left in the list,
  // it would still count as present when the same resource is added to the other side, and it
  // would keep an empty offer from being recognised on sending. The line pointer must not be used
  // after this.
  if (line->ResourceCount <= 0)
    std::erase_if(offer, [&](const SimpleOfferItemData& l) { return l.SourceType == type; });
  if (dealers) {
    CurrentDealerOfferCapacity = CalculateDealerResourceCapacity();
  } else {
    // The unit returns to the working stock before the redraw, so a resource whose item had gone
    // at 0 gets one again.
    if (SimpleOfferItemData* held = FindLine(DefaultIranResource, type)) ++held->ResourceCount;
    UpdateIranInventory();
    CurrentOfferCapacity = CalculateResourceCapacity();
  }
  UpdateCapacityBars();
  UpdateInfoTexts();
  if (ResourceItemOnTradeTemplate* item = FindItem(
          dealers ? ResourceUIItemsOnDealerInventory : ResourceUIItemsOnIranInventory, type))
    item->PlayAddEffect();
}

// --- messages ------------------------------------------------------------------------------------

void DealFormUI::ShowMessage(engine::GameObject* box, float seconds, bool restart) {
  if (box == nullptr) return;
  // Each box has one entry, found by its pointer, so several boxes can count down side by side.
  // The entry stays after its routine ends and is used again the next time.
  auto timer = std::find_if(MessageTimers.begin(), MessageTimers.end(),
                            [&](const MessageTimer& t) { return t.Box == box; });
  if (timer != MessageTimers.end() && timer->Routine.IsSet()) {
    // The capacity box is left to finish its second; the others show for a full one again.
    if (!restart) return;
    StopRoutine(timer->Routine);
  }
  box->SetActive(true);
  if (timer == MessageTimers.end()) timer = MessageTimers.insert(MessageTimers.end(), {box, {}});
  timer->Routine = StartRoutine(HideMessageLater(box, seconds));
}

engine::Routine DealFormUI::HideMessageLater(engine::GameObject* box, float seconds) {
  co_await engine::WaitForSeconds{seconds};
  // The entry is searched for by its box because the vector may have grown during the wait. The
  // emptied handle tells ShowMessage that no countdown is running for this box.
  for (MessageTimer& timer : MessageTimers)
    if (timer.Box == box) timer.Routine = {};
  box->SetActive(false);
}

void DealFormUI::HideMessages() {
  for (engine::GameObject* box : {EmptyDealMessageBox.Get(), ItemExistOnIranOfferMSGBox.Get(),
                                  ItemExistOnDealerOfferMSGBox.Get(), FullCapacityMessage.Get(),
                                  ResourceChangedMessageBox.Get()})
    SetActive(box, false);
  MessageTimers.clear();
}

// --- sending and the answer ----------------------------------------------------------------------

void DealFormUI::Button_SendOfferToDealer() {
  // Both sides need at least one line; an offer that only gives or only takes is not sent, and the
  // form stays open with its lines.
  if (WhatIranOffer.empty() || WhatDealerOffer.empty()) {
    ShowMessage(EmptyDealMessageBox.Get(), kMessageSeconds, true);
    return;
  }
  // The page may close the form while it sends, which empties the lines.
  const OfferLines iran = WhatIranOffer;
  const OfferLines dealer = WhatDealerOffer;
  if (DealPageManager* page = DealPage.Get()) page->SendOfferToDealer(iran, dealer);
  CloseDealForm();
  // Raised after the closing, so listeners find the form's lines already emptied.
  RaiseIfSet(SendRequestEvent);
  PlayBankFX(&AudioBankSO::SFX_SendOffer, false);
}

void DealFormUI::InitResultMode() {
  GetGameObject().SetActive(true);
  ResetScrolls(true);
  SetActive(SendRequestButton.Get(), false);
  SetActive(RightInventory.Get(), false);
  SetActive(LeftInventory.Get(), false);
  // Hidden before the check for a refusal below, which may show the sigil again in the colour of
  // failure. The other order would wipe out that mark.
  if (engine::UIImage* sigil = SigilBack.Get()) sigil->GetGameObject().SetActive(false);
  SetActive(TradeQualityLogGroup.Get(), true);

  MissionIO* mission = RunningMission();
  CountrySO* partner = mission ? mission->CurrentDealerCountry : nullptr;
  if (partner == nullptr || !partner->_DealRequestData) return;
  const DealRequestData& request = *partner->_DealRequestData;
  // The lines are replaced by those of the request before the check and the refusal, because both
  // work on them.
  WhatIranOffer.clear();
  WhatDealerOffer.clear();
  for (const Resource& entry : request.AllResourceFromIran)
    WhatIranOffer.push_back({Country::Iran, entry.Source, entry.Count});
  for (const Resource& entry : request.AllResourceToDealer)
    WhatDealerOffer.push_back({Country::Iran, entry.Source, entry.Count});

  float resultAV = 0.0f;
  // The trade is checked once more when the result opens. An offer that the partner has not
  // rejected still ends as a refusal if this check fails.
  const bool accepted = mission->CheckTradeIsPossible(WhatIranOffer, WhatDealerOffer, resultAV);
  // Each opening of a refused offer's result records the refusal again.
  if (partner->CountryDecisionStep == CountryDecisionSteps::DealRejected || !accepted)
    Button_RejectDeal();

  // The page's own consultant comes first, then the one of the game instance. With neither, the
  // two grade texts stay as they are.
  const ConsultantDealHelperSO* consultant =
      DealPage && DealPage->ConsultantDealHelperData
          ? DealPage->ConsultantDealHelperData
          : (GameInstance::Instance
                 ? GameInstance::Instance->ConsultantDealHelperData.As<ConsultantDealHelperSO>()
                 : nullptr);
  if (consultant != nullptr) {
    if (TradeQualityText_Iran)
      TradeQualityText_Iran->SetText(consultant->GetGeneralStatusText(request.IRDealQuality.Mode));
    if (TradeQualityText_Delear)
      TradeQualityText_Delear->SetText(
          consultant->GetGeneralStatusText(request.DealerDealQuality.Mode));
  }

  DrawOfferBox(Side::Iran);
  DrawOfferBox(Side::Dealer);
  // Comes after the drawing, since that is what makes the items. The offer on show can be answered
  // here but not changed by tapping.
  for (ItemList* list : {&ResourceUIItemsOnIranOfferBox, &ResourceUIItemsOnDealerOfferBox})
    for (const engine::Ref<ResourceItemOnTradeTemplate>& ref : *list)
      if (ResourceItemOnTradeTemplate* item = ref.Get()) item->SetTappable(false);
  UpdateInfoTexts();
  SetActive(CapacityFullObject.Get(), false);
  SetActive(CapacityDealerFullObject.Get(), false);
  SetActive(ResultButtonsGroup.Get(), true);
}

bool DealFormUI::ResourceChanged() const {
  MissionIO* mission = RunningMission();
  CountrySO* partner = mission ? mission->CurrentDealerCountry : nullptr;
  if (partner == nullptr || !partner->_DealRequestData || !mission->IranResources) return false;
  const std::vector<Resource>& held = mission->IranResources->AllPossibleResources;
  // Only the player's side is compared; the partner's stock plays no part.
  for (const Resource& line : partner->_DealRequestData->AllResourceFromIran) {
    auto entry = std::find_if(held.begin(), held.end(), [&](const Resource& e) {
      return e.Source == line.Source && e.Count > 0;
    });
    // One short line is enough: 5 units asked against 3 held counts as changed, and so does a
    // resource with nothing left. Holding more than was asked does not.
    if (entry == held.end() || entry->Count < line.Count) return true;
  }
  return false;
}

void DealFormUI::ShowSigil(bool succeed) {
  if (engine::UIImage* sigil = SigilBack.Get()) {
    sigil->GetGameObject().SetActive(true);
    sigil->SetColor(succeed ? SigilSucceedColor : SigilFailedColor);
  }
  if (SigilTextLabel) SigilTextLabel->SetText(succeed ? SigilTextSucceed : SigilTextFailed);
}

void DealFormUI::Button_AcceptDeal() {
  // A trade whose goods are no longer all held is not settled. The form goes back to composing
  // with what can still be offered, and the message is shown after that rebuild.
  if (ResourceChanged()) {
    Button_NegotiationDeal();
    ShowMessage(ResourceChangedMessageBox.Get(), kResourceChangedSeconds, true);
    return;
  }
  PlayBankFXOnce(&AudioBankSO::SFX_AcceptDealButton);
  DealPageManager* page = DealPage.Get();
  if (page != nullptr) page->ShowTransferAnim(WhatIranOffer, WhatDealerOffer);
  // With the buttons gone, the same result cannot be accepted a second time from this form.
  SetActive(ResultButtonsGroup.Get(), false);
  ShowSigil(true);
  // The page sends the cargo; without it the trade still stands.
  if (MissionIO* mission = RunningMission())
    deal::SettleOffer(*mission, WhatIranOffer, WhatDealerOffer);
  // The page is told after the goods are settled, and the event follows last.
  if (page != nullptr) page->AcceptDeal();
  RaiseIfSet(AcceptEvent);
}

// Serves the player's own refusal and also InitResultMode, which calls it for an offer that was
// turned down. The offer lines must be filled by then, as they go into the record.
void DealFormUI::Button_RejectDeal() {
  PlayBankFXOnce(&AudioBankSO::SFX_RejectDealButton);
  SetActive(ResultButtonsGroup.Get(), true);
  ShowSigil(false);
  // The record only: the page's RejectDeal below gives the partner its failure.
  if (MissionIO* mission = RunningMission()) mission->OnTradeReject(WhatDealerOffer, WhatIranOffer);
  // After a refusal negotiating is the one answer left. The two buttons hidden here come back with
  // the next ResetData.
  SetActive(AcceptButton.Get(), false);
  SetActive(RejectButton.Get(), false);
  SetActive(NegotiationButton.Get(), true);
  if (DealPageManager* page = DealPage.Get()) page->RejectDeal();
  RaiseIfSet(RejectEvent);
}

void DealFormUI::Button_NegotiationDeal() {
  PlayBankFXOnce(&AudioBankSO::SFX_NegotiationDealButton);
  MissionIO* mission = RunningMission();
  CountrySO* partner = mission ? mission->CurrentDealerCountry : nullptr;
  // The request outlives the form's lines, which the reset empties.
  std::optional<DealRequestData> request;
  if (partner != nullptr) request = partner->_DealRequestData;
  // The reset has to come before InitUI. With the old lines still there, InitUI would take their
  // units off the working stock, and adding them again below would take them off a second time.
  ResetData();
  InitUI(true);
  // A request is set only when a partner was found, and a partner only when there is a mission, so
  // the mission needs no test of its own here.
  if (request && mission->IranResources) {
    const std::vector<Resource>& held = mission->IranResources->AllPossibleResources;
    for (const Resource& line : request->AllResourceFromIran) {
      auto entry = std::find_if(held.begin(), held.end(), [&](const Resource& e) {
        return e.Source == line.Source && e.Count > 0;
      });
      if (entry == held.end()) {
        engine::Log::Info(std::string(engine::EnumName(line.Source)) +
                          " : Resource doesn't exist anymore");
        continue;
      }
      // The player offers again what is still held: of 5 units asked with 3 left, 3 are added.
      // They go in one at a time through AddNewOfferItem, so the tests for capacity and for the
      // other side apply to each. The held count is the mission's and does not fall during this
      // loop.
      const int32_t units = std::min(entry->Count, line.Count);
      for (int32_t i = 0; i < units; ++i) AddNewOfferItem({Country::Iran, line.Source, 1});
    }
    // The partner's side relies on InitUI having selected the tab with all resources, which made
    // the items searched here. A resource without an item is passed over.
    for (const Resource& line : request->AllResourceToDealer) {
      if (line.Count <= 0) continue;
      // Each unit goes through the partner's item as a tap would, with its tests and sound.
      for (int32_t i = 0; i < line.Count; ++i)
        if (ResourceItemOnTradeTemplate* item =
                FindItem(ResourceUIItemsOnDealerInventory, line.Source))
          item->Button_ResourceSelect();
    }
  }
  StartRoutine(ReinitOfferBoxesLater());
  RaiseIfSet(NegotiationEvent);
}

engine::Routine DealFormUI::ReinitOfferBoxesLater() {
  // The items were added while the form was still opening, so the grids of both offer boxes are
  // told to look again some frames later.
  co_await engine::WaitFrames{kOfferBoxReinitFrames};
  for (engine::GameObject* root : {IranOfferRoot.Get(), DealerOfferRoot.Get()})
    if (root != nullptr)
      if (auto* grid = root->GetComponent<engine::LayoutGroup>()) grid->MarkDirty();
}
