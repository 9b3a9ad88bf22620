#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/Country.h"

// Trade lines are the trade layer's; the client only passes them on.
struct SimpleOfferItemData;

// What the game reports to the analytics client.
class IAnalyticsClient {
 public:
  virtual ~IAnalyticsClient() = default;
  virtual void Initialize() = 0;
  virtual void AnalyticsGameClose() = 0;
  // An offer was examined: the trade check text.
  virtual void AnalyticsSingleDealRequest(const std::string& DealResult) = 0;
  // The deal consultant picked a comment group.
  virtual void AnalyticsConsultantAudioGroup(const std::string& eventString) = 0;
  // A mission was scored.
  virtual void AnalyticsTurnResult(float totalSellValue, float missionTimer) = 0;
  virtual void AnalyticsTurnReward(float TimeReward, float AVReward) = 0;
  // A congress answer was chosen ("Q : {0}, Ans : {1}") and the vote was counted.
  virtual void AnalyticsCongressQuestion(int32_t Question, int32_t Answer) = 0;
  virtual void AnalyticsCongressResult(const std::string& Result) = 0;
  // The question scenes: "Turn : {0}, Q : {1}, Ans : {2}" and the vote's name.
  virtual void AnalyticsSpecialInterview(int32_t Question, int32_t Answer) = 0;
  virtual void AnalyticsSpokesperson(int32_t Question, int32_t Answer) = 0;
  virtual void AnalyticsUnitedNation(const std::string& Answer) = 0;
  // The character selection was confirmed: the party's name and the stored skin id.
  virtual void AnalyticsPlayerParty() = 0;
  virtual void AnalyticsCharacterSelection() = 0;
  // The festival's vote page was opened from its button.
  virtual void Analytics_Test_SupportFajr() = 0;
  // The office's newspaper was opened; the bank became available to the player.
  virtual void AnalyticsNewspaperClick() = 0;
  virtual void AnalyticsDepositActive() = 0;
  // Resources taken from the bank, confirmed.
  virtual void AnalyticsDealWithDeposit(const std::vector<SimpleOfferItemData>& taken) = 0;
  // A country was tapped on the world map.
  virtual void AnalyticsSelectedCountryOnMap(Country country) = 0;
  // The turn result: the popularity step, a fall below the impeachment trigger, the turn's
  // trades, and the turn (0..9) it closed with its mission's time. A share of a result page.
  virtual void AnalyticsPopularityReward(float OldPopularity, float NextPopularity,
                                         float Delta) = 0;
  virtual void AnalyticsImpeachment() = 0;
  virtual void AnalyticsDealHistory(const std::string& DealResult) = 0;
  virtual void AnalyticsLevelsPopularity(int32_t level) = 0;
  virtual void AnalyticsLevelsTime(int32_t level, float turnTime) = 0;
  virtual void AnalyticsGameShared() = 0;
  // An authored report (an answer's own logger).
  virtual void LogEvent(const std::string& eventName, const std::string& parameterName,
                        const std::string& input) = 0;
  // The final result: shown (its popularity class, once per game) and a try again accepted
  // (the try count); its share is AnalyticsGameShared.
  virtual void AnalyticsFinalPopularity() = 0;
  virtual void AnalyticsPlayAgain(int32_t Count) = 0;
};
