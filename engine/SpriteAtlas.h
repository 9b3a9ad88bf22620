#pragma once

#include <atomic>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/Engine.h"
#include "engine/Graphics.h"

namespace engine {

// One PNG page of an atlas. Its size comes from the manifest; its pixels are decoded only when
// someone asks for them (the renderer, the first time one of its sprites is drawn), and are
// dropped again once a texture holds them, so a page is held once.
class AtlasPage {
 public:
  AtlasPage(std::string atlas, std::filesystem::path file, int width, int height);
  AtlasPage(const AtlasPage&) = delete;
  AtlasPage& operator=(const AtlasPage&) = delete;

  const std::string& Atlas() const { return AtlasName; }
  const std::filesystem::path& File() const { return PageFile; }
  int Width() const { return PageWidth; }
  int Height() const { return PageHeight; }

  // The decoded pixels: decoded now if they are not held, or waited for while another thread
  // decodes this page (other pages are not waited for). Throws std::runtime_error naming the
  // file when the PNG is unreadable or not the manifest's size.
  std::shared_ptr<const Image> Pixels() const;
  // Forgets the decoded copy (a texture holds the pixels now). A holder of the pointer Pixels
  // returned keeps its copy alive until it lets go.
  void Release() const;
  bool IsDecoded() const;
  // How many times the PNG was decoded: once per first use, again only after a Release.
  int DecodeCount() const { return Decodes.load(); }

 private:
  std::string AtlasName;
  std::filesystem::path PageFile;
  int PageWidth;
  int PageHeight;
  mutable std::mutex Guard;  // held while decoding, so a second caller waits for this page only
  mutable std::shared_ptr<const Image> Decoded;
  mutable std::atomic<int> Decodes{0};
};

// One picture on an atlas page: a sub-rectangle of the page. It holds no pixels; the renderer
// asks the page for them when it first draws the sprite.
struct Sprite {
  std::string Name;  // "atlas/sprite", e.g. "ui/panel"
  const AtlasPage* Page = nullptr;
  int X = 0;
  int Y = 0;
  int W = 0;
  int H = 0;
  // Nine-slice insets in pixels: left, top, right, bottom; all zero for a plain picture.
  int Border[4] = {0, 0, 0, 0};
};

// The pictures baked at build time (tools/bake): every "<atlas>.json" manifest of a folder with
// the PNG pages it names. The manifests are read on the first lookup, so a run that draws
// nothing never touches the disk, and pages are decoded only when drawn. A missing or broken
// bake is a std::runtime_error naming the path: at the lookup for what the manifest and the
// folder show (a missing page, a sprite off its page), at decoding for what only the PNG shows.
class SpriteLibrary : public EngineService {
 public:
  explicit SpriteLibrary(Engine& engine);
  ~SpriteLibrary() override;

  // TOLVARIS_BAKED_DIR/art, where the build puts the atlases.
  static std::filesystem::path DefaultFolder();
  // Reads from another folder from the next lookup on; drops whatever was loaded, so
  // sprite and page pointers taken before are no longer valid.
  void SetFolder(std::filesystem::path folder);
  const std::filesystem::path& Folder() const { return Root; }

  // Reads the manifests now rather than at the first lookup (start-up checks). Throws
  // std::runtime_error.
  void Load() const;
  bool IsLoaded() const { return Contents != nullptr; }

  // "atlas/sprite"; nullptr when there is no such sprite. Pointers stay valid until SetFolder.
  const Sprite* Find(std::string_view name) const;
  // Every "atlas/sprite" name, sorted.
  std::vector<std::string> Names() const;

  int AtlasCount() const;
  // Every page of every atlas, by atlas name and then in the manifest's order.
  std::vector<const AtlasPage*> Pages() const;

  // Decodes, on a worker thread, every page not decoded yet, one after the other, so a
  // screen's first frame finds its pages ready; a renderer that needs a page meanwhile waits
  // for that page only. Pages decoded ahead stay held until a renderer takes them (see
  // AtlasPage::Release). Does nothing while a worker is still running. Faults are left for
  // the renderer to meet and report when it draws the page.
  void DecodeAhead() const;
  // Waits for the worker DecodeAhead started, if any.
  void WaitForDecodeAhead() const;

 private:
  struct Loaded;
  const Loaded& Get() const;
  static void ReadManifest(const std::filesystem::path& manifestFile, Loaded& into);

  std::filesystem::path Root;
  // Filled on first use: lookups are logically const.
  mutable std::unique_ptr<Loaded> Contents;
  mutable std::jthread Worker;
};

}  // namespace engine
