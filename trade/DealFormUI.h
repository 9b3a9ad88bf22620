#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "trade/Offers.h"

class DealPageManager;

// The offer form of the deal page: the player's and the partner's goods, the two sides of the
// offer with their capacity bars, sending, and the partner's answer with accept, reject and
// negotiate. The deal page opens and closes it.
class DealFormUI : public engine::Component {
  TOLVARIS_COMPONENT(DealFormUI)
 public:
  engine::Ref<DealPageManager> DealPage;

  template <class B>
  static void Reflect(B& b) {
    engine::Component::Reflect(b);
    b.Field("DealPage", &DealFormUI::DealPage);
  }

  // A new offer (or, negotiating, the last one rebuilt as far as it still fits).
  void InitUI(bool negotation);
  // The partner has decided: both sides of its offer, the grades, accept/reject/negotiate.
  void InitResultMode();
  void CloseDealForm();
  void ResetData();
};
