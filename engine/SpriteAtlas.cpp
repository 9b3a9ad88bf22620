/*
 * Finds atlas manifests in a folder, turns them into named sprites on pages, and decodes the page
 * images when their pixels are wanted. Nothing is read until a query or Load reaches Get, which
 * parses the manifests once and keeps the result until SetFolder drops it. Reading a manifest
 * checks its layout but decodes no image; AtlasPage does that on the first call to Pixels, or
 * DecodeAhead does it earlier on a worker thread. Sprites, page lists and the worker hold plain
 * pointers to pages owned by the loaded contents, so those must outlive their users.
 */
#include "engine/SpriteAtlas.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <utility>

namespace engine {

struct SpriteLibrary::Loaded {
  int Atlases = 0;
  // Held by pointer so the sprites' pages stay put while the list grows.
  std::vector<std::unique_ptr<AtlasPage>> Pages;
  // Keyed by "atlas/sprite". The transparent comparison lets Find search with a string_view
  // without building a string, and map nodes do not move, so the pointers Find returns last as
  // long as these contents.
  std::map<std::string, Sprite, std::less<>> Sprites;
};

namespace {

[[noreturn]] void Fail(const std::filesystem::path& file, const std::string& why) {
  throw std::runtime_error("sprite atlas " + file.string() + ": " + why);
}

// Returns a required integer field. A number written as 3.0 is refused too, because the JSON
// library stores it as a float. `where` goes in front of the message and ends in a space when not
// empty.
int IntField(const nlohmann::json& object, const char* key, const std::filesystem::path& file,
             const std::string& where) {
  auto found = object.find(key);
  if (found == object.end() || !found->is_number_integer())
    Fail(file, where + "needs a whole number \"" + key + "\"");
  return found->get<int>();
}
}  // namespace

AtlasPage::AtlasPage(std::string atlas, std::filesystem::path file, int width, int height)
    : AtlasName(std::move(atlas)),
      PageFile(std::move(file)),
      PageWidth(width),
      PageHeight(height) {}

// The lock is held through the decode, so a second thread asking for the same page waits and
// shares the image instead of decoding it again. When LoadPng throws, nothing is stored or
// counted, and the next call tries again.
std::shared_ptr<const Image> AtlasPage::Pixels() const {
  std::lock_guard lock(Guard);
  if (Decoded) return Decoded;
  Image image;
  try {
    image = LoadPng(PageFile, PageWidth, PageHeight);
  } catch (const std::exception& error) {
    throw std::runtime_error("sprite atlas \"" + AtlasName + "\": " + error.what());
  }
  Decoded = std::make_shared<const Image>(std::move(image));
  ++Decodes;
  return Decoded;
}

// Drops only the page's own reference: an image already handed out lives until its last holder
// lets go. The next call to Pixels decodes again.
void AtlasPage::Release() const {
  std::lock_guard lock(Guard);
  Decoded.reset();
}

bool AtlasPage::IsDecoded() const {
  std::lock_guard lock(Guard);
  return Decoded != nullptr;
}

SpriteLibrary::SpriteLibrary(Engine&) : Root(DefaultFolder()) {}

// A worker still decoding ahead stops after its current page rather than delaying the exit.
SpriteLibrary::~SpriteLibrary() = default;

std::filesystem::path SpriteLibrary::DefaultFolder() {
  return std::filesystem::path(TOLVARIS_BAKED_DIR) / "art";
}

// The worker uses pages owned by Contents, so it must have ended before they are destroyed. Sprite
// and page pointers obtained earlier are invalid afterwards; the next query reads the new folder.
void SpriteLibrary::SetFolder(std::filesystem::path folder) {
  if (Worker.joinable()) {
    Worker.request_stop();
    Worker.join();
  }
  Root = std::move(folder);
  Contents.reset();
}

void SpriteLibrary::Load() const {
  Get();
}

// Contents is set only after every manifest has been read, so a fault in one leaves nothing half
// loaded and the next call starts over.
const SpriteLibrary::Loaded& SpriteLibrary::Get() const {
  if (Contents) return *Contents;
  std::error_code error;
  if (!std::filesystem::is_directory(Root, error))
    throw std::runtime_error("sprite atlases: the folder " + Root.string() +
                             " does not exist (the build's art bake writes it)");
  std::vector<std::filesystem::path> manifests;
  for (const auto& entry : std::filesystem::directory_iterator(Root))
    if (entry.is_regular_file() && entry.path().extension() == ".json")
      manifests.push_back(entry.path());
  if (manifests.empty())
    throw std::runtime_error("sprite atlases: no atlas manifest (*.json) in " + Root.string());
  // Sorted, so an atlas keeps its id from run to run.
  std::sort(manifests.begin(), manifests.end());

  auto loaded = std::make_unique<Loaded>();
  for (const auto& manifest : manifests) ReadManifest(manifest, *loaded);
  loaded->Atlases = static_cast<int>(manifests.size());
  Contents = std::move(loaded);
  return *Contents;
}

const Sprite* SpriteLibrary::Find(std::string_view name) const {
  const Loaded& loaded = Get();
  auto found = loaded.Sprites.find(name);
  return found == loaded.Sprites.end() ? nullptr : &found->second;
}

std::vector<std::string> SpriteLibrary::Names() const {
  const Loaded& loaded = Get();
  std::vector<std::string> names;
  names.reserve(loaded.Sprites.size());
  for (const auto& [name, sprite] : loaded.Sprites) names.push_back(name);
  return names;
}

int SpriteLibrary::AtlasCount() const {
  return Get().Atlases;
}

std::vector<const AtlasPage*> SpriteLibrary::Pages() const {
  const Loaded& loaded = Get();
  std::vector<const AtlasPage*> pages;
  pages.reserve(loaded.Pages.size());
  for (const auto& page : loaded.Pages) pages.push_back(page.get());
  return pages;
}

// Does nothing while an earlier worker has not been joined, even if it has finished its pages.
void SpriteLibrary::DecodeAhead() const {
  if (Worker.joinable()) return;
  // Collected on the calling thread, so a fault in loading the manifests reaches the caller; an
  // exception leaving the worker's function would end the program.
  std::vector<const AtlasPage*> pages = Pages();
  Worker = std::jthread([pages = std::move(pages)](std::stop_token stop) {
    for (const AtlasPage* page : pages) {
      if (stop.stop_requested()) return;
      // A page with a decode count above zero is passed over, whether or not its pixels are still
      // held.
      if (page->DecodeCount() > 0) continue;
      try {
        page->Pixels();
      } catch (const std::exception&) {
        // The renderer decodes the page again when it draws it, and reports the fault then.
      }
    }
  });
}

// Joins without asking the worker to stop, so it gets through its whole list first. Afterwards
// DecodeAhead can start a new one.
void SpriteLibrary::WaitForDecodeAhead() const {
  if (Worker.joinable()) Worker.join();
}

void SpriteLibrary::ReadManifest(const std::filesystem::path& manifestFile, Loaded& into) {
  std::ifstream in(manifestFile, std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  // Parsing runs with exceptions off: bad text yields a discarded value, which the next test
  // reports together with a file that did not open.
  nlohmann::json manifest = nlohmann::json::parse(buffer.str(), nullptr, false);
  if (!in || manifest.is_discarded() || !manifest.is_object())
    Fail(manifestFile, "not a readable JSON object");
  auto sprites = manifest.find("sprites");
  if (sprites == manifest.end() || !sprites->is_object())
    Fail(manifestFile, "needs a \"sprites\" object");

  // Either "pages": [{"image", "width", "height"}, ...] with each sprite naming its "page", or
  // a single page given by "image", "width" and "height" at the top.
  std::vector<const nlohmann::json*> pageEntries;
  if (auto pages = manifest.find("pages"); pages != manifest.end()) {
    if (!pages->is_array() || pages->empty())
      Fail(manifestFile, "needs \"pages\" as a list of {\"image\", \"width\", \"height\"}");
    for (const nlohmann::json& entry : *pages) pageEntries.push_back(&entry);
  } else {
    pageEntries.push_back(&manifest);
  }
  const std::string atlas = manifestFile.stem().string();
  // This manifest's pages only, since into.Pages collects those of all manifests. If an earlier
  // manifest added two pages, "page": 0 here means into.Pages[2].
  std::vector<const AtlasPage*> pages;
  for (size_t i = 0; i < pageEntries.size(); ++i) {
    const nlohmann::json& entry = *pageEntries[i];
    std::string where = pageEntries.size() > 1 ? "page " + std::to_string(i) + " " : "";
    auto image = entry.is_object() ? entry.find("image") : entry.end();
    if (!entry.is_object() || image == entry.end() || !image->is_string())
      Fail(manifestFile, where + "needs the page's file name as \"image\"");
    std::filesystem::path pageFile = manifestFile.parent_path() / image->get<std::string>();
    // Checked while loading, so a missing image is reported with its manifest and not first when
    // the page is drawn.
    if (!std::filesystem::is_regular_file(pageFile))
      Fail(manifestFile, "its page " + pageFile.string() + " is missing");
    int width = IntField(entry, "width", manifestFile, where);
    int height = IntField(entry, "height", manifestFile, where);
    if (width <= 0 || height <= 0) Fail(manifestFile, where + "needs a positive page size");
    // The size is checked against the PNG when the page is decoded.
    into.Pages.push_back(std::make_unique<AtlasPage>(atlas, pageFile, width, height));
    pages.push_back(into.Pages.back().get());
  }

  for (const auto& [spriteName, body] : sprites->items()) {
    std::string where = "sprite \"" + spriteName + "\" ";
    if (!body.is_object()) Fail(manifestFile, where + "is not an object");
    Sprite sprite;
    sprite.Name = atlas + "/" + spriteName;
    // A sprite that names no page lies on the first one, which is how sprites of a single-page
    // manifest can leave it out.
    int pageIndex = body.contains("page") ? IntField(body, "page", manifestFile, where) : 0;
    if (pageIndex < 0 || pageIndex >= static_cast<int>(pages.size()))
      Fail(manifestFile, where + "names page " + std::to_string(pageIndex) + ", which it has not");
    sprite.Page = pages[static_cast<size_t>(pageIndex)];
    sprite.X = IntField(body, "x", manifestFile, where);
    sprite.Y = IntField(body, "y", manifestFile, where);
    sprite.W = IntField(body, "w", manifestFile, where);
    sprite.H = IntField(body, "h", manifestFile, where);
    // The far edges may touch the page's edge: on a page 64 wide, x 48 with w 16 fits, while w 17
    // ends at 65 and fails.
    if (sprite.X < 0 || sprite.Y < 0 || sprite.W <= 0 || sprite.H <= 0 ||
        sprite.X + sprite.W > sprite.Page->Width() || sprite.Y + sprite.H > sprite.Page->Height())
      Fail(manifestFile, where + "lies outside its page");
    if (auto border = body.find("border"); border != body.end()) {
      if (!border->is_array() || border->size() != 4)
        Fail(manifestFile, where + "needs \"border\" as [left, top, right, bottom]");
      for (size_t i = 0; i < 4; ++i) {
        const nlohmann::json& value = (*border)[i];
        if (!value.is_number_integer() || value.get<int>() < 0)
          Fail(manifestFile, where + "has a \"border\" value that is not a whole pixel count");
        sprite.Border[i] = value.get<int>();
      }
      // Opposite borders may meet but not overlap: for a width of 10, left 4 and right 6 pass, 5
      // and 6 fail.
      if (sprite.Border[0] + sprite.Border[2] > sprite.W ||
          sprite.Border[1] + sprite.Border[3] > sprite.H)
        Fail(manifestFile, where + "has a \"border\" larger than the sprite");
    }
    // The key is copied from Name before the sprite is moved, because the map's pair builds its
    // first member first.
    into.Sprites.emplace(sprite.Name, std::move(sprite));
  }
}

}  // namespace engine
