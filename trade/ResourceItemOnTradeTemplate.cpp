#include "trade/ResourceItemOnTradeTemplate.h"

#include "core/GameInstance.h"
#include "core/PersianText.h"
#include "core/ResourceTables.h"
#include "trade/DepositUI.h"

void ResourceItemOnTradeTemplate::Init(const SimpleOfferItemData& line, bool bankItem,
                                       DepositUI* deposit) {
  ItemData = line;
  bIsBankItem = bankItem;
  Deposit = deposit;
  const ResourcesVisualPropertiesSO* visuals =
      GameInstance::Instance ? GameInstance::Instance->_ResourceVisualProperties : nullptr;
  if (const ResourcesVisualProperties* visual =
          visuals ? visuals->GetResourceVisual(line.SourceType) : nullptr) {
    if (Icon) Icon->SetSprite(visual->Icon);
    if (ResourceName) ResourceName->SetText(visual->Name);
  }
  if (CountGroup) CountGroup->SetActive(!bankItem);
  UpdateCount(line.ResourceCount);
}

void ResourceItemOnTradeTemplate::UpdateCount(int32_t count) {
  ItemData.ResourceCount = count;
  if (!bIsBankItem && CountText) CountText->SetText(PersianNumber(count));
}

void ResourceItemOnTradeTemplate::Button_Item() {
  DepositUI* deposit = Deposit.Get();
  if (deposit == nullptr) return;
  if (bIsBankItem)
    deposit->GetNewItemFromBank(ItemData);
  else
    deposit->RemoveItemFromReceivedInvnetory(ItemData);
}
