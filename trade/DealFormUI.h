/*
 * Keeps one trade offer on screen while the player builds it, sends it and answers the result.
 * Each country has a list of goods and a list of offered lines. Every list of lines has a matching
 * list of item objects, and each side's load is measured against that side's capacity. Reflect
 * publishes the references, colours and button handlers by name, while lines, items, loads and
 * timers stay out of it as run-time state. Much of the form exists once per country, so several
 * private helpers take a Side to pick between twin members.
 */
#pragma once

#include <string>
#include <vector>

#include "core/Channels.h"
#include "core/Country.h"
#include "core/ResourceTables.h"
#include "engine/Animator.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Scene.h"
#include "engine/ui/Controls.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIGraphics.h"
#include "trade/Offers.h"
#include "trade/ResourceItemOnTradeTemplate.h"

// The class only names DealPageManager inside a Ref, so the declaration is enough here. A source
// file that uses the page's members has to include its header.
class DealPageManager;
class MissionIO;

// The offer form of the deal page: the player's and the partner's goods, the two sides of the
// offer with their capacity bars, sending, and the partner's answer with accept, reject and
// negotiate. The deal page opens and closes it. Persian reads right to left, so the player's
// side is on the right.
class DealFormUI : public engine::Component {
  TOLVARIS_COMPONENT(DealFormUI)
 public:
  // These constants are fixed at compile time and are not registered in Reflect, so changing one
  // takes a rebuild. OfferItemScale and the sigil colours, by contrast, can be set through
  // reflection.
  static constexpr float kMessageSeconds = 1.0f;
  static constexpr float kResourceChangedSeconds = 2.0f;
  // A count of frames, not seconds, so the real delay follows the frame rate: 30 frames last half
  // a second at 60 frames per second and a full second at 30.
  static constexpr int kOfferBoxReinitFrames = 30;
  // The tabs not chosen, and their icons.
  static constexpr engine::Color kTabUnselectedColor{128, 128, 128, 255};
  static constexpr engine::Color kTabUnselectedIconColor{128, 128, 128, 255};
  // White at about half opacity (128 of 255). The success and failure colours below default to
  // full opacity, so a sigil that has been decided also stands out by being solid.
  static constexpr engine::Color kSigilResetColor{255, 255, 255, 128};

  engine::Ref<DealPageManager> DealPage;
  // A plain pointer that starts null and is filled through Reflect. The class declares no
  // destructor, so the form does not own the template and never frees it.
  const engine::ObjectTemplate* ResourceTemplate = nullptr;
  // Where the four lists' items are made (each the content of its scrolling view).
  engine::Ref<engine::GameObject> IranInventoryRoot;
  engine::Ref<engine::GameObject> DealerInventoryRoot;
  engine::Ref<engine::GameObject> IranOfferRoot;
  engine::Ref<engine::GameObject> DealerOfferRoot;
  engine::Ref<engine::UIScrollView> IranInventoryScroll;
  engine::Ref<engine::UIScrollView> DealerInventoryScroll;
  engine::Ref<engine::UIScrollView> IranOfferScroll;
  engine::Ref<engine::UIScrollView> DealerOfferScroll;
  // Offer-box items are drawn smaller than inventory items.
  float OfferItemScale = 0.75f;
  engine::Ref<engine::Animator> AnimComp;

  engine::Ref<engine::UIImage> DealerFlag;
  engine::Ref<engine::UIText> DealerName;
  engine::Ref<engine::GameObject> SendRequestButton;
  engine::Ref<engine::GameObject> RightInventory;
  engine::Ref<engine::GameObject> LeftInventory;
  // Three tabs for each side, in the same order as the Tab enum, with a parallel set of icons
  // below. A new tab needs a button, an icon, an enum value, a handler for each side and the
  // matching Reflect entries.
  engine::Ref<engine::UIButton> Iran_Tab_All;
  engine::Ref<engine::UIButton> Iran_Tab_LoveToBuy;
  engine::Ref<engine::UIButton> Iran_Tab_LoveToSell;
  engine::Ref<engine::UIButton> Dealer_Tab_All;
  engine::Ref<engine::UIButton> Dealer_Tab_LoveToBuy;
  engine::Ref<engine::UIButton> Dealer_Tab_LoveToSell;
  engine::Ref<engine::UIImage> Iran_Tab_All_Icon;
  engine::Ref<engine::UIImage> Iran_Tab_LoveToBuy_Icon;
  engine::Ref<engine::UIImage> Iran_Tab_LoveToSell_Icon;
  engine::Ref<engine::UIImage> Dealer_Tab_All_Icon;
  engine::Ref<engine::UIImage> Dealer_Tab_LoveToBuy_Icon;
  engine::Ref<engine::UIImage> Dealer_Tab_LoveToSell_Icon;
  // The chosen tab's colour is kept per side and can be set from data, while the colour of the
  // tabs not chosen is a shared constant.
  engine::Color Iran_Tab_DefaultColor{255, 255, 255, 255};
  engine::Color Dealer_Tab_DefaultColor{255, 255, 255, 255};

