#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Engine.h"
#include "engine/Graphics.h"

namespace engine {

// One picture on an atlas page: a sub-rectangle of the page's pixels. The renderer uploads each
// page once (by AtlasId) and draws sub-rectangles of it.
struct Sprite {
  std::string Name;  // "atlas/sprite", e.g. "ui/panel"
  const Image* AtlasPixels = nullptr;
  int X = 0;
  int Y = 0;
  int W = 0;
  int H = 0;
  // Nine-slice insets in pixels: left, top, right, bottom; all zero for a plain picture.
  int Border[4] = {0, 0, 0, 0};
  int AtlasId = -1;
};

// The pictures baked at build time (tools/bake): every "<atlas>.json" manifest of a folder with
// its "<atlas>.png" page. Read on the first lookup, so a run that draws nothing never touches
// the disk; a missing or broken bake is a std::runtime_error naming the path at that moment.
class SpriteLibrary : public EngineService {
 public:
  explicit SpriteLibrary(Engine& engine);
  ~SpriteLibrary() override;

  // TOLVARIS_BAKED_DIR/art, where the build puts the atlases.
  static std::filesystem::path DefaultFolder();
  // Reads from another folder from the next lookup on; drops whatever was loaded, so
  // sprite pointers taken before are no longer valid.
  void SetFolder(std::filesystem::path folder);
  const std::filesystem::path& Folder() const { return Root; }

  // Loads now rather than at the first lookup (start-up checks). Throws std::runtime_error.
  void Load() const;
  bool IsLoaded() const { return Contents != nullptr; }

  // "atlas/sprite"; nullptr when there is no such sprite. Pointers stay valid until SetFolder.
  const Sprite* Find(std::string_view name) const;
  // Every "atlas/sprite" name, sorted.
  std::vector<std::string> Names() const;

  int AtlasCount() const;
  const Image& AtlasPixels(int atlasId) const;
  const std::string& AtlasName(int atlasId) const;

 private:
  struct Loaded;
  const Loaded& Get() const;
  static void ReadManifest(const std::filesystem::path& manifestFile, int atlasId, Loaded& into);

  std::filesystem::path Root;
  // Filled on first use: lookups are logically const.
  mutable std::unique_ptr<Loaded> Contents;
};

}  // namespace engine
