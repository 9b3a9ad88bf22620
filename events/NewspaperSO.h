#pragma once

#include <string>

#include "core/PlayerTypes.h"
#include "core/SerializedBaseData.h"

// What the three papers write: one text per paper.
struct NewspaperBasedOnParty {
  static constexpr const char* TypeName = "NewspaperBasedOnParty";
  std::string Reformist;
  std::string Independent;
  std::string Principlist;
  template <class B>
  static void Reflect(B& b) {
    b.Field("Reformist", &NewspaperBasedOnParty::Reformist);
    b.Field("Independent", &NewspaperBasedOnParty::Independent);
    b.Field("Principlist", &NewspaperBasedOnParty::Principlist);
  }
};

// The papers' texts for each newspaper performance of the player.
struct NewspaperBasedOnPerformance {
  static constexpr const char* TypeName = "NewspaperBasedOnPerformance";
  NewspaperBasedOnParty Excellent;
  NewspaperBasedOnParty Medium;
  NewspaperBasedOnParty Bad;
  template <class B>
  static void Reflect(B& b) {
    b.Field("Excellent", &NewspaperBasedOnPerformance::Excellent);
    b.Field("Medium", &NewspaperBasedOnPerformance::Medium);
    b.Field("Bad", &NewspaperBasedOnPerformance::Bad);
  }
};

// A political newspaper: by the player's party, then by the player's performance, one text for
// each of the three papers.
class NewspaperSO : public SerializedBaseData {
  TOLVARIS_ASSET(NewspaperSO)
 public:
  NewspaperBasedOnPerformance Reformist;
  NewspaperBasedOnPerformance Independent;
  NewspaperBasedOnPerformance Principlist;
  template <class B>
  static void Reflect(B& b) {
    SerializedBaseData::Reflect(b);
    b.Field("Reformist", &NewspaperSO::Reformist);
    b.Field("Independent", &NewspaperSO::Independent);
    b.Field("Principlist", &NewspaperSO::Principlist);
  }
  // The block of the player's party; null for a party outside the enumeration.
  const NewspaperBasedOnPerformance* GetProperNewspaper(PartyType party) const;
  static const NewspaperBasedOnParty* GetProperNewspaperParty(
      const NewspaperBasedOnPerformance& NBOP, NewspaperPerformance playerPerformance);
  // Each paper's text for the party and performance; empty outside the enumerations.
  std::string GetReformistNews(PartyType party, NewspaperPerformance playerPerformance) const;
  std::string GetIndependentNews(PartyType party, NewspaperPerformance playerPerformance) const;
  std::string GetPrinciplistNews(PartyType party, NewspaperPerformance playerPerformance) const;
  // Every one of the 27 texts must be written.
  void Validate(engine::LoadContext& context) const override;
};

// A mission's financial newspaper: the same three texts whatever the party and performance.
class NewspaperFinancialSO : public SerializedBaseData {
  TOLVARIS_ASSET(NewspaperFinancialSO)
 public:
  std::string Reformist;
  std::string Independent;
  std::string Principlist;
  template <class B>
  static void Reflect(B& b) {
    SerializedBaseData::Reflect(b);
    b.Field("Reformist", &NewspaperFinancialSO::Reformist);
    b.Field("Independent", &NewspaperFinancialSO::Independent);
    b.Field("Principlist", &NewspaperFinancialSO::Principlist);
  }
  void Validate(engine::LoadContext& context) const override;
};
