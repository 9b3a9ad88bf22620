/*
 * Checks a sample game as it is loaded, reporting each problem through the load context at the
 * path that the nested scopes build up, such as Trades, an index, Give, an index and Count.
 */
#include "trade/MissionWalkthroughSO.h"

#include <string>

#include "engine/Asset.h"
#include "trade/MissionDataSO.h"

void MissionWalkthroughSO::Validate(engine::LoadContext& context) const {
  using Scope = engine::LoadContext::PathScope;
  if (Mission == nullptr) {
    Scope field(context, "Mission");
    context.Error("a sample game needs the mission it plays");
    // The partner check below reads the mission's countries, so nothing more can be checked
    // without one.
    return;
  }
  Scope field(context, "Trades");
  for (size_t i = 0; i < Trades.size(); ++i) {
    Scope item(context, i);
    const WalkthroughTrade& trade = Trades[i];
    bool partner = false;
    // Starts at 1, so the country in slot 0 is not accepted as a partner; empty slots are skipped.
    for (size_t c = 1; c < Mission->ActiveCountries.size(); ++c)
      if (Mission->ActiveCountries[c] && Mission->ActiveCountries[c]->_Country == trade.Partner)
        partner = true;
    if (!partner) {
      Scope inner(context, "Partner");
      context.Error(std::string(engine::EnumName(trade.Partner)) + " is not a partner of " +
                    Mission->Id());
    }
    for (const char* name : {"Give", "Receive"}) {
      const auto& lines = std::string(name) == "Give" ? trade.Give : trade.Receive;
      Scope side(context, name);
      if (lines.empty()) context.Error("a trade needs something on each side");
      for (size_t l = 0; l < lines.size(); ++l)
        if (lines[l].Count <= 0) {
          Scope line(context, l);
          Scope count(context, "Count");
          context.Error("a trade line needs a positive number of units");
        }
    }
  }
}
