/*
 * Fills one entry of the turn's trade list from its own copy of the trade, and hands a tap on to
 * the page that made it. Init stores the trade and the page before ShowTrade runs, because
 * ShowTrade reads only those fields.
 */
#include "results/TurnResultItems.h"

#include "core/GameInstance.h"
#include "core/ResourceTables.h"
#include "results/TurnResultPageUI.h"

void TradeHistoryCountryTemplate::Init(const TradeHistory& history, TurnResultPageUI* page) {
  HistoryData = history;
  Page = page;
  bShown = false;
  ShowTrade();
}

// Enabled before Init, it has no page and shows nothing; enabled after, it finds bShown set and
// does not repeat the work.
void TradeHistoryCountryTemplate::OnEnable() {
  if (!bShown && Page) ShowTrade();
}

void TradeHistoryCountryTemplate::ShowTrade() {
  if (const CountryVisualProperties* visuals =
          GameInstance::CountryVisuals(HistoryData.DealerCountry)) {
    if (CountryIcon) CountryIcon->SetSprite(visuals->Flag);
    if (CountryName) CountryName->SetText(visuals->Name);
  }
  if (const TurnResultSO* data = Page ? Page->Data : nullptr) {
    TurnResultGeneralQualityStatus grade =
        data->GetTradeStatusBasedOnTradeWorth(HistoryData.TradePosition, HistoryData.TradeScale)
            .Mode;
    if (DealQualityStatus) DealQualityStatus->SetText(data->GetGeneralStatusText(grade));
  }
  bShown = true;
}

void TradeHistoryCountryTemplate::Button_ShowTradeHistory() {
  if (Page) Page->ShowTradeResult(HistoryData);
}
