#pragma once

#include <string>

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
};
