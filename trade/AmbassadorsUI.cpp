/*
 * Adds one entry to a scrolling list for each message, made from a template and filled with the
 * country's name, flag and words. Missing labels, or a country without visuals, leave their part
 * out instead of stopping the message.
 */
#include "trade/AmbassadorsUI.h"

#include "core/GameInstance.h"
#include "core/ResourceTables.h"
#include "engine/Log.h"

namespace {

// Replaces the first "#" only, so the one in the colour tag that it inserts stays intact.
std::string ReplaceMarker(std::string text, const std::string& with) {
  const size_t at = text.find('#');
  if (at == std::string::npos) return text;
  return text.replace(at, 1, with);
}

}  // namespace

void AmbassadorsUI::AddNewAmbassadorMessage(const AmbassadorData& data) {
  if (Template == nullptr || !ScrollParent) {
    engine::Log::Warning("The ambassadors' window has no message template or list");
    return;
  }
  if (EmptyHint) EmptyHint->SetActive(false);
  engine::GameObject& object = GetScene().Instantiate(*Template, ScrollParent.Get());
  object.SetSiblingIndex(0);
  auto* item = object.GetComponent<AmbassadorItemTemplate>();
  if (item == nullptr) return;
  item->Data = data;
  // The list grows in order of arrival, the reverse of the order on screen, where each new entry
  // takes index 0.
  SpawnedItemsOnList.emplace_back(item);

  const CountryVisualProperties* country = GameInstance::CountryVisuals(data._Country);
  if (item->AmbassedorCountryName) {
    if (data._Country == Country::USA) {
      item->AmbassedorCountryName->SetText(USA_StaticText);
    } else {
      const std::string name = country ? country->Name : std::string();
      item->AmbassedorCountryName->SetText(
          ReplaceMarker(item->AmbassedorCountryName->Text,
                        std::string("<color=") + kNameColor + ">" + name + "</color>"));
    }
  }
  if (item->AmbassedorCountryFlag && country) item->AmbassedorCountryFlag->SetSprite(country->Flag);
  if (item->AmbassedorMainText) item->AmbassedorMainText->SetText(data.WhatToSay);
}