  // The message boxes are separate objects, so two of them can be up at once. That is why hiding
  // is tracked per box in MessageTimers and not with a single timer.
  engine::Ref<engine::GameObject> EmptyDealMessageBox;
  engine::Ref<engine::GameObject> ItemExistOnIranOfferMSGBox;
  engine::Ref<engine::GameObject> ItemExistOnDealerOfferMSGBox;
  engine::Ref<engine::GameObject> FullCapacityMessage;
  engine::Ref<engine::GameObject> ResourceChangedMessageBox;
  engine::Ref<engine::GameObject> IranOfferInfoTextObject;
  engine::Ref<engine::GameObject> DealerOfferInfoTextObject;
  engine::Ref<engine::GameObject> CapacityFullObject;
  engine::Ref<engine::GameObject> CapacityDealerFullObject;
  // The bars' fills: the player's grows from the right end, the partner's from the left.
  engine::Ref<engine::RectTransform> CapacityProgress;
  engine::Ref<engine::RectTransform> CapacityDealerProgress;

  engine::Ref<engine::GameObject> ResultButtonsGroup;
  engine::Ref<engine::GameObject> AcceptButton;
  engine::Ref<engine::GameObject> RejectButton;
  engine::Ref<engine::GameObject> NegotiationButton;
  engine::Ref<engine::UIImage> SigilBack;
  engine::Ref<engine::UIText> SigilTextLabel;
  // Green and red are only defaults. Both colours are reflected, so stored data can replace them
  // without touching the code.
  engine::Color SigilSucceedColor{0, 255, 0, 255};
  engine::Color SigilFailedColor{255, 0, 0, 255};
  // Empty until set through Reflect, since no fallback wording is given here.
  std::string SigilTextSucceed;
  std::string SigilTextFailed;
  engine::Ref<engine::GameObject> TradeQualityLogGroup;
  engine::Ref<engine::UIText> TradeQualityText_Iran;
  engine::Ref<engine::UIText> TradeQualityText_Delear;

  // Plain pointers to channel objects, null until reflection fills them. With no destructor in the
  // class, the form only refers to them and their lifetime is somebody else's concern.
  VoidChannelSO* SendRequestEvent = nullptr;
  VoidChannelSO* NegotiationEvent = nullptr;
  VoidChannelSO* AcceptEvent = nullptr;
  VoidChannelSO* RejectEvent = nullptr;

  // Run-time state: the lines and the items showing them.
  OfferLines DefaultIranResource;
  // The two Default lists hold what each country has to offer from, and the two What lists hold
  // what has been put into the offer. They are separate lists, so moving a unit means changing
  // both the offer and whatever shows the remaining stock.
  OfferLines DefaultDealerResource;
  OfferLines WhatIranOffer;
  OfferLines WhatDealerOffer;
  // The limits the loads below are measured against, one per side. If each unit of a resource
  // weighs 10, twenty units reach 200.
  float FullCapacity = 200.0f;
  float DealerFullCapacity = 200.0f;
  // Both loads start at zero to match empty offer lists. They are stored numbers and not computed
  // on reading, so whoever changes an offer list must refresh its load before the bars or a
  // capacity check rely on it.
  float CurrentOfferCapacity = 0.0f;
  float CurrentDealerOfferCapacity = 0.0f;
  float CapacityProgressValue = 1.0f;
  float CapacityDealerProgressValue = 1.0f;
  // One item list for each list of lines above, in the same order: two inventories, then two offer
  // boxes. Nothing in the types ties them together, so changing lines leaves the items stale until
  // that list is drawn again.
  std::vector<engine::Ref<ResourceItemOnTradeTemplate>> ResourceUIItemsOnIranInventory;
  std::vector<engine::Ref<ResourceItemOnTradeTemplate>> ResourceUIItemsOnDealerInventory;
  std::vector<engine::Ref<ResourceItemOnTradeTemplate>> ResourceUIItemsOnIranOfferBox;
  std::vector<engine::Ref<ResourceItemOnTradeTemplate>> ResourceUIItemsOnDealerOfferBox;

