/*
 * Checks a turn's authored content while it loads. Validate walks the item list and reports null
 * entries and assets of a kind for which the turn stream has no element.
 */
#include "core/SerializedBaseData.h"
#include "events/CalenderSO.h"
#include "events/CharacterSelectionSO.h"
#include "events/CongressSO.h"
#include "events/InformationAgentSO.h"
#include "events/IranStatsSO.h"
#include "events/NarrativeBoxSO.h"
#include "events/NewspaperSO.h"
#include "events/NoblemanSO.h"
#include "events/SituationBoxSO.h"
#include "events/SpecialInterviewSO.h"
#include "events/SpokespersonSO.h"
#include "events/UnitedNationsSO.h"
#include "results/FinalResultSO.h"
#include "results/TurnResultSO.h"
#include "trade/MissionDataSO.h"

// These kinds must match the branches of TurnManager::CreateTurnStream. A kind accepted here but
// absent there would get no element, and the positions in the stream would no longer line up with
// those in TurnData.
bool IsPlayableTurnContent(const SerializedBaseData& item) {
  const SerializedBaseData* p = &item;
  return dynamic_cast<const MissionDataSO*>(p) || dynamic_cast<const SituationBoxSO*>(p) ||
         dynamic_cast<const NarrativeBoxSO*>(p) || dynamic_cast<const UnitedNationsSO*>(p) ||
         dynamic_cast<const IranStatsSO*>(p) || dynamic_cast<const SpecialInterviewSO*>(p) ||
         dynamic_cast<const SpokespersonSO*>(p) || dynamic_cast<const CongressSO*>(p) ||
         dynamic_cast<const CharacterSelectionSO*>(p) || dynamic_cast<const NewspaperSO*>(p) ||
         dynamic_cast<const TurnResultSO*>(p) || dynamic_cast<const CalenderSO*>(p) ||
         dynamic_cast<const NoblemanSO*>(p) || dynamic_cast<const FinalResultSO*>(p) ||
         dynamic_cast<const InformationAgentSO*>(p);
}

void TurnDataSO::Validate(engine::LoadContext& context) const {
  for (size_t i = 0; i < TurnData.size(); ++i) {
    // The two scopes last for one pass of the loop, so an error on the third item is reported
    // under TurnData and index 2. The loop carries on after an error, so one load reports all bad
    // items.
    engine::LoadContext::PathScope field(context, "TurnData");
    engine::LoadContext::PathScope item(context, i);
    if (TurnData[i] == nullptr)
      context.Error("a turn item may not be null");
    else if (!IsPlayableTurnContent(*TurnData[i]))
      context.Error("asset '" + TurnData[i]->Id() + "' is a " + TurnData[i]->GetTypeInfo().Name +
                    ", which a turn cannot play");
  }
}
