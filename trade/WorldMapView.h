#pragma once

#include <array>

#include "core/Country.h"
#include "engine/Component.h"
#include "engine/Graphics.h"
#include "trade/WorldMapSO.h"

namespace engine {
class GameObject;
class Theme;
}  // namespace engine

// How a country is shown on the map: a partner of the running mission, the player's own
// country, or neither.
enum class MapCountryStyle { Muted, Partner, Player };

// The world map's land as world objects under this component's object: one object per country
// of the game, named after it ("Turkey", "Iran"), with a PolygonRenderer and a
// PolygonCollider2D, one muted object ("Land") with all other land beneath them, and the sea
// ("Sea") below all. It draws
// and can be tapped; what a tap does is left to the page that owns the map.
class WorldMapView : public engine::Component {
  TOLVARIS_COMPONENT(WorldMapView)
 public:
  // Makes the objects (once; a second call replaces them) with the theme's map colours.
  void Build(const WorldMapSO& map, const engine::Theme& theme);

  // The country's object, or null before Build.
  engine::GameObject* CountryObject(Country country) const;
  engine::GameObject* LandObject() const { return Land; }
  engine::GameObject* SeaObject() const { return Sea; }

  void SetStyle(Country country, MapCountryStyle style);
  MapCountryStyle StyleOf(Country country) const { return Styles[static_cast<size_t>(country)]; }

  // Drawing orders: the other land lowest, then the countries; highlighted ones on top, so
  // their borders are not covered by a muted neighbour's.
  static constexpr int kSeaOrder = -1;
  static constexpr int kLandOrder = 0;
  static constexpr int kCountryOrder = 1;
  static constexpr int kHighlightOrder = 2;

 private:
  struct Colors {
    engine::Color Sea, Land, Partner, Player, Border;
  };
  Colors Palette;
  engine::GameObject* Sea = nullptr;
  engine::GameObject* Land = nullptr;
  std::array<engine::GameObject*, kCountryNames.size()> Objects{};
  std::array<MapCountryStyle, kCountryNames.size()> Styles{};
};
