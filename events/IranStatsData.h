#pragma once

#include <cstdint>

// The seven national indicators. Inflation is a rate in percent; the others are world ranks,
// where a lower number is better.
struct IranStatsData {
  static constexpr const char* TypeName = "IranStatsData";
  float Inflation = 41.0f;
  int32_t Safety = 141;
  int32_t OilExport = 9;
  int32_t NonOilExport = 37;
  int32_t Money = 50;
  int32_t Passport = 101;
  int32_t FoodSafety = 76;

  template <class B>
  static void Reflect(B& b) {
    b.Field("Inflation", &IranStatsData::Inflation);
    b.Field("Safety", &IranStatsData::Safety);
    b.Field("OilExport", &IranStatsData::OilExport);
    b.Field("NonOilExport", &IranStatsData::NonOilExport);
    b.Field("Money", &IranStatsData::Money);
    b.Field("Passport", &IranStatsData::Passport);
    b.Field("FoodSafety", &IranStatsData::FoodSafety);
  }
};

// The indicators that follow from one input between 0 (the worst year) and 1 (the best): the
// input is clamped, and the ranks are truncated toward zero.
IranStatsData CalculateIranStats(float CalcValue);
