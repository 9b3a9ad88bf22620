#pragma once

#include "core/StreamScreens.h"
#include "engine/Component.h"
#include "events/IranStatsData.h"
#include "events/IranStatsSO.h"

// The national statistics board: seven indicators, an explanation, a confirm button.
class IranStatsUI : public engine::Component, public IIranStatsScreen {
  TOLVARIS_COMPONENT(IranStatsUI)
 public:
  IranStatsData DefaultData;
  IranStatsData CalculatedData;
  float CalcValue = 0.5f;

  template <class B>
  static void Reflect(B& b) {
    engine::Component::Reflect(b);
    b.Field("DefaultData", &IranStatsUI::DefaultData);
    b.Field("CalculatedData", &IranStatsUI::CalculatedData);
    b.Field("CalcValue", &IranStatsUI::CalcValue);
  }

  void ShowIranStats(const IranStatsSO* stats) override;
  void CloseIranStats() override;
  // Recomputes CalculatedData from CalcValue (the final result calls it too).
  void UpdateCalculatedData();
};
