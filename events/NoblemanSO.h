#pragma once

#include "core/SerializedBaseData.h"
#include "events/NewspaperSO.h"

// The nobleman's offer.
class NoblemanSO : public SerializedBaseData {
  TOLVARIS_ASSET(NoblemanSO)
 public:
  // The result-only kind shows a newspaper and the outcome of an earlier accepted offer.
  bool ShowOnlyResult = false;
  const NewspaperSO* ResultOnly_NewsPaper = nullptr;
  template <class B>
  static void Reflect(B& b) {
    SerializedBaseData::Reflect(b);
    b.Field("ShowOnlyResult", &NoblemanSO::ShowOnlyResult);
    b.Field("ResultOnly_NewsPaper", &NoblemanSO::ResultOnly_NewsPaper);
  }
};
