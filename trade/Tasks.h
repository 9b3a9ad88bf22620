#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/Country.h"
#include "core/ResourceType.h"
#include "core/SerializedBaseData.h"

enum class TaskType { TT_ResourceCount = 0, TT_AV = 1 };

inline constexpr std::array<std::string_view, 2> kTaskTypeNames = {"TT_ResourceCount", "TT_AV"};
inline engine::EnumInfo DescribeEnum(TaskType) {
  return {"TaskType", kTaskTypeNames};
}

// One task of a mission: a quantity of one resource to bring in or send out, or a value to
// hold in a set of resources. Done tasks add their extra value and time to the mission's score.
struct Tasks {
  static constexpr const char* TypeName = "Tasks";
  std::string TaskTitle;
  ResourceType TaskResource = ResourceType::Oil;
  TaskType _TaskType = TaskType::TT_ResourceCount;
  bool IsImportTask = true;
  int32_t ResourceCount = 0;
  bool IsDone = false;
  bool IsSideTask = false;
  std::vector<ResourceType> AV_Calc_Resources;
  float NeededAV = 0.0f;
  float ExtraAV = 0.0f;
  float ExtraTime = 0.0f;
  template <class B>
  static void Reflect(B& b) {
    b.Field("TaskTitle", &Tasks::TaskTitle);
    b.Field("TaskResource", &Tasks::TaskResource);
    b.Field("_TaskType", &Tasks::_TaskType);
    b.Field("IsImportTask", &Tasks::IsImportTask);
    b.Field("ResourceCount", &Tasks::ResourceCount);
    b.Field("IsDone", &Tasks::IsDone);
    b.Field("IsSideTask", &Tasks::IsSideTask);
    b.Field("AV_Calc_Resources", &Tasks::AV_Calc_Resources);
    b.Field("NeededAV", &Tasks::NeededAV);
    b.Field("ExtraAV", &Tasks::ExtraAV);
    b.Field("ExtraTime", &Tasks::ExtraTime);
  }
};

// A message a country's ambassador leaves at a moment of mission time.
struct AmbassadorData {
  static constexpr const char* TypeName = "AmbassadorData";
  Country _Country = Country::Iran;
  float TimeToSay = 0.0f;
  std::string WhatToSay;
  template <class B>
  static void Reflect(B& b) {
    b.Field("_Country", &AmbassadorData::_Country);
    b.Field("TimeToSay", &AmbassadorData::TimeToSay);
    b.Field("WhatToSay", &AmbassadorData::WhatToSay);
  }
};

// The messages of a mission, shown strictly in list order (authored by increasing time).
class AmbassadorsSO : public SerializedBaseData {
  TOLVARIS_ASSET(AmbassadorsSO)
 public:
  std::vector<AmbassadorData> _Ambassadors;
  template <class B>
  static void Reflect(B& b) {
    SerializedBaseData::Reflect(b);
    b.Field("_Ambassadors", &AmbassadorsSO::_Ambassadors);
  }
};
