/*
 * Keeps the offer a partner is weighing and runs the timer that moves the partner on. RunAlarm
 * works out an end time and starts AlarmRoutine, which updates RemainedTime until that end has
 * passed and then calls Finish to change the partner's state.
 */
#include "trade/Negotiation.h"

#include "engine/Engine.h"
#include "trade/CountrySO.h"

namespace {

std::vector<Resource> ToResources(const OfferLines& lines) {
  std::vector<Resource> resources;
  resources.reserve(lines.size());
  for (const SimpleOfferItemData& line : lines) {
    Resource resource;
    resource.Source = line.SourceType;
    resource.Count = line.ResourceCount;
    resources.push_back(resource);
  }
  return resources;
}

}  // namespace

// Both lists are replaced on each call; AllResourceToDealer receives the lines of the dealer's own
// offer.
void DealRequestData::CopyResources(const OfferLines& IranOffer, const OfferLines& DealerOffer) {
  AllResourceFromIran = ToResources(IranOffer);
  AllResourceToDealer = ToResources(DealerOffer);
}

void DealRequestData::SetDealQuality(const DealGeneralQuality& iRDealQuality,
                                     const DealGeneralQuality& dealerDealQuality) {
  IRDealQuality = iRDealQuality;
  DealerDealQuality = dealerDealQuality;
}

void DealThinkAlarm::RunAlarm(CountrySO* dealerCountry, AlarmType alarmType) {
  DealerCountry = dealerCountry;
  _AlarmType = alarmType;
  if (DealerCountry == nullptr) return;
  engine::Clock& clock = GetEngine().GetClock();
  engine::Clock::TimePoint start = clock.Now();
  if (alarmType == AlarmType::Thinking) {
    // Thinking counts from the moment of the offer, not from this call: a think time of 60 seconds
    // for an offer made 20 seconds ago leaves 40. A cargo trip starts now.
    start = DealerCountry->LastOfferTime;
    TotalSeconds = DealerCountry->GetDealThinkTime();
  } else {
    TotalSeconds = DealerCountry->CargoSendTime;
  }
  auto end = start + std::chrono::duration_cast<engine::Clock::TimePoint::duration>(
                         std::chrono::duration<double>(TotalSeconds));
  StartRoutine(AlarmRoutine(end));
}

engine::Routine DealThinkAlarm::AlarmRoutine(engine::Clock::TimePoint end) {
  while (true) {
    // Measured before the wait but tested after it: with 0.2 seconds left the loop waits, measures
    // about -0.3, waits once more and then finishes.
    double remaining = engine::SecondsBetween(GetEngine().GetClock().Now(), end);
    RemainedTime = static_cast<float>(remaining);
    co_await WFS_Half;
    if (remaining <= 0.0) break;
  }
  Finish();
}

void DealThinkAlarm::Finish() {
  RemainedTime = 0.0f;
  CountrySO* partner = DealerCountry;
  if (partner == nullptr) return;
  if (_AlarmType == AlarmType::CargoSending) {
    partner->_DealCargoSendAlarm.Reset();
    partner->CountryDecisionStep = CountryDecisionSteps::WaitForOffer;
  } else {
    partner->OnThinkToDealFinished();
  }
}
