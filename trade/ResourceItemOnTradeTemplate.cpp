/*
 * Fills a trade tile from one offer line and turns a tap on it into a call on the page that made
 * it. Init and InitForDealForm store the page and the placement flags, then InitItem draws the
 * line. The same flags later choose the branch in Button_ResourceSelect, which hands the page a
 * copy of the line and leaves the count for UpdateItemCount to change.
 */
#include "trade/ResourceItemOnTradeTemplate.h"

#include "audio/BankSounds.h"
#include "core/GameInstance.h"
#include "core/PersianText.h"
#include "core/ResourceTables.h"
#include "trade/DealFormUI.h"
#include "trade/DealPageManager.h"
#include "trade/DepositUI.h"

namespace {
constexpr int kBurstCount = 12;
}

void ResourceItemOnTradeTemplate::Init(const SimpleOfferItemData& line, bool bankItem,
                                       DepositUI* deposit) {
  Deposit = deposit;
  // Both flags have to be set before InitItem, which reads them to decide whether the count shows.
  IsOnDepositBankPage = bankItem;
  IsOnDepositReceivedPage = !bankItem;
  InitItem(line);
}

void ResourceItemOnTradeTemplate::InitForDealForm(const SimpleOfferItemData& line, bool onOfferBox,
                                                  DealFormUI* form) {
  DealForm = form;
  IsOnOfferBox = onOfferBox;
  InitItem(line);
}

void ResourceItemOnTradeTemplate::InitItem(const SimpleOfferItemData& simpleOfferItemData) {
  ItemData = simpleOfferItemData;
  if (const ResourcesVisualProperties* visual =
          GameInstance::ResourceVisuals(ItemData.SourceType)) {
    if (Icon) Icon->SetSprite(visual->Icon);
    if (ResourceName) ResourceName->SetText(visual->Name);
  }
  // A stock shows no count: the bank's, and the partner's inventory (never used up).
  const bool stock = IsOnDepositBankPage || (DealForm.Get() != nullptr && !IsOnOfferBox &&
                                             ItemData.OwnerCountry != Country::Iran);
  // Switched before the count is written, because UpdateItemCount skips the text while the group
  // is inactive.
  if (CountGroup) CountGroup->SetActive(!stock);
  UpdateItemCount(ItemData.ResourceCount);
}

// The line takes the new count in either case. A count given while the group is inactive is not
// drawn when the group is shown later; that needs another call.
void ResourceItemOnTradeTemplate::UpdateItemCount(int32_t itemCount) {
  ItemData.ResourceCount = itemCount;
  if (CountText && CountGroup && CountGroup->ActiveSelf())
    CountText->SetText(PersianNumber(itemCount));
}

void ResourceItemOnTradeTemplate::SetHateMode() {
  // Kept apart from the button's state: even if SetTappable(true) follows, this flag still stops
  // the tap in Button_ResourceSelect.
  bHateMode = true;
  SetTappable(false);
  if (Icon) Icon->SetColor(kHateTint);
}

void ResourceItemOnTradeTemplate::SetTappable(bool tappable) {
  if (engine::UIButton* button = Button.Get()) button->Interactable = tappable;
}

void ResourceItemOnTradeTemplate::DisableCountGroup() {
  if (CountGroup) CountGroup->SetActive(false);
}

void ResourceItemOnTradeTemplate::PlayEffect(engine::UIParticleBurst* burst) {
  if (burst != nullptr) {
    burst->GetGameObject().SetActive(true);
    burst->Emit(kBurstCount);
  }
  if (IsOnOfferBox)
    if (engine::Animator* anim = AnimComp.Get()) anim->Play("A_ResourceTrade_Offer_Scale");
}

void ResourceItemOnTradeTemplate::PlayAddEffect() {
  PlayEffect(AddItemParticle.Get());
}

void ResourceItemOnTradeTemplate::PlayRemoveEffect() {
  PlayEffect(RemoveItemParticle.Get());
}

void ResourceItemOnTradeTemplate::Button_ResourceSelect() {
  if (bHateMode) return;
  // A copy: the form may destroy this item while it handles the tap.
  const SimpleOfferItemData data = ItemData;
  // These defaults fit an inventory tap; the branches below replace them where the tile sits
  // elsewhere. A bank tile keeps the add sound.
  ResourceEventType event = ResourceEventType::Inventory;
  BankClipField sound = &AudioBankSO::SFX_ResourceAddToOfferBox;
  if (IsOnDepositBankPage || IsOnDepositReceivedPage) {
    DepositUI* deposit = Deposit.Get();
    if (deposit == nullptr) return;
    event = ResourceEventType::Deposit;
    // The toggles only ever set flags, so a tile carrying both deposit flags counts as a bank
    // tile.
    if (IsOnDepositBankPage) {
      deposit->GetNewItemFromBank(data);
    } else {
      deposit->RemoveItemFromReceivedInvnetory(data);
      sound = &AudioBankSO::SFX_ResourceRemoveFromOfferBox;
    }
  } else {
    DealFormUI* form = DealForm.Get();
    if (form == nullptr) return;
    if (IsOnOfferBox) {
      event = ResourceEventType::OfferBox;
      sound = &AudioBankSO::SFX_ResourceRemoveFromOfferBox;
      PlayRemoveEffect();
      form->RemoveOfferedResource(data);
    } else {
      if (engine::Animator* anim = AnimComp.Get()) anim->Play("A_ResourceTrade_Inv_Scale");
      form->AddNewOfferItem(data);
    }
  }
  RaiseIfSet(ResourceEvent, data.SourceType, event);
  PlayBankFXOnce(sound);
}
