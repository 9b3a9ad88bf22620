#pragma once

// What a partner country does with an offer: its decision state, the offer it is considering
// and the timers of its thinking and of the cargo trip after an accepted exchange.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/ResourceTables.h"
#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/Time.h"
#include "trade/DealQuality.h"
#include "trade/Offers.h"

class CountrySO;

enum class CountryDecisionSteps {
  WaitForOffer = 0,
  ThinkingAboutOffer = 1,
  MadeDecisionAboutOffer = 2,
  DealAccepted = 3,
  DealRejected = 4
};
inline constexpr std::array<std::string_view, 5> kCountryDecisionStepNames = {
    "WaitForOffer", "ThinkingAboutOffer", "MadeDecisionAboutOffer", "DealAccepted", "DealRejected"};
inline engine::EnumInfo DescribeEnum(CountryDecisionSteps) {
  return {"CountryDecisionSteps", kCountryDecisionStepNames};
}

enum class AlarmType { Thinking = 0, CargoSending = 1 };
inline constexpr std::array<std::string_view, 2> kAlarmTypeNames = {"Thinking", "CargoSending"};
inline engine::EnumInfo DescribeEnum(AlarmType) {
  return {"AlarmType", kAlarmTypeNames};
}

// The offer a partner is considering: both sides' lines and how good it is for each side.
struct DealRequestData {
  std::vector<Resource> AllResourceFromIran;
  std::vector<Resource> AllResourceToDealer;
  DealGeneralQuality IRDealQuality;
  DealGeneralQuality DealerDealQuality;
  std::string DealerDealQualitySprite;

  void CopyResources(const OfferLines& IranOffer, const OfferLines& DealerOffer);
  void SetDealQuality(const DealGeneralQuality& iRDealQuality,
                      const DealGeneralQuality& dealerDealQuality);
};

// A running think or cargo timer of one partner. It counts wall-clock time from its start, so
// time spent on other pages or with the window in the background counts, and checks every half
// second of game time; it finishes at the first check after its end.
class DealThinkAlarm : public engine::Component {
  TOLVARIS_COMPONENT(DealThinkAlarm)
 public:
  static constexpr float kCheckInterval = 0.5f;

  AlarmType _AlarmType = AlarmType::Thinking;
  CountrySO* DealerCountry = nullptr;
  engine::WaitForSeconds WFS_Half{kCheckInterval};
  float RemainedTime = 0.0f;

  template <class B>
  static void Reflect(B& b) {
    engine::Component::Reflect(b);
  }

  void RunAlarm(CountrySO* dealerCountry, AlarmType alarmType);
  float GetRemainedTime() const { return RemainedTime; }
  // The seconds the timer was given when it started.
  float Duration() const { return TotalSeconds; }

 private:
  engine::Routine AlarmRoutine(engine::Clock::TimePoint end);
  void Finish();
  float TotalSeconds = 0.0f;
};
