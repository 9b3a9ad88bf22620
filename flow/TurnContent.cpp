/*
 * Decides whether a turn can play an item by asking the kind table, and uses that answer to report
 * bad turn entries at load.
 */
#include "core/SerializedBaseData.h"
#include "flow/GameDataSO.h"
#include "flow/StreamKinds.h"

bool IsPlayableTurnContent(const SerializedBaseData& item) {
  return FindStreamKind(item) != nullptr;
}

void TurnDataSO::Validate(engine::LoadContext& context) const {
  for (size_t i = 0; i < TurnData.size(); ++i) {
    engine::LoadContext::PathScope field(context, "TurnData");
    // Both scopes last for one pass, and the loop continues after an error, so every bad entry is
    // reported.
    engine::LoadContext::PathScope item(context, i);
    if (TurnData[i] == nullptr)
      context.Error("a turn item may not be null");
    else if (!IsPlayableTurnContent(*TurnData[i]))
      context.Error("asset '" + TurnData[i]->Id() + "' is a " + TurnData[i]->GetTypeInfo().Name +
                    ", which a turn cannot play");
  }
}
