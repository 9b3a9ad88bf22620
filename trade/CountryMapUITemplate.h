#pragma once

#include "core/Country.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Pointer.h"
#include "engine/ui/UIGraphics.h"

class MapPageManager;

// A country on the world map: put on the country's world object, it turns a tap on the
// country's shape into the map's selection. A country the running mission does not show has no
// map manager and ignores taps.
class CountryMapUITemplate : public engine::Component, public engine::IPointerHandler {
  TOLVARIS_COMPONENT(CountryMapUITemplate)
 public:
  engine::Ref<MapPageManager> _MapPageManager;
  Country _Country = Country::Iran;
  // The label with the country's name, on the map page's canvas; none while it is not shown.
  engine::Ref<engine::UIText> CountryName;

  template <class B>
  static void Reflect(B& b) {
    engine::Component::Reflect(b);
    b.Field("_Country", &CountryMapUITemplate::_Country);
  }

  // Selects the country when it is shown, the map takes taps and the pointer is not over the
  // interface.
  void Button_SelectCountry();
  // The same selection from the country's label, which is interface itself.
  void SelectFromLabel();

  void OnPointerClick(const engine::PointerEvent&) override { Button_SelectCountry(); }
};

// A country's label on the map answers a tap as its country does: a small country can lie
// wholly under its label, and the player aims at the name.
class CountryMapLabel : public engine::Component, public engine::IPointerHandler {
  TOLVARIS_COMPONENT(CountryMapLabel)
 public:
  engine::Ref<CountryMapUITemplate> Country;

  template <class B>
  static void Reflect(B& b) {
    engine::Component::Reflect(b);
  }

  void OnPointerClick(const engine::PointerEvent&) override {
    if (Country) Country->SelectFromLabel();
  }
};