  template <class B>
  static void Reflect(B& b) {
    // The base class registers its own members first. Without this call they would be missing from
    // whatever the builder produces for this component.
    engine::Component::Reflect(b);
    // The string is the name the builder sees, and the compiler does not check it against the
    // member. Renaming a member therefore leaves the published name as it was, and changing the
    // string breaks anything that still looks up the old one.
    b.Field("DealPage", &DealFormUI::DealPage);
    b.Field("ResourceTemplate", &DealFormUI::ResourceTemplate);
    b.Field("IranInventoryRoot", &DealFormUI::IranInventoryRoot);
    b.Field("DealerInventoryRoot", &DealFormUI::DealerInventoryRoot);
    b.Field("IranOfferRoot", &DealFormUI::IranOfferRoot);
    b.Field("DealerOfferRoot", &DealFormUI::DealerOfferRoot);
    b.Field("IranInventoryScroll", &DealFormUI::IranInventoryScroll);
    b.Field("DealerInventoryScroll", &DealFormUI::DealerInventoryScroll);
    b.Field("IranOfferScroll", &DealFormUI::IranOfferScroll);
    b.Field("DealerOfferScroll", &DealFormUI::DealerOfferScroll);
    b.Field("OfferItemScale", &DealFormUI::OfferItemScale);
    b.Field("AnimComp", &DealFormUI::AnimComp);
    b.Field("DealerFlag", &DealFormUI::DealerFlag);
    b.Field("DealerName", &DealFormUI::DealerName);
    b.Field("SendRequestButton", &DealFormUI::SendRequestButton);
    b.Field("RightInventory", &DealFormUI::RightInventory);
    b.Field("LeftInventory", &DealFormUI::LeftInventory);
    b.Field("Iran_Tab_All", &DealFormUI::Iran_Tab_All);
    b.Field("Iran_Tab_LoveToBuy", &DealFormUI::Iran_Tab_LoveToBuy);
    b.Field("Iran_Tab_LoveToSell", &DealFormUI::Iran_Tab_LoveToSell);
    b.Field("Dealer_Tab_All", &DealFormUI::Dealer_Tab_All);
    b.Field("Dealer_Tab_LoveToBuy", &DealFormUI::Dealer_Tab_LoveToBuy);
    b.Field("Dealer_Tab_LoveToSell", &DealFormUI::Dealer_Tab_LoveToSell);
    b.Field("Iran_Tab_All_Icon", &DealFormUI::Iran_Tab_All_Icon);
    b.Field("Iran_Tab_LoveToBuy_Icon", &DealFormUI::Iran_Tab_LoveToBuy_Icon);
    b.Field("Iran_Tab_LoveToSell_Icon", &DealFormUI::Iran_Tab_LoveToSell_Icon);
    b.Field("Dealer_Tab_All_Icon", &DealFormUI::Dealer_Tab_All_Icon);
    b.Field("Dealer_Tab_LoveToBuy_Icon", &DealFormUI::Dealer_Tab_LoveToBuy_Icon);
    b.Field("Dealer_Tab_LoveToSell_Icon", &DealFormUI::Dealer_Tab_LoveToSell_Icon);
    b.Field("Iran_Tab_DefaultColor", &DealFormUI::Iran_Tab_DefaultColor);
    b.Field("Dealer_Tab_DefaultColor", &DealFormUI::Dealer_Tab_DefaultColor);
    b.Field("EmptyDealMessageBox", &DealFormUI::EmptyDealMessageBox);
    b.Field("ItemExistOnIranOfferMSGBox", &DealFormUI::ItemExistOnIranOfferMSGBox);
    b.Field("ItemExistOnDealerOfferMSGBox", &DealFormUI::ItemExistOnDealerOfferMSGBox);
    b.Field("FullCapacityMessage", &DealFormUI::FullCapacityMessage);
    b.Field("ResourceChangedMessageBox", &DealFormUI::ResourceChangedMessageBox);
    b.Field("IranOfferInfoTextObject", &DealFormUI::IranOfferInfoTextObject);
    b.Field("DealerOfferInfoTextObject", &DealFormUI::DealerOfferInfoTextObject);
    b.Field("CapacityFullObject", &DealFormUI::CapacityFullObject);
    b.Field("CapacityDealerFullObject", &DealFormUI::CapacityDealerFullObject);
    b.Field("CapacityProgress", &DealFormUI::CapacityProgress);
    b.Field("CapacityDealerProgress", &DealFormUI::CapacityDealerProgress);
    b.Field("ResultButtonsGroup", &DealFormUI::ResultButtonsGroup);
    b.Field("AcceptButton", &DealFormUI::AcceptButton);
    b.Field("RejectButton", &DealFormUI::RejectButton);
    b.Field("NegotiationButton", &DealFormUI::NegotiationButton);
    b.Field("SigilBack", &DealFormUI::SigilBack);
    b.Field("SigilTextLabel", &DealFormUI::SigilTextLabel);
    b.Field("SigilSucceedColor", &DealFormUI::SigilSucceedColor);
    b.Field("SigilFailedColor", &DealFormUI::SigilFailedColor);
    b.Field("SigilTextSucceed", &DealFormUI::SigilTextSucceed);
    b.Field("SigilTextFailed", &DealFormUI::SigilTextFailed);
    b.Field("TradeQualityLogGroup", &DealFormUI::TradeQualityLogGroup);
    b.Field("TradeQualityText_Iran", &DealFormUI::TradeQualityText_Iran);
    b.Field("TradeQualityText_Delear", &DealFormUI::TradeQualityText_Delear);
    b.Field("SendRequestEvent", &DealFormUI::SendRequestEvent);
    b.Field("NegotiationEvent", &DealFormUI::NegotiationEvent);
    b.Field("AcceptEvent", &DealFormUI::AcceptEvent);
    b.Field("RejectEvent", &DealFormUI::RejectEvent);
    // Handlers are registered by name so they can be bound without a C++ caller. They take no
    // arguments, which is why each combination of side and tab has its own method and does not
    // pass the choice as a parameter.
    b.Operation("Button_SendOfferToDealer", &DealFormUI::Button_SendOfferToDealer);
    b.Operation("Button_AcceptDeal", &DealFormUI::Button_AcceptDeal);
    b.Operation("Button_RejectDeal", &DealFormUI::Button_RejectDeal);
    b.Operation("Button_NegotiationDeal", &DealFormUI::Button_NegotiationDeal);
    b.Operation("Button_FillIranInventoryWithAllResources",
                &DealFormUI::Button_FillIranInventoryWithAllResources);
    b.Operation("Button_FillIranInventoryWithLoveToBuyResources",
                &DealFormUI::Button_FillIranInventoryWithLoveToBuyResources);
    b.Operation("Button_FillIranInventoryWithLoveToSellResources",
                &DealFormUI::Button_FillIranInventoryWithLoveToSellResources);
    b.Operation("Button_FillDealerInventoryWithAllResources",
                &DealFormUI::Button_FillDealerInventoryWithAllResources);
    b.Operation("Button_FillDealerInventoryWithLoveToBuyResources",
                &DealFormUI::Button_FillDealerInventoryWithLoveToBuyResources);
    b.Operation("Button_FillDealerInventoryWithLoveToSellResources",
                &DealFormUI::Button_FillDealerInventoryWithLoveToSellResources);
  }

