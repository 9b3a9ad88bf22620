#pragma once

// What the locator asks of the analytics client.
class IAnalyticsClient {
 public:
  virtual ~IAnalyticsClient() = default;
  virtual void Initialize() = 0;
  virtual void AnalyticsGameClose() = 0;
};
