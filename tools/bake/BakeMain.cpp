// tolvaris-bake: rasterises the SVG sprites named by assets/art/atlases.json into PNG pages
// and one JSON manifest per atlas (its pages, and each sprite's page and rectangle). Runs at build
// time only; the game never sees an SVG.
//
// usage: tolvaris-bake ATLAS_LIST NODE_MODULES OUT_DIR

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "tools/bake/AtlasPlan.h"
#include "tools/bake/Packer.h"

namespace {

struct GObjectRelease {
  void operator()(gpointer object) const { g_object_unref(object); }
};
struct SurfaceRelease {
  void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
struct ContextRelease {
  void operator()(cairo_t* context) const { cairo_destroy(context); }
};
struct ErrorRelease {
  void operator()(GError* error) const { g_error_free(error); }
};
using HandlePtr = std::unique_ptr<RsvgHandle, GObjectRelease>;
using ContextPtr = std::unique_ptr<cairo_t, ContextRelease>;
using ErrorPtr = std::unique_ptr<GError, ErrorRelease>;

// Premultiplied 0xAARRGGBB, as cairo keeps them; rows are tightly packed.
struct Raster {
  int W = 0;
  int H = 0;
  std::vector<uint32_t> Pixels;
  uint32_t At(int x, int y) const { return Pixels[static_cast<size_t>(y) * W + x]; }
};

std::string Describe(const bake::AtlasPlan& atlas, const bake::SpritePlan& sprite) {
  return "atlas \"" + atlas.Name + "\", sprite \"" + sprite.Name + "\" (" + sprite.Source + ")";
}

Raster Rasterise(const bake::AtlasPlan& atlas, const bake::SpritePlan& sprite) {
  GError* rawError = nullptr;
  HandlePtr handle(rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(sprite.Svg.data()),
                                             sprite.Svg.size(), &rawError));
  ErrorPtr error(rawError);
  if (!handle)
    throw bake::BakeError(Describe(atlas, sprite) +
                          ": not a readable SVG: " + (error ? error->message : "unknown fault"));

  std::unique_ptr<cairo_surface_t, SurfaceRelease> surface(
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, sprite.W, sprite.H));
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
    throw bake::BakeError(Describe(atlas, sprite) + ": cannot make a drawing surface");
  {
    ContextPtr context(cairo_create(surface.get()));
    // The document is scaled into the sprite's box, keeping its aspect ratio.
    RsvgRectangle viewport{0, 0, static_cast<double>(sprite.W), static_cast<double>(sprite.H)};
    rawError = nullptr;
    gboolean drawn = rsvg_handle_render_document(handle.get(), context.get(), &viewport, &rawError);
    ErrorPtr renderError(rawError);
    if (!drawn)
      throw bake::BakeError(Describe(atlas, sprite) + ": cannot draw the SVG: " +
                            (renderError ? renderError->message : "unknown fault"));
  }
  cairo_surface_flush(surface.get());

  Raster raster;
  raster.W = sprite.W;
  raster.H = sprite.H;
  raster.Pixels.resize(static_cast<size_t>(sprite.W) * sprite.H);
  const unsigned char* data = cairo_image_surface_get_data(surface.get());
  int stride = cairo_image_surface_get_stride(surface.get());
  for (int y = 0; y < sprite.H; ++y)
    std::memcpy(&raster.Pixels[static_cast<size_t>(y) * sprite.W], data + y * stride,
                static_cast<size_t>(sprite.W) * 4);

  bool anyInk = false;
  for (uint32_t pixel : raster.Pixels) anyInk |= (pixel >> 24) != 0;
  if (!anyInk) throw bake::BakeError(Describe(atlas, sprite) + ": the SVG draws nothing");

  if (sprite.Tint) {
    // Single-colour icons: every pixel takes the tint, its coverage stays.
    uint32_t r = (*sprite.Tint >> 16) & 0xFF;
    uint32_t g = (*sprite.Tint >> 8) & 0xFF;
    uint32_t b = *sprite.Tint & 0xFF;
    for (uint32_t& pixel : raster.Pixels) {
      uint32_t a = pixel >> 24;
      pixel = a << 24 | ((r * a + 127) / 255) << 16 | ((g * a + 127) / 255) << 8 |
              ((b * a + 127) / 255);
    }
  }
  return raster;
}

void WriteFileAtomically(const std::filesystem::path& file, const std::string& bytes) {
  std::filesystem::path temporary = file;
  temporary += ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw bake::BakeError("cannot write " + temporary.string());
  }
  std::filesystem::rename(temporary, file);
}

struct BakedPage {
  std::string File;  // name inside the output folder
  int Width = 0;
  int Height = 0;
};

