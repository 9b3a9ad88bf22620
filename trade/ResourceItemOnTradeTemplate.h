#pragma once

#include "core/Channels.h"
#include "engine/Animator.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/ui/Controls.h"
#include "engine/ui/UIGraphics.h"
#include "engine/ui/UIParticleBurst.h"
#include "trade/Offers.h"

class DealFormUI;
class DepositUI;

// One resource tile of a trade list: its picture and name, and the count of its line unless it
// stands for a whole stock (a bank item, a partner's inventory). Where it sits decides what a
// tap does: an inventory item of the offer form offers one unit, an offer-box item takes one
// back, a bank item takes one from the bank and a taken item gives one back.
class ResourceItemOnTradeTemplate : public engine::Component {
  TOLVARIS_COMPONENT(ResourceItemOnTradeTemplate)
 public:
  static constexpr engine::Color kHateTint{153, 153, 153, 153};

  // The item's own line (its Data).
  SimpleOfferItemData ItemData;
  bool IsOnOfferBox = false;
  bool IsOnDepositBankPage = false;
  bool IsOnDepositReceivedPage = false;
  engine::Ref<engine::UIImage> Icon;
  engine::Ref<engine::UIText> ResourceName;
  engine::Ref<engine::UIText> CountText;
  // Hidden with the count on a bank item and on the partner's inventory.
  engine::Ref<engine::GameObject> CountGroup;
  engine::Ref<engine::UIButton> Button;
  engine::Ref<engine::UIParticleBurst> AddItemParticle;
  engine::Ref<engine::UIParticleBurst> RemoveItemParticle;
  engine::Ref<engine::Animator> AnimComp;
  SelectedResourceChannelSO* ResourceEvent = nullptr;
  // The page that made the item; one of them.
  engine::Ref<DealFormUI> DealForm;
  engine::Ref<DepositUI> Deposit;

  template <class B>
  static void Reflect(B& b) {
    engine::Component::Reflect(b);
    b.Field("Icon", &ResourceItemOnTradeTemplate::Icon);
    b.Field("ResourceName", &ResourceItemOnTradeTemplate::ResourceName);
    b.Field("CountText", &ResourceItemOnTradeTemplate::CountText);
    b.Field("CountGroup", &ResourceItemOnTradeTemplate::CountGroup);
    b.Field("Button", &ResourceItemOnTradeTemplate::Button);
    b.Field("AddItemParticle", &ResourceItemOnTradeTemplate::AddItemParticle);
    b.Field("RemoveItemParticle", &ResourceItemOnTradeTemplate::RemoveItemParticle);
    b.Field("AnimComp", &ResourceItemOnTradeTemplate::AnimComp);
    b.Field("ResourceEvent", &ResourceItemOnTradeTemplate::ResourceEvent);
    b.Operation("Button_ResourceSelect", &ResourceItemOnTradeTemplate::Button_ResourceSelect);
  }

  // The bank's tiles: a bank item gives a unit when tapped, a taken item gives one back.
  void Init(const SimpleOfferItemData& line, bool bankItem, DepositUI* deposit);
  // The offer form's tiles: an inventory item, or an offer-box item.
  void InitForDealForm(const SimpleOfferItemData& line, bool onOfferBox, DealFormUI* form);

  // Shows the line: picture and name from the resource visuals and the count, hidden for the
  // partner's inventory (its counts are never used up).
  void InitItem(const SimpleOfferItemData& simpleOfferItemData);
  void UpdateItemCount(int32_t itemCount);
  void UpdateCount(int32_t count) { UpdateItemCount(count); }
  // Untappable, its picture greyed.
  void SetHateMode();
  bool IsInHateMode() const { return bHateMode; }
  // Taps do nothing (the result's boxes); the tile keeps its look.
  void SetTappable(bool tappable);
  void DisableCountGroup();
  void PlayAddEffect();
  void PlayRemoveEffect();
  void ToggleToOfferBoxButton() { IsOnOfferBox = true; }
  void ToggleToDepositPage() { IsOnDepositBankPage = true; }
  void ToggleToDepositReceivedPage() { IsOnDepositReceivedPage = true; }

  void Button_ResourceSelect();

 private:
  void PlayEffect(engine::UIParticleBurst* burst);
  bool bHateMode = false;
};
