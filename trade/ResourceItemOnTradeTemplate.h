#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/ui/UIGraphics.h"
#include "trade/Offers.h"

class DepositUI;

// One resource tile of a trade list: its picture and name, and the count of its line unless it
// stands for a whole stock (a bank item). A tap asks the page that made it to move one unit.
class ResourceItemOnTradeTemplate : public engine::Component {
  TOLVARIS_COMPONENT(ResourceItemOnTradeTemplate)
 public:
  SimpleOfferItemData ItemData;
  // A bank item gives a unit when tapped; a taken item gives one back.
  bool bIsBankItem = true;
  engine::Ref<engine::UIImage> Icon;
  engine::Ref<engine::UIText> ResourceName;
  engine::Ref<engine::UIText> CountText;
  // Hidden with the count on a bank item.
  engine::Ref<engine::GameObject> CountGroup;
  engine::Ref<DepositUI> Deposit;

  template <class B>
  static void Reflect(B& b) {
    engine::Component::Reflect(b);
    b.Field("Icon", &ResourceItemOnTradeTemplate::Icon);
    b.Field("ResourceName", &ResourceItemOnTradeTemplate::ResourceName);
    b.Field("CountText", &ResourceItemOnTradeTemplate::CountText);
    b.Field("CountGroup", &ResourceItemOnTradeTemplate::CountGroup);
    b.Operation("Button_Item", &ResourceItemOnTradeTemplate::Button_Item);
  }

  // Shows the line: picture and name from the resource visuals, the count on a taken item.
  void Init(const SimpleOfferItemData& line, bool bankItem, DepositUI* deposit);
  void UpdateCount(int32_t count);
  void Button_Item();
};
