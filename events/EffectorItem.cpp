/*
 * Fills one row of a result list. InitItem and InitItemPopularity each look up an icon and name,
 * read the current value from game state, and write it as a percentage. Both then reduce it to a
 * level of 0..1 and hand that, with a ready-made change text, to ShowLevel, which places and
 * colours the bar and its label. Nothing here applies the change itself.
 */
#include "events/EffectorItem.h"

#include <algorithm>
#include <cmath>

#include "core/GameInstance.h"
#include "engine/Engine.h"
#include "engine/Format.h"
#include "engine/Log.h"
#include "save/PlayerController.h"

namespace {

// Linear blend of each channel, alpha included. Keep t within 0..1, or a result may not fit its
// byte; red to green at 0.25 gives R 191, G 64.
engine::Color Mix(engine::Color from, engine::Color to, float t) {
  auto channel = [t](uint8_t a, uint8_t b) {
    return static_cast<uint8_t>(std::lround(a + (static_cast<float>(b) - a) * t));
  };
  return {channel(from.R, to.R), channel(from.G, to.G), channel(from.B, to.B),
          channel(from.A, to.A)};
}

// A plus sign kept at the number's left in right-to-left text, as the minus sign of Persian
// numbers is.
constexpr const char* kPlusSign = "\u200E+";

engine::RectTransform* RectOf(const engine::Component* component) {
  return component ? component->GetGameObject().GetComponent<engine::RectTransform>() : nullptr;
}

}  // namespace

std::string EffectorItem::WholePercent(float fraction) {
  // Rounding to thousandths of a percent absorbs float error without lifting real fractions:
  // 0.2899 stays 28.99 and is then cut to 28.
  double percent = std::round(static_cast<double>(fraction) * 100.0 * 1000.0) / 1000.0;
  auto whole = static_cast<int64_t>(std::trunc(percent));
  return engine::PersianDigits(std::to_string(whole)) + kPercentSign;
}

void EffectorItem::InitItem(const EffectOnFriendshipData& itemData) {
  GameInstance* locator = GameInstance::Instance;
  if (const CountryVisualProperties* visual = GameInstance::CountryVisuals(itemData.country)) {
    if (ItemIcon) ItemIcon->SetSprite(visual->Flag);
    if (ItemName) ItemName->SetText(visual->Name);
  }
  // Without a locator or its table the row shows zero friendship.
  float friendship = 0.0f;
  if (locator != nullptr && locator->ResourcesDefaultValues != nullptr)
    friendship = locator->ResourcesDefaultValues->GetCountryDynamicFrindship(
        itemData.country, GetEngine().Preferences());
  float level = std::clamp(friendship, 0.0f, 1.0f);
  if (ItemPercent) ItemPercent->SetText(WholePercent(level));
  // The change is not clamped as the level is. A negative number brings its own minus, so only the
  // plus is added here.
  ShowLevel(level, itemData.EffectValue,
            (itemData.EffectValue > 0.0f ? kPlusSign : "") + WholePercent(itemData.EffectValue));
}

void EffectorItem::InitItemPopularity(const PopularityEffectorByAnswerValue& itemData) {
  if (const ResourcesVisualProperties* visual =
          GameInstance::ResourceVisuals(ResourceType::Popularity)) {
    if (ItemIcon) ItemIcon->SetSprite(visual->Icon);
    if (ItemName) ItemName->SetText(visual->Name);
  }
  const PlayerController* player = GameInstance::Locate<PlayerController>();
  float popularity = player != nullptr ? player->Popularity : 0.0f;
  engine::Log::Info("FValue : " + engine::ToText(popularity));
  if (ItemPercent) ItemPercent->SetText(engine::PersianDecimal(popularity) + kPercentSign);
  // Popularity runs 0..100 but its change is a fraction, hence the factor of 100 for the text and
  // the division by 100 for the level: 72 becomes 0.72.
  float change = itemData.EffectdPopularityValue;
  std::string changeText = (change > 0.0f ? kPlusSign : "") +
                           engine::PersianDigits(engine::ToText(change * 100.0f)) + kPercentSign;
  ShowLevel(std::clamp(popularity / 100.0f, 0.0f, 1.0f), change, std::move(changeText));
}

void EffectorItem::ShowLevel(float level, float change, std::string changeText) {
  if (engine::UIText* label = ItemChange.Get()) {
    label->SetText(std::move(changeText));
    // A change of exactly zero takes the positive colour.
    label->SetColor(change >= 0.0f ? ItemChange_PositiveColor : ItemChange_NegativeColor);
    // Beside the bar's top: `level` of the frame's height up from its bottom.
    if (engine::RectTransform* rect = RectOf(label))
      rect->SetAnchors({rect->AnchorMin.X, 1.0f - level}, {rect->AnchorMax.X, 1.0f - level});
  }
  if (engine::UIImage* bar = Progressbar_Top.Get()) {
    // The scale runs from 0.01 to 1, so a sliver of the bar remains at level 0; 0.5 gives 0.505.
    if (engine::RectTransform* rect = RectOf(bar))
      rect->SetScale({rect->Scale.X, level * 0.99f + 0.01f});
    bar->SetColor(Mix(ProgressColor_VeryBad, ProgressColor_VeryGood, level));
  }
}
