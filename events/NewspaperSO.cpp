/*
 * Looks up one text of a political newspaper and reports the texts left empty when an asset is
 * validated. A lookup narrows in three steps: the party picks a block, the performance a row of
 * three texts, the paper number one of them. A value outside the enumerations gives null at its
 * step, which ends as an empty string. Validation walks the same accessors as the getters, so it
 * checks the very strings they return.
 */
#include "events/NewspaperSO.h"

namespace {

// The getters pass these paper numbers, and RequireTexts also uses them as indices into
// kPartyTypeNames, so the order here must stay in step with both.
const std::string* PaperText(const NewspaperBasedOnParty& texts, int paper) {
  switch (paper) {
    case 0:
      return &texts.Reformist;
    case 1:
      return &texts.Independent;
    case 2:
      return &texts.Principlist;
  }
  return nullptr;
}

std::string News(const NewspaperSO& data, PartyType party, NewspaperPerformance performance,
                 int paper) {
  const NewspaperBasedOnPerformance* block = data.GetProperNewspaper(party);
  const NewspaperBasedOnParty* texts =
      block ? NewspaperSO::GetProperNewspaperParty(*block, performance) : nullptr;
  const std::string* text = texts ? PaperText(*texts, paper) : nullptr;
  return text ? *text : std::string();
}

// Reports each empty text under its own path and carries on, so one validation lists all the gaps.
// The number stays within 0 to 2, where PaperText has no null to return.
void RequireTexts(engine::LoadContext& context, const NewspaperBasedOnParty& texts) {
  for (int paper = 0; paper < 3; ++paper) {
    if (!PaperText(texts, paper)->empty()) continue;
    engine::LoadContext::PathScope field(context, kPartyTypeNames[paper]);
    context.Error("every paper needs its text");
  }
}

}  // namespace

const NewspaperBasedOnPerformance* NewspaperSO::GetProperNewspaper(PartyType party) const {
  switch (party) {
    case PartyType::Reformist:
      return &Reformist;
    case PartyType::Independent:
      return &Independent;
    case PartyType::Principlist:
      return &Principlist;
  }
  return nullptr;
}

const NewspaperBasedOnParty* NewspaperSO::GetProperNewspaperParty(
    const NewspaperBasedOnPerformance& NBOP, NewspaperPerformance playerPerformance) {
  switch (playerPerformance) {
    case NewspaperPerformance::Excellent:
      return &NBOP.Excellent;
    case NewspaperPerformance::Medium:
      return &NBOP.Medium;
    case NewspaperPerformance::Bad:
      return &NBOP.Bad;
  }
  return nullptr;
}

std::string NewspaperSO::GetReformistNews(PartyType party, NewspaperPerformance performance) const {
  return News(*this, party, performance, 0);
}
std::string NewspaperSO::GetIndependentNews(PartyType party,
                                            NewspaperPerformance performance) const {
  return News(*this, party, performance, 1);
}
std::string NewspaperSO::GetPrinciplistNews(PartyType party,
                                            NewspaperPerformance performance) const {
  return News(*this, party, performance, 2);
}

void NewspaperSO::Validate(engine::LoadContext& context) const {
  for (int party = 0; party < 3; ++party) {
    engine::LoadContext::PathScope block(context, kPartyTypeNames[party]);
    // The casts need 0 to 2 to be enumerators of both types, since the accessors' results are
    // dereferenced without a null check.
    const NewspaperBasedOnPerformance& texts = *GetProperNewspaper(static_cast<PartyType>(party));
    for (int performance = 0; performance < 3; ++performance) {
      engine::LoadContext::PathScope row(context, kNewspaperPerformanceNames[performance]);
      RequireTexts(context,
                   *GetProperNewspaperParty(texts, static_cast<NewspaperPerformance>(performance)));
    }
  }
}

void NewspaperFinancialSO::Validate(engine::LoadContext& context) const {
  // The aggregate is filled in member order, so the three texts must be listed as
  // NewspaperBasedOnParty declares them.
  RequireTexts(context, NewspaperBasedOnParty{Reformist, Independent, Principlist});
}
