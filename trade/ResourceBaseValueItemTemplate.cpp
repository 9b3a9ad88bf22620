/*
 * Fills a resource row from the shared visuals and lets one label carry either the price or the
 * count.
 */
#include "trade/ResourceBaseValueItemTemplate.h"

#include "core/GameInstance.h"
#include "core/PersianText.h"
#include "core/ResourceTables.h"

void ResourceBaseValueItemTemplate::Init() {
  if (const ResourcesVisualProperties* visual = GameInstance::ResourceVisuals(_ResourceType)) {
    if (Icon) Icon->SetSprite(visual->Icon);
    if (Label) Label->SetText(visual->Name);
  }
  // A counting row leaves the label alone, so a count shown before Start is not overwritten.
  if (!ShowCountInsteadOfPrice && PriceLabel) PriceLabel->SetText(PersianNumber(Price));
}

void ResourceBaseValueItemTemplate::ShowCount() {
  if (CountBack) CountBack->SetActive(true);
  if (PriceLabel) {
    PriceLabel->GetGameObject().SetActive(true);
    PriceLabel->SetText(PersianNumber(ResourceCount));
  }
}