  void OnDisable() override;

  // A new offer (or, negotiating, the form the last one is rebuilt into).
  void InitUI(bool negotation);
  // The partner has decided: both sides of its offer, the grades, accept/reject/negotiate.
  void InitResultMode();
  void CloseDealForm();
  void ResetData();

  void Button_SendOfferToDealer();
  void Button_AcceptDeal();
  void Button_RejectDeal();
  void Button_NegotiationDeal();
  // Six handlers cover two sides times three tabs, the same pairs that Side and Tab describe.
  void Button_FillIranInventoryWithAllResources();
  void Button_FillIranInventoryWithLoveToBuyResources();
  void Button_FillIranInventoryWithLoveToSellResources();
  void Button_FillDealerInventoryWithAllResources();
  void Button_FillDealerInventoryWithLoveToBuyResources();
  void Button_FillDealerInventoryWithLoveToSellResources();

  // An inventory item was tapped: one unit of it onto its side of the offer, when there is room
  // and the other side does not hold the resource.
  void AddNewOfferItem(const SimpleOfferItemData& newItem);
  // An offer-box item was tapped: one unit of it back.
  void RemoveOfferedResource(const SimpleOfferItemData& newItem);
  // Not registered in Reflect, unlike the Button_ methods, so it has to be called from C++.
  void Event_OnInventoryOpened();

