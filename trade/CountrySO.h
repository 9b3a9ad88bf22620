#pragma once

#include <optional>
#include <vector>

#include "core/ResourceTables.h"
#include "core/SerializedBaseData.h"
#include "engine/Random.h"
#include "engine/Ref.h"
#include "engine/Time.h"
#include "trade/Negotiation.h"

// One trading partner as a mission uses it: what it holds and trades, what it refuses, what it
// likes. A mission works on its own run-time copy.
class CountrySO : public SerializedBaseData {
  TOLVARIS_ASSET(CountrySO)
 public:
  Country _Country = Country::Iran;
  std::vector<Resource> AllPossibleResources;
  std::vector<Resource> AllHateResources;
  std::vector<Resource> LoveToBuyResources;
  std::vector<Resource> LoveToSellResources;
  const ResourcesDefaultValuesSO* DefaultValues = nullptr;
  float CargoSendTime = 60.0f;

  // Negotiation state of a mission's copy; never authored, never saved.
  CountryDecisionSteps CountryDecisionStep = CountryDecisionSteps::WaitForOffer;
  engine::Clock::TimePoint LastOfferTime{};
  std::optional<DealRequestData> _DealRequestData;
  engine::Ref<DealThinkAlarm> _DealThinkAlarm;
  engine::Ref<DealThinkAlarm> _DealCargoSendAlarm;

  template <class B>
  static void Reflect(B& b) {
    SerializedBaseData::Reflect(b);
    b.Field("_Country", &CountrySO::_Country);
    b.Field("AllPossibleResources", &CountrySO::AllPossibleResources);
    b.Field("AllHateResources", &CountrySO::AllHateResources);
    b.Field("LoveToBuyResources", &CountrySO::LoveToBuyResources);
    b.Field("LoveToSellResources", &CountrySO::LoveToSellResources);
    b.Field("DefaultValues", &CountrySO::DefaultValues);
    b.Field("CargoSendTime", &CountrySO::CargoSendTime);
  }

  // Negotiation transitions.
  void ReceivedNewOffer(engine::Clock::TimePoint now);
  // The think timer ended: its object goes, the tutorial hears that the country decided.
  void OnThinkToDealFinished();
  void OnDealSucceed() { CountryDecisionStep = CountryDecisionSteps::DealAccepted; }
  void OnDealFail() { CountryDecisionStep = CountryDecisionSteps::DealRejected; }
  void OnWaitforNewOffer();
  // Seconds to think about an offer: 10 − 9 × friendship (10 when hostile) plus 1 to 4.
  float GetDealThinkTime() const;
  static float GetDealThinkTime(float friendship, engine::Random& random);

  // Authoring: copies base prices (unless overridden) and pictures into the four lists.
  void UpdateValues();
  void UpdateResourcesList(std::vector<Resource>& Ref) const;
};
