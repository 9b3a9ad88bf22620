#pragma once

#include <vector>

#include "core/Country.h"
#include "core/SerializedBaseData.h"
#include "engine/Input.h"

// The land of one of the game's countries on the world map, in world units.
struct CountryMapShape {
  static constexpr const char* TypeName = "CountryMapShape";
  Country _Country = Country::Iran;
  // Outer rings only, counter-clockwise with y up; a ring closes on its first point.
  std::vector<std::vector<engine::Vector2>> Polygons;
  engine::Vector2 LabelAnchor;  // well inside the largest polygon, where its name goes
  engine::Vector2 BoundsMin;
  engine::Vector2 BoundsMax;

  template <class B>
  static void Reflect(B& b) {
    b.Field("_Country", &CountryMapShape::_Country);
    b.Field("Polygons", &CountryMapShape::Polygons);
    b.Field("LabelAnchor", &CountryMapShape::LabelAnchor);
    b.Field("BoundsMin", &CountryMapShape::BoundsMin);
    b.Field("BoundsMax", &CountryMapShape::BoundsMax);
  }
};

// The world map's land, drawn from Natural Earth by tools/content/make_world_map.py (Equal
// Earth projection, centred on longitude 0 and the equator, y up, about 36 units across):
// every one of the game's countries once, and the land of all other countries.
class WorldMapSO : public SerializedBaseData {
  TOLVARIS_ASSET(WorldMapSO)
 public:
  float Width = 0.0f;   // of the whole projected world, date line to date line
  float Height = 0.0f;  // pole to pole
  // The projection's outline down to the far south (there is no Antarctica): the sea.
  std::vector<engine::Vector2> Sea;
  std::vector<std::vector<engine::Vector2>> Land;  // countries that are not the game's
  std::vector<CountryMapShape> Countries;

  template <class B>
  static void Reflect(B& b) {
    SerializedBaseData::Reflect(b);
    b.Field("Width", &WorldMapSO::Width);
    b.Field("Height", &WorldMapSO::Height);
    b.Field("Sea", &WorldMapSO::Sea);
    b.Field("Land", &WorldMapSO::Land);
    b.Field("Countries", &WorldMapSO::Countries);
  }

  // The country's shape, or null when the map has none.
  const CountryMapShape* Find(Country country) const;

  // Every ring has at least 3 points with finite coordinates, and each of the game's
  // countries is present exactly once.
  void Validate(engine::LoadContext& context) const override;
};
