#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Graphics.h"
#include "engine/Ref.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIGraphics.h"
#include "events/Effectors.h"

// One row of a question scene's result: a country's friendship or the player's popularity as
// a vertical bar, with the change the answer just made next to the bar's top.
class EffectorItem : public engine::Component {
  TOLVARIS_COMPONENT(EffectorItem)
 public:
  // Written after every percentage, as the rest of the content writes it.
  static constexpr const char* kPercentSign = "٪";

  engine::Ref<engine::UIImage> ItemIcon;
  engine::Ref<engine::UIText> ItemName;
  engine::Ref<engine::UIText> ItemPercent;
  // Anchored inside the bar's frame: it is moved to the height of the bar's top.
  engine::Ref<engine::UIText> ItemChange;
  // The bar's coloured fill: it covers its frame and grows from its pivot at the bottom.
  engine::Ref<engine::UIImage> Progressbar_Top;
  engine::Color ItemChange_PositiveColor{0, 255, 0, 255};
  engine::Color ItemChange_NegativeColor{255, 0, 0, 255};
  engine::Color ProgressColor_VeryGood{0, 255, 0, 255};
  engine::Color ProgressColor_VeryBad{255, 0, 0, 255};

  template <class B>
  static void Reflect(B& b) {
    engine::Component::Reflect(b);
    b.Field("ItemIcon", &EffectorItem::ItemIcon);
    b.Field("ItemName", &EffectorItem::ItemName);
    b.Field("ItemPercent", &EffectorItem::ItemPercent);
    b.Field("ItemChange", &EffectorItem::ItemChange);
    b.Field("Progressbar_Top", &EffectorItem::Progressbar_Top);
    b.Field("ItemChange_PositiveColor", &EffectorItem::ItemChange_PositiveColor);
    b.Field("ItemChange_NegativeColor", &EffectorItem::ItemChange_NegativeColor);
    b.Field("ProgressColor_VeryGood", &EffectorItem::ProgressColor_VeryGood);
    b.Field("ProgressColor_VeryBad", &EffectorItem::ProgressColor_VeryBad);
  }

  // A country's friendship, already changed by `itemData.EffectValue`.
  void InitItem(const EffectOnFriendshipData& itemData);
  // The player's popularity, already changed by the row's points.
  void InitItemPopularity(const PopularityEffectorByAnswerValue& itemData);

  // A fraction as whole percent, truncated, "۵۰٪"; a fraction a hair below a whole percent
  // through float rounding (0.29 is 28.999998 %) counts as that percent.
  static std::string WholePercent(float fraction);

 private:
  // Bar, its colour and the change's place and colour for a level of 0..1.
  void ShowLevel(float level, float change, std::string changeText);
};