  // Room for one more unit on each side: the two sides' prices of giving it, halved.
  bool HasEnoughCapacity(ResourceType type) const;
  // By that halving, a player's sell price of 30 and a partner's buy price of 50 ask for a room of
  // 40. The check is const, so it reserves nothing, and a second check without an added unit sees
  // the same load.
  bool DealerHasEnoughCapacity(ResourceType type) const;
  // The loads, from scratch: each unit weighs a third of what both sides pay for it plus its
  // room.
  float CalculateResourceCapacity() const;
  // If both sides pay 60 together and the room is 40, a unit weighs 100 / 3, about 33.3. What a
  // unit adds to the load can thus differ from the room asked for it beforehand.
  float CalculateDealerResourceCapacity() const;
  void UpdateCapacityBars();

  // Prices per unit: the player's from the mission's inventory copy, the partner's from its
  // own list, each falling back to the base table.
  float IranPrice(ResourceType type, PriceSide side) const;
  // The roles swap with the side: for goods the partner gives, its prices are the giver's and the
  // player's are the receiver's. Mixing them up still compiles, because both methods have the same
  // signature.
  float DealerPrice(ResourceType type, PriceSide side) const;

 private:
  // Chooses between the paired Iran and Dealer members, so shared steps can be written once. Code
  // that treats "not Iran" as Dealer would have to be revisited if a third value were added.
  enum class Side { Iran, Dealer };
  enum class Tab { All, LoveToBuy, LoveToSell };
  using ItemList = std::vector<engine::Ref<ResourceItemOnTradeTemplate>>;

  void SelectTab(Side side, Tab tab);
  void FillLoveList(Side side, Tab tab);
  void UpdateIranInventory();
  void UpdateDealerInventory();
  void DrawOfferBox(Side side);
  // Returns a plain pointer, while the item lists hold Refs. The caller has to put the item into
  // the right list itself, or ClearItems will not find it later.
  ResourceItemOnTradeTemplate* MakeItem(engine::GameObject* root, const SimpleOfferItemData& line,
                                        bool onOfferBox);
  // Takes the list by reference so that the list itself can be emptied along with its items.
  // Pointers got earlier from FindItem must not be used afterwards.
  void ClearItems(ItemList& list);
  // Static, so the position comes from the index handed in and not from the form's state. When an
  // item leaves the middle of a list, the later ones need placing again: with index 2 of five
  // gone, items 3 and 4 become 2 and 3.
  static void Place(ResourceItemOnTradeTemplate& item, size_t index);
  static ResourceItemOnTradeTemplate* FindItem(const ItemList& list, ResourceType type);
  // Takes the list as non-const and returns a pointer, so a count can be changed in place. Do not
  // keep the pointer across adding or removing lines, which may move them.
  static SimpleOfferItemData* FindLine(OfferLines& lines, ResourceType type);
  bool HatedBy(Country hater, ResourceType type) const;
  void UpdateInfoTexts();
  void ShowMessage(engine::GameObject* box, float seconds, bool restart);
  void HideMessages();
  void ResetScrolls(bool offerBoxesOnly);
  void ShowSigil(bool succeed);
  bool ResourceChanged() const;
  engine::Routine PlaceItemsAfterOpening(float seconds);
  // The box is passed as a plain pointer and used after a wait, so the object must still exist
  // when the time is up.
  engine::Routine HideMessageLater(engine::GameObject* box, float seconds);
  engine::Routine ReinitOfferBoxesLater();

  struct MessageTimer {
    // Pairs a box with the routine started for it, so one box's timer can be told apart from the
    // others. The pointer does not keep the box alive.
    engine::GameObject* Box = nullptr;
    engine::RoutineHandle Routine;
  };
  std::vector<MessageTimer> MessageTimers;
  // Kept as a member so that a later call, such as closing the form, can still reach a routine
  // that an earlier call started.
  engine::RoutineHandle OpeningRoutine;
};
