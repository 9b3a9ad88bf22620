#pragma once

#include <cstdint>

#include "core/ResourceType.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/ui/UIGraphics.h"

// One resource row: its picture and name with either an authored price or a count. The office
// overlay's country card, inventory window and base-price panel are lists of these.
class ResourceBaseValueItemTemplate : public engine::Component {
  TOLVARIS_COMPONENT(ResourceBaseValueItemTemplate)
 public:
  ResourceType _ResourceType = ResourceType::Oil;
  engine::Ref<engine::UIImage> Icon;
  engine::Ref<engine::UIText> Label;
  int32_t Price = 0;
  engine::Ref<engine::UIText> PriceLabel;
  int32_t ResourceCount = 0;
  engine::Ref<engine::GameObject> CountBack;
  bool ShowCountInsteadOfPrice = false;

  template <class B>
  static void Reflect(B& b) {
    engine::Component::Reflect(b);
    b.Field("ResourceType", &ResourceBaseValueItemTemplate::_ResourceType);
    b.Field("Icon", &ResourceBaseValueItemTemplate::Icon);
    b.Field("Label", &ResourceBaseValueItemTemplate::Label);
    b.Field("Price", &ResourceBaseValueItemTemplate::Price);
    b.Field("PriceLabel", &ResourceBaseValueItemTemplate::PriceLabel);
    b.Field("ResourceCount", &ResourceBaseValueItemTemplate::ResourceCount);
    b.Field("CountBack", &ResourceBaseValueItemTemplate::CountBack);
    b.Field("ShowCountInsteadOfPrice", &ResourceBaseValueItemTemplate::ShowCountInsteadOfPrice);
  }

  void Start() override { Init(); }
  // Picture and name from the resource visuals; the authored price unless the row counts.
  void Init();
  // Shows the count in the price label, over its backing.
  void ShowCount();
};
