/*
 * Looks up a country's shape in the map asset and checks the asset's data. The check goes through
 * the sea, the other land and the countries in turn, with a path scope open around each field and
 * element it enters, so that an error is tied to the place it was found.
 */
#include "trade/WorldMapSO.h"

#include <cmath>
#include <string>

namespace {

using Scope = engine::LoadContext::PathScope;
using Rings = std::vector<std::vector<engine::Vector2>>;

void ValidateRings(const Rings& rings, engine::LoadContext& context) {
  for (size_t r = 0; r < rings.size(); ++r) {
    Scope ring(context, r);
    if (rings[r].size() < 3)
      context.Error("a ring needs at least 3 points, found " + std::to_string(rings[r].size()));
    for (size_t p = 0; p < rings[r].size(); ++p) {
      if (std::isfinite(rings[r][p].X) && std::isfinite(rings[r][p].Y)) continue;
      Scope point(context, p);
      context.Error("a point of a ring must be a finite number");
    }
  }
}

}  // namespace

const CountryMapShape* WorldMapSO::Find(Country country) const {
  // The first match wins. The pointer leads into Countries itself, so it holds only as long as
  // that vector is left unchanged.
  for (const CountryMapShape& shape : Countries)
    if (shape._Country == country) return &shape;
  return nullptr;
}

void WorldMapSO::Validate(engine::LoadContext& context) const {
  {
    Scope field(context, "Sea");
    if (Sea.size() < 3) context.Error("the sea needs at least 3 points");
  }
  {
    Scope field(context, "Land");
    ValidateRings(Land, context);
  }
  Scope field(context, "Countries");
  std::vector<int> seen(kCountryNames.size(), 0);
  for (size_t i = 0; i < Countries.size(); ++i) {
    Scope item(context, i);
    const CountryMapShape& shape = Countries[i];
    const auto index = static_cast<size_t>(shape._Country);
    // The test also counts: a country's first shape raises its count from 0 to 1 and passes, a
    // second one finds 1 and is reported. The range check comes first, so a value outside the enum
    // is never used as an index.
    if (index < seen.size() && seen[index]++ > 0)
      context.Error(std::string(engine::EnumName(shape._Country)) + " is on the map twice");
    if (shape.Polygons.empty())
      context.Error(std::string(engine::EnumName(shape._Country)) + " has no land on the map");
    Scope polygons(context, "Polygons");
    ValidateRings(shape.Polygons, context);
  }
  for (size_t c = 0; c < seen.size(); ++c)
    if (seen[c] == 0) context.Error(std::string(kCountryNames[c]) + " is missing from the map");
}
