#pragma once

#include <array>
#include <string>
#include <string_view>

#include "core/SerializedBaseData.h"

// An authored analytics report: the event's name, its parameter's name and how it is sent.
class FirebaseLogger : public SerializedBaseData {
  TOLVARIS_ASSET(FirebaseLogger)
 public:
  enum class EventType { Custom = 0, EventLogin = 1, SingleDealRequest = 2, DealHistory = 3 };
  EventType _EventType = EventType::Custom;
  std::string EventName = "Event_Name";
  std::string ParameterName = "Event_Name";

  template <class B>
  static void Reflect(B& b) {
    SerializedBaseData::Reflect(b);
    b.Field("_EventType", &FirebaseLogger::_EventType);
    b.Field("EventName", &FirebaseLogger::EventName);
    b.Field("ParameterName", &FirebaseLogger::ParameterName);
  }

  // Sends the report with the logger's own names through the scene's analytics client.
  void RunEvent(const std::string& Result) const;
};

inline constexpr std::array<std::string_view, 4> kFirebaseEventTypeNames = {
    "Custom", "EventLogin", "SingleDealRequest", "DealHistory"};
inline engine::EnumInfo DescribeEnum(FirebaseLogger::EventType) {
  return {"EventType", kFirebaseEventTypeNames};
}
