#pragma once

// A sample game of a mission, authored beside it: the trades a player could make, in order.
// The content check replays it through the mission's own rules (trade/MissionPlaytest.h) and
// fails the pack when a trade would be refused, a main task stays undone or the score ends
// under the mission's best value. Play never reads it.

#include <cstdint>
#include <vector>

#include "core/SerializedBaseData.h"
#include "core/Country.h"
#include "core/ResourceType.h"

class MissionDataSO;

// Units of one resource on one side of a sample trade.
struct WalkthroughLine {
  static constexpr const char* TypeName = "WalkthroughLine";
  ResourceType Source = ResourceType::Oil;
  int32_t Count = 0;
  template <class B>
  static void Reflect(B& b) {
    b.Field("Source", &WalkthroughLine::Source);
    b.Field("Count", &WalkthroughLine::Count);
  }
};

// One exchange with a partner: what the player gives and what it receives.
struct WalkthroughTrade {
  static constexpr const char* TypeName = "WalkthroughTrade";
  Country Partner = Country::Iran;
  std::vector<WalkthroughLine> Give;
  std::vector<WalkthroughLine> Receive;
  template <class B>
  static void Reflect(B& b) {
    b.Field("Partner", &WalkthroughTrade::Partner);
    b.Field("Give", &WalkthroughTrade::Give);
    b.Field("Receive", &WalkthroughTrade::Receive);
  }
};

class MissionWalkthroughSO : public SerializedBaseData {
  TOLVARIS_ASSET(MissionWalkthroughSO)
 public:
  const MissionDataSO* Mission = nullptr;
  std::vector<WalkthroughTrade> Trades;

  template <class B>
  static void Reflect(B& b) {
    SerializedBaseData::Reflect(b);
    b.Field("Mission", &MissionWalkthroughSO::Mission);
    b.Field("Trades", &MissionWalkthroughSO::Trades);
  }

  // A mission to play, trades with its partners only, sides that are not empty, positive counts.
  void Validate(engine::LoadContext& context) const override;
};
