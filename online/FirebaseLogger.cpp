/*
 * Reports a result under the logger's authored names, or nothing without a client.
 */
#include "online/FirebaseLogger.h"

#include "core/GameInstance.h"
#include "core/IAnalyticsClient.h"

void FirebaseLogger::RunEvent(const std::string& Result) const {
  if (auto* analytics = GameInstance::Locate<IAnalyticsClient>())
    analytics->LogEvent(EventName, ParameterName, Result);
}
