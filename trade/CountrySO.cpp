/*
 * Fills a country's resource lists with base prices and pictures, and moves the country through
 * the steps of a negotiation. An offer sets it thinking, the end of the think timer marks the
 * decision and raises an event, and a later call returns it to waiting. The think time combines
 * the friendship with the country and a random share.
 */
#include "trade/CountrySO.h"

#include <algorithm>

#include "core/GameInstance.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"

void CountrySO::UpdateValues() {
  if (DefaultValues == nullptr) return;
  UpdateResourcesList(AllPossibleResources);
  UpdateResourcesList(AllHateResources);
  UpdateResourcesList(LoveToBuyResources);
  UpdateResourcesList(LoveToSellResources);
}

void CountrySO::UpdateResourcesList(std::vector<Resource>& Ref) const {
  if (DefaultValues == nullptr) return;
  for (Resource& resource : Ref) {
    for (const SimpleCountryInventory& record : DefaultValues->List) {
      if (record._Country != _Country) continue;
      for (const ResourceValues& base : record.Resources) {
        if (base.Source != resource.Source) continue;
        // An overridden entry keeps its own two prices but still takes the base picture. An entry
        // without a matching base record is left as it is.
        if (!resource.OverrideBuySellValues) {
          resource.SellValue = base.SellValue;
          resource.BuyValue = base.BuyValue;
        }
        resource.PreviewIcon = base.PreviewIcon;
      }
    }
  }
}

void CountrySO::ReceivedNewOffer(engine::Clock::TimePoint now) {
  LastOfferTime = now;
  CountryDecisionStep = CountryDecisionSteps::ThinkingAboutOffer;
}

void CountrySO::OnThinkToDealFinished() {
  if (DealThinkAlarm* alarm = _DealThinkAlarm.Get())
    alarm->GetScene().Destroy(alarm->GetGameObject());
  _DealThinkAlarm.Reset();
  // The step is set before the event is raised, so listeners already find the decision made.
  CountryDecisionStep = CountryDecisionSteps::MadeDecisionAboutOffer;
  if (GameInstance* locator = GameInstance::Instance)
    RaiseIfSet(locator->CountryThinkingFinishedEvent);
}

void CountrySO::OnWaitforNewOffer() {
  _DealCargoSendAlarm.Reset();
  CountryDecisionStep = CountryDecisionSteps::WaitForOffer;
}

float CountrySO::GetDealThinkTime() const {
  GameInstance* locator = GameInstance::Instance;
  if (locator == nullptr) {
    engine::Random unseeded;
    return GetDealThinkTime(0.5f, unseeded);
  }
  engine::Engine& engine = locator->GetEngine();
  float friendship = 0.0f;
  if (locator->ResourcesDefaultValues != nullptr)
    friendship =
        locator->ResourcesDefaultValues->GetCountryDynamicFrindship(_Country, engine.Preferences());
  return GetDealThinkTime(friendship, engine.GetRandom());
}

float CountrySO::GetDealThinkTime(float friendship, engine::Random& random) {
  // A friendship of 0.5 gives a base of 5.5 and a result of 6.5 to 9.5 seconds. Friendship above 1
  // counts as 1, so the base does not fall below 1.
  float base = friendship < 0.0f ? 10.0f : 10.0f - 9.0f * std::min(friendship, 1.0f);
  return base + static_cast<float>(random.Range(1, 5));
}
