#pragma once

// Reads the atlas list (assets/art/atlases.json) and resolves every sprite to SVG text.
// Header-only and free of the rasteriser, so the tests check the list and its sources
// without librsvg.
//
// {"atlases": {"ui": {"padding": 2, "defaults": {...}, "sprites": {"panel": {...}}}}}
// A sprite takes exactly one source:
//   "file":    an SVG path relative to the folder of atlases.json (our own art);
//   "package": an SVG path inside node_modules ("flag-icons/flags/4x3/ir.svg");
//   "icon":    an icon name of an iconify JSON set, "iconSet" being the set's package.
// and "size" (N or [W, H] pixels), optional "tint" ("#RRGGBB": every pixel takes that
// colour, keeping its alpha; for single-colour icons) and optional nine-slice "border"
// ([left, top, right, bottom] pixels). "defaults" supplies any key the sprites leave out.
// "page": "own" puts a sprite on a page of its own (a full-screen picture), so drawing it
// decodes only its pixels and drawing the atlas's small sprites never decodes it.

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace bake {

class BakeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct SpritePlan {
  std::string Name;
  // Where the SVG came from, for messages.
  std::string Source;
  std::string Svg;
  int W = 0;
  int H = 0;
  std::optional<uint32_t> Tint;  // 0xRRGGBB
  std::array<int, 4> Border{0, 0, 0, 0};
  bool OwnPage = false;
};

struct AtlasPlan {
  std::string Name;
  int Padding = 2;
  std::vector<SpritePlan> Sprites;
};

namespace detail {

inline std::string ReadText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return {};
  std::stringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

inline bool ParseHexColour(const std::string& text, uint32_t& out) {
  if (text.size() != 7 || text[0] != '#') return false;
  uint32_t value = 0;
  for (size_t i = 1; i < text.size(); ++i) {
    char c = text[i];
    int digit = c >= '0' && c <= '9'   ? c - '0'
                : c >= 'a' && c <= 'f' ? c - 'a' + 10
                : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                       : -1;
    if (digit < 0) return false;
    value = value * 16 + static_cast<uint32_t>(digit);
  }
  out = value;
  return true;
}

inline std::string Number(double value) {
  std::ostringstream out;
  out << value;
  return out.str();
}

// Iconify sets are large; each is parsed once per plan.
class IconSets {
 public:
  explicit IconSets(std::filesystem::path nodeModules) : NodeModules(std::move(nodeModules)) {}

  // A stand-alone SVG document for one icon, or an empty string (with `why`) when the set or
  // the icon is missing.
  std::string Compose(const std::string& setPackage, const std::string& name, std::string& why) {
    const nlohmann::json* set = Load(setPackage, why);
    if (!set) return {};
    const nlohmann::json& icons = (*set)["icons"];
    const nlohmann::json empty = nlohmann::json::object();
    const nlohmann::json& aliases = set->contains("aliases") ? (*set)["aliases"] : empty;

    // An alias names a parent icon and may add flips; follow the chain to a real icon.
    std::string current = name;
    bool hFlip = false;
    bool vFlip = false;
    int rotate = 0;
    for (int depth = 0; depth < 8; ++depth) {
      if (icons.contains(current)) break;
      if (!aliases.contains(current)) {
        why = "no icon \"" + name + "\" in " + SetFile(setPackage).string();
        return {};
      }
      const nlohmann::json& alias = aliases[current];
      hFlip ^= alias.value("hFlip", false);
      vFlip ^= alias.value("vFlip", false);
      rotate += alias.value("rotate", 0);
      current = alias.value("parent", std::string());
    }
    if (!icons.contains(current)) {
      why = "alias chain of \"" + name + "\" does not end at an icon";
      return {};
    }
    const nlohmann::json& icon = icons[current];
    hFlip ^= icon.value("hFlip", false);
    vFlip ^= icon.value("vFlip", false);
    rotate += icon.value("rotate", 0);
    double left = icon.value("left", set->value("left", 0.0));
    double top = icon.value("top", set->value("top", 0.0));
    double width = icon.value("width", set->value("width", 16.0));
    double height = icon.value("height", set->value("height", 16.0));

    std::string transform;
    if (hFlip) transform += "translate(" + Number(2 * left + width) + " 0) scale(-1 1) ";
    if (vFlip) transform += "translate(0 " + Number(2 * top + height) + ") scale(1 -1) ";
    if (rotate % 4 != 0)
      transform += "rotate(" + Number(90.0 * (rotate % 4)) + " " + Number(left + width / 2) + " " +
                   Number(top + height / 2) + ")";

    std::string svg =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" "
        "xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"" +
        Number(width) + "\" height=\"" + Number(height) + "\" viewBox=\"" + Number(left) + " " +
        Number(top) + " " + Number(width) + " " + Number(height) + "\">";
    std::string body = icon.value("body", std::string());
    if (transform.empty())
      svg += body;
    else
      svg += "<g transform=\"" + transform + "\">" + body + "</g>";
    svg += "</svg>";
    return svg;
  }

  std::filesystem::path SetFile(const std::string& setPackage) const {
    return NodeModules / setPackage / "icons.json";
  }

 private:
  const nlohmann::json* Load(const std::string& setPackage, std::string& why) {
    auto found = Sets.find(setPackage);
    if (found != Sets.end()) return &found->second;
    std::filesystem::path file = SetFile(setPackage);
    std::string text = ReadText(file);
    if (text.empty()) {
      why = "missing icon set " + file.string();
      return nullptr;
    }
    nlohmann::json set = nlohmann::json::parse(text, nullptr, false);
    if (set.is_discarded() || !set.is_object() || !set.contains("icons") ||
        !set["icons"].is_object()) {
      why = "not an iconify icon set: " + file.string();
      return nullptr;
    }
    return &Sets.emplace(setPackage, std::move(set)).first->second;
  }

  std::filesystem::path NodeModules;
  std::map<std::string, nlohmann::json> Sets;
};

}  // namespace detail

// Every atlas of the list with its sprites' SVG text, atlases and sprites sorted by name.
// Throws BakeError naming the list file, the atlas, the sprite and the fault (a missing
// source names the file that is missing).
inline std::vector<AtlasPlan> ReadAtlasPlans(const std::filesystem::path& listFile,
                                             const std::filesystem::path& nodeModules) {
  const std::string listName = listFile.string();
  std::string text = detail::ReadText(listFile);
  if (text.empty()) throw BakeError(listName + ": cannot read the atlas list");
  nlohmann::json list = nlohmann::json::parse(text, nullptr, false);
  if (list.is_discarded()) throw BakeError(listName + ": not valid JSON");
  if (!list.is_object() || !list.contains("atlases") || !list["atlases"].is_object())
    throw BakeError(listName + ": expected {\"atlases\": {name: atlas, ...}}");

  const std::filesystem::path artRoot = listFile.parent_path();
  detail::IconSets iconSets(nodeModules);
  std::vector<AtlasPlan> plans;
  for (const auto& [atlasName, atlas] : list["atlases"].items()) {
    const std::string where = listName + ": atlas \"" + atlasName + "\"";
    if (atlasName.empty() || atlasName.find('/') != std::string::npos)
      throw BakeError(where + ": an atlas name must be non-empty and have no '/'");
    if (!atlas.is_object() || !atlas.contains("sprites") || !atlas["sprites"].is_object())
      throw BakeError(where + ": expected {\"sprites\": {name: sprite, ...}}");
    AtlasPlan plan;
    plan.Name = atlasName;
    plan.Padding = atlas.value("padding", 2);
    if (plan.Padding < 0) throw BakeError(where + ": padding must not be negative");
    const nlohmann::json defaults = atlas.value("defaults", nlohmann::json::object());

    for (const auto& [spriteName, spriteBody] : atlas["sprites"].items()) {
      const std::string at = where + ", sprite \"" + spriteName + "\"";
      if (spriteName.empty()) throw BakeError(where + ": a sprite needs a name");
      if (!spriteBody.is_object()) throw BakeError(at + ": expected an object");
      nlohmann::json sprite = defaults;
      sprite.update(spriteBody);

      SpritePlan out;
      out.Name = spriteName;
      const nlohmann::json& size = sprite["size"];
      if (size.is_number_integer()) {
        out.W = out.H = size.get<int>();
      } else if (size.is_array() && size.size() == 2 && size[0].is_number_integer() &&
                 size[1].is_number_integer()) {
        out.W = size[0].get<int>();
        out.H = size[1].get<int>();
      } else {
        throw BakeError(at + ": \"size\" must be N or [W, H] pixels");
      }
      if (out.W <= 0 || out.H <= 0 || out.W > 4096 || out.H > 4096)
        throw BakeError(at + ": size must be 1..4096 pixels");

      if (sprite.contains("tint")) {
        uint32_t tint = 0;
        if (!sprite["tint"].is_string() ||
            !detail::ParseHexColour(sprite["tint"].get<std::string>(), tint))
          throw BakeError(at + ": \"tint\" must be \"#RRGGBB\"");
        out.Tint = tint;
      }
      if (sprite.contains("border")) {
        const nlohmann::json& border = sprite["border"];
        if (!border.is_array() || border.size() != 4)
          throw BakeError(at + ": \"border\" must be [left, top, right, bottom]");
        for (size_t i = 0; i < 4; ++i) {
          if (!border[i].is_number_integer() || border[i].get<int>() < 0)
            throw BakeError(at + ": \"border\" values must be whole pixels >= 0");
          out.Border[i] = border[i].get<int>();
        }
        if (out.Border[0] + out.Border[2] > out.W || out.Border[1] + out.Border[3] > out.H)
          throw BakeError(at + ": \"border\" is larger than the sprite");
      }

      if (sprite.contains("page")) {
        if (sprite["page"] != "own") throw BakeError(at + ": \"page\" can only be \"own\"");
        out.OwnPage = true;
      }

      int sources = static_cast<int>(spriteBody.contains("file")) +
                    static_cast<int>(spriteBody.contains("package")) +
                    static_cast<int>(spriteBody.contains("icon"));
      if (sources != 1)
        throw BakeError(at + ": needs exactly one of \"file\", \"package\" or \"icon\"");
      if (!spriteBody.contains("icon")) {
        bool own = spriteBody.contains("file");
        const nlohmann::json& path = own ? sprite["file"] : sprite["package"];
        if (!path.is_string()) throw BakeError(at + ": the source path must be text");
        std::filesystem::path file = (own ? artRoot : nodeModules) / path.get<std::string>();
        out.Source = file.string();
        if (!std::filesystem::is_regular_file(file))
          throw BakeError(at + ": missing source file " + out.Source);
        out.Svg = detail::ReadText(file);
        if (out.Svg.empty()) throw BakeError(at + ": empty source file " + out.Source);
      } else {
        if (!sprite["icon"].is_string() || !sprite.contains("iconSet") ||
            !sprite["iconSet"].is_string())
          throw BakeError(at + ": \"icon\" needs an icon name and an \"iconSet\" package");
        std::string set = sprite["iconSet"].get<std::string>();
        std::string icon = sprite["icon"].get<std::string>();
        std::string why;
        out.Source = iconSets.SetFile(set).string() + "#" + icon;
        out.Svg = iconSets.Compose(set, icon, why);
        if (out.Svg.empty()) throw BakeError(at + ": " + why);
      }
      plan.Sprites.push_back(std::move(out));
    }
    plans.push_back(std::move(plan));
  }
  return plans;
}

}  // namespace bake
