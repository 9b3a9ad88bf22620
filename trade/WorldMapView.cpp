/*
 * Turns the map asset into polygon objects under this component's object and restyles single
 * countries afterwards. Build removes what an earlier call made, copies the theme's colours into
 * Palette and creates the sea, the other land and the countries. Objects and Styles are both
 * indexed by the country's enum value, and SetStyle works through them, so it has no effect on a
 * country until Build has made its object.
 */
#include "trade/WorldMapView.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/World2D.h"
#include "engine/WorldShapes.h"
#include "engine/ui/Theme.h"

namespace {

// Borders in screen pixels, whatever the zoom.
constexpr float kBorderWidth = 1.2f;
constexpr float kHighlightBorderWidth = 1.8f;

}  // namespace

void WorldMapView::Build(const WorldMapSO& map, const engine::Theme& theme) {
  engine::Scene& scene = GetScene();
  for (engine::GameObject* object : Objects)
    if (object != nullptr) scene.Destroy(*object);
  if (Land != nullptr) scene.Destroy(*Land);
  if (Sea != nullptr) scene.Destroy(*Sea);
  Objects.fill(nullptr);
  Styles.fill(MapCountryStyle::Muted);

  Palette = {theme.PaletteColor("Map Sea"), theme.PaletteColor("Map Land"),
             theme.PaletteColor("Map Partner"), theme.PaletteColor("Map Iran"),
             theme.PaletteColor("Map Border")};
  engine::GameObject& root = GetGameObject();
  // The root outlives a rebuild, so its transform is added only when it has none.
  if (root.GetComponent<engine::Transform2D>() == nullptr) root.AddComponent<engine::Transform2D>();

  Sea = &scene.CreateObject("Sea", &root);
  Sea->AddComponent<engine::Transform2D>();
  auto* sea = Sea->AddComponent<engine::PolygonRenderer>();
  sea->Polygons = {map.Sea};
  sea->FillColor = Palette.Sea;
  sea->SortingOrder = kSeaOrder;

  Land = &scene.CreateObject("Land", &root);
  Land->AddComponent<engine::Transform2D>();
  auto* land = Land->AddComponent<engine::PolygonRenderer>();
  land->Polygons = map.Land;
  land->FillColor = Palette.Land;
  land->OutlineColor = Palette.Border;
  land->OutlineWidth = kBorderWidth;
  land->SortingOrder = kLandOrder;

  for (const CountryMapShape& shape : map.Countries) {
    // The value is used unchecked as an index into the names, Objects and Styles, so it must be
    // below kCountryNames.size().
    const auto index = static_cast<size_t>(shape._Country);
    engine::GameObject& object = scene.CreateObject(std::string(kCountryNames[index]), &root);
    object.AddComponent<engine::Transform2D>();
    auto* renderer = object.AddComponent<engine::PolygonRenderer>();
    renderer->Polygons = shape.Polygons;
    auto* collider = object.AddComponent<engine::PolygonCollider2D>();
    collider->Polygons = shape.Polygons;
    Objects[index] = &object;
    Styles[index] = MapCountryStyle::Partner;  // differs, so the call below applies the look
    SetStyle(shape._Country, MapCountryStyle::Muted);
  }
  MarkCanvasChanged();
}

engine::GameObject* WorldMapView::CountryObject(Country country) const {
  return Objects[static_cast<size_t>(country)];
}

void WorldMapView::SetStyle(Country country, MapCountryStyle style) {
  const auto index = static_cast<size_t>(country);
  engine::GameObject* object = Objects[index];
  // A country that the map does not contain has no object and is passed over. Setting the current
  // style again stops here too, which is why Build first stores a different one.
  if (object == nullptr || Styles[index] == style) return;
  Styles[index] = style;
  auto* renderer = object->GetComponent<engine::PolygonRenderer>();
  auto* collider = object->GetComponent<engine::PolygonCollider2D>();
  const bool highlighted = style != MapCountryStyle::Muted;
  renderer->SetFillColor(style == MapCountryStyle::Player    ? Palette.Player
                         : style == MapCountryStyle::Partner ? Palette.Partner
                                                             : Palette.Land);
  // Partner and Player share the highlight: border 1.8 and order 2, against 1.2 and order 1 for
  // Muted. Only the fill tells the two apart.
  renderer->SetOutline(Palette.Border, highlighted ? kHighlightBorderWidth : kBorderWidth);
  renderer->SetSortingOrder(highlighted ? kHighlightOrder : kCountryOrder);
  // The collider follows the drawn order, so that a highlighted country stands above its
  // neighbours for taps as well as on screen. Build relies on this line too, as it sets no order
  // on the collider itself.
  collider->SortingOrder = renderer->SortingOrder;
}
