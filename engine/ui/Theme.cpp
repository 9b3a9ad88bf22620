/*
 * Looks up theme entries by name, checks the references between them and picks the theme that
 * applies. The four accessors share one template, so a wrong name fails in the same way for each
 * kind of entry. Code that holds only the asset database calls FindTheme first and then asks the
 * result for an entry.
 */
#include "engine/ui/Theme.h"

namespace engine {

namespace {

// A miss throws and lists what exists, as in "has no colour named 'Inc' (it has Ink, Paper)". The
// reference returned points into the theme's own map, so it lasts only as long as that entry.
template <class Map>
const typename Map::mapped_type& Entry(const Theme& theme, const Map& entries,
                                       std::string_view name, std::string_view kind) {
  auto it = entries.find(name);
  if (it != entries.end()) return it->second;
  std::string known;
  for (const auto& [key, value] : entries) known += (known.empty() ? "" : ", ") + key;
  throw FieldError("the theme '" + theme.Id() + "' has no " + std::string(kind) + " named '" +
                   std::string(name) + "'" + (known.empty() ? "" : " (it has " + known + ")"));
}

}  // namespace

const Color& Theme::PaletteColor(std::string_view name) const {
  return Entry(*this, Palette, name, "colour");
}

const ThemeTextStyle& Theme::TextStyle(std::string_view name) const {
  return Entry(*this, TextStyles, name, "text style");
}

const ThemeFrame& Theme::Frame(std::string_view name) const {
  return Entry(*this, Frames, name, "frame");
}

const ThemeButtonStyle& Theme::ButtonStyle(std::string_view name) const {
  return Entry(*this, ButtonStyles, name, "button style");
}

void Theme::Validate(LoadContext& context) const {
  for (const auto& [name, style] : ButtonStyles) {
    // A button style may leave its frame unnamed; only a name that leads nowhere is reported.
    if (style.Frame.empty() || Frames.contains(style.Frame)) continue;
    LoadContext::PathScope styles(context, "ButtonStyles");
    LoadContext::PathScope entry(context, name);
    LoadContext::PathScope frame(context, "Frame");
    context.Error("the theme has no frame named '" + style.Frame + "'");
  }
  for (const auto& [name, frame] : Frames) {
    if (frame.Border.empty() || frame.Border.size() == 4) continue;
    LoadContext::PathScope frames(context, "Frames");
    LoadContext::PathScope entry(context, name);
    LoadContext::PathScope border(context, "Border");
    context.Error("a border is four numbers [left, top, right, bottom]");
  }
}

const Theme& FindTheme(const AssetDatabase* assets) {
  if (assets == nullptr) throw FieldError("theme names are not available here (no assets)");
  std::vector<Theme*> themes = assets->FindAll<Theme>();
  // A lone theme is used even when unmarked; among several, the first marked one wins.
  if (themes.size() == 1) return *themes.front();
  for (const Theme* theme : themes)
    if (theme->Default) return *theme;
  if (themes.empty()) throw FieldError("no Theme asset is loaded to look names up in");
  throw FieldError("several Theme assets are loaded and none is marked \"Default\"");
}

}  // namespace engine
