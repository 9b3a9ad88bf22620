#pragma once

#include <array>
#include <string_view>

#include "engine/Reflection.h"

// State of the current online competition.
enum class EventStatus { NotStartedYet, Running, Finished };
inline constexpr std::array<std::string_view, 3> kEventStatusNames = {"NotStartedYet", "Running",
                                                                      "Finished"};
inline engine::EnumInfo DescribeEnum(EventStatus) {
  return {"EventStatus", kEventStatusNames};
}

// What the save store asks of the custom-event manager.
class ICustomEventStatus {
 public:
  virtual ~ICustomEventStatus() = default;
  virtual EventStatus CurrentStatus() const = 0;
};
