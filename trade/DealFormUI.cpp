#include "trade/DealFormUI.h"

#include "engine/GameObject.h"
#include "trade/DealPageManager.h"

void DealFormUI::InitUI(bool) {
  GetGameObject().SetActive(true);
}

void DealFormUI::InitResultMode() {
  GetGameObject().SetActive(true);
}

void DealFormUI::CloseDealForm() {
  ResetData();
  GetGameObject().SetActive(false);
}

void DealFormUI::ResetData() {}