// Writes one page holding `members` (indices into the atlas's sprites) and records where each
// landed. A sprite alone on its page fills it exactly: its texture clamps at the edge, so it
// needs no padding.
BakedPage BakePage(const bake::AtlasPlan& atlas, const std::vector<Raster>& rasters,
                   const std::vector<size_t>& members, const std::string& fileName,
                   const std::filesystem::path& outDir, std::vector<bake::PackPlacement>& places) {
  std::vector<bake::PackSize> sizes;
  for (size_t index : members) sizes.push_back({rasters[index].W, rasters[index].H});
  const bool alone = members.size() == 1 && atlas.Sprites[members[0]].OwnPage;
  const int padding = alone ? 0 : atlas.Padding;
  bake::PackResult packed;
  if (alone) {
    packed.Width = sizes[0].W;
    packed.Height = sizes[0].H;
    packed.Places.push_back({0, 0});
  } else {
    packed = bake::PackAtlas(sizes, padding);
  }
  int width = std::max(packed.Width, 1);
  int height = std::max(packed.Height, 1);

  // Edge pixels are repeated into half the padding, so a sprite sampled with linear
  // filtering at its border blends with itself rather than with empty space.
  const int extrude = padding / 2;
  std::vector<uint32_t> page(static_cast<size_t>(width) * height, 0);
  for (size_t i = 0; i < members.size(); ++i) {
    const Raster& raster = rasters[members[i]];
    const bake::PackPlacement& place = packed.Places[i];
    places[members[i]] = place;
    for (int y = -extrude; y < raster.H + extrude; ++y) {
      int sy = std::clamp(y, 0, raster.H - 1);
      for (int x = -extrude; x < raster.W + extrude; ++x) {
        int sx = std::clamp(x, 0, raster.W - 1);
        page[static_cast<size_t>(place.Y + y) * width + place.X + x] = raster.At(sx, sy);
      }
    }
  }

  std::filesystem::path pngFile = outDir / fileName;
  std::filesystem::path temporary = pngFile;
  temporary += ".tmp";
  std::unique_ptr<cairo_surface_t, SurfaceRelease> surface(
      cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(page.data()),
                                          CAIRO_FORMAT_ARGB32, width, height, width * 4));
  // cairo writes straight-alpha PNG from its premultiplied pixels.
  if (cairo_surface_write_to_png(surface.get(), temporary.c_str()) != CAIRO_STATUS_SUCCESS)
    throw bake::BakeError("cannot write " + temporary.string());
  std::filesystem::rename(temporary, pngFile);
  return BakedPage{fileName, width, height};
}

// Bakes an atlas's pages and its manifest; returns the names of the files written.
std::vector<std::string> BakeAtlas(const bake::AtlasPlan& atlas,
                                   const std::filesystem::path& outDir) {
  std::vector<Raster> rasters;
  for (const bake::SpritePlan& sprite : atlas.Sprites) rasters.push_back(Rasterise(atlas, sprite));

  // Page 0 holds the shared sprites (when there are any); each "own" sprite follows on its own.
  std::vector<std::vector<size_t>> pageMembers;
  std::vector<std::string> pageFiles;
  std::vector<size_t> shared;
  for (size_t i = 0; i < atlas.Sprites.size(); ++i)
    if (!atlas.Sprites[i].OwnPage) shared.push_back(i);
  if (!shared.empty() || atlas.Sprites.empty()) {
    pageMembers.push_back(shared);
    pageFiles.push_back(atlas.Name + ".png");
  }
  for (size_t i = 0; i < atlas.Sprites.size(); ++i) {
    if (!atlas.Sprites[i].OwnPage) continue;
    pageMembers.push_back({i});
    pageFiles.push_back(atlas.Name + "." + atlas.Sprites[i].Name + ".png");
  }

  std::vector<bake::PackPlacement> places(atlas.Sprites.size());
  std::vector<int> pageOf(atlas.Sprites.size(), 0);
  nlohmann::json pages = nlohmann::json::array();
  std::vector<std::string> written;
  for (size_t p = 0; p < pageMembers.size(); ++p) {
    BakedPage baked = BakePage(atlas, rasters, pageMembers[p], pageFiles[p], outDir, places);
    for (size_t index : pageMembers[p]) pageOf[index] = static_cast<int>(p);
    pages.push_back({{"image", baked.File}, {"width", baked.Width}, {"height", baked.Height}});
    written.push_back(baked.File);
    std::printf("baked %s page %zu: %zu sprites on %dx%d\n", atlas.Name.c_str(), p,
                pageMembers[p].size(), baked.Width, baked.Height);
  }

  nlohmann::json sprites = nlohmann::json::object();
  for (size_t i = 0; i < atlas.Sprites.size(); ++i) {
    const bake::SpritePlan& sprite = atlas.Sprites[i];
    sprites[sprite.Name] = {{"page", pageOf[i]}, {"x", places[i].X}, {"y", places[i].Y},
                            {"w", sprite.W},     {"h", sprite.H},    {"border", sprite.Border}};
  }
  nlohmann::json manifest = {{"pages", std::move(pages)}, {"sprites", std::move(sprites)}};
  WriteFileAtomically(outDir / (atlas.Name + ".json"), manifest.dump(1) + "\n");
  written.push_back(atlas.Name + ".json");
  return written;
}

// An atlas or page taken out of the list must not linger: the game loads every manifest it
// finds, and a stale page would only waste the disk.
void RemoveStaleFiles(const std::set<std::string>& kept, const std::filesystem::path& outDir) {
  for (const auto& entry : std::filesystem::directory_iterator(outDir)) {
    const std::filesystem::path& path = entry.path();
    if (!entry.is_regular_file()) continue;
    if (path.extension() != ".json" && path.extension() != ".png") continue;
    if (!kept.contains(path.filename().string())) std::filesystem::remove(path);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s ATLAS_LIST NODE_MODULES OUT_DIR\n", argv[0]);
    return 2;
  }
  try {
    std::vector<bake::AtlasPlan> plans = bake::ReadAtlasPlans(argv[1], argv[2]);
    std::filesystem::path outDir = argv[3];
    std::filesystem::create_directories(outDir);
    std::set<std::string> written;
    for (const bake::AtlasPlan& plan : plans)
      for (std::string& file : BakeAtlas(plan, outDir)) written.insert(std::move(file));
    RemoveStaleFiles(written, outDir);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "tolvaris-bake: error: %s\n", error.what());
    return 1;
  }
  return 0;
}
