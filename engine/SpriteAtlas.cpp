#include "engine/SpriteAtlas.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <utility>

namespace engine {

struct SpriteLibrary::Loaded {
  struct Page {
    std::string Name;
    Image Pixels;
  };
  // Pages are held by pointer so the sprites' AtlasPixels stay put while the list grows.
  std::vector<std::unique_ptr<Page>> Pages;
  std::map<std::string, Sprite, std::less<>> Sprites;
};

namespace {

[[noreturn]] void Fail(const std::filesystem::path& file, const std::string& why) {
  throw std::runtime_error("sprite atlas " + file.string() + ": " + why);
}

int IntField(const nlohmann::json& object, const char* key, const std::filesystem::path& file,
             const std::string& where) {
  auto found = object.find(key);
  if (found == object.end() || !found->is_number_integer())
    Fail(file, where + "needs a whole number \"" + key + "\"");
  return found->get<int>();
}
}  // namespace

SpriteLibrary::SpriteLibrary(Engine&) : Root(DefaultFolder()) {}

SpriteLibrary::~SpriteLibrary() = default;

std::filesystem::path SpriteLibrary::DefaultFolder() {
  return std::filesystem::path(TOLVARIS_BAKED_DIR) / "art";
}

void SpriteLibrary::SetFolder(std::filesystem::path folder) {
  Root = std::move(folder);
  Contents.reset();
}

void SpriteLibrary::Load() const {
  Get();
}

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
  for (size_t i = 0; i < manifests.size(); ++i)
    ReadManifest(manifests[i], static_cast<int>(i), *loaded);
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
  return static_cast<int>(Get().Pages.size());
}

const Image& SpriteLibrary::AtlasPixels(int atlasId) const {
  const Loaded& loaded = Get();
  if (atlasId < 0 || atlasId >= static_cast<int>(loaded.Pages.size()))
    throw std::out_of_range("no sprite atlas with id " + std::to_string(atlasId));
  return loaded.Pages[static_cast<size_t>(atlasId)]->Pixels;
}

const std::string& SpriteLibrary::AtlasName(int atlasId) const {
  const Loaded& loaded = Get();
  if (atlasId < 0 || atlasId >= static_cast<int>(loaded.Pages.size()))
    throw std::out_of_range("no sprite atlas with id " + std::to_string(atlasId));
  return loaded.Pages[static_cast<size_t>(atlasId)]->Name;
}

void SpriteLibrary::ReadManifest(const std::filesystem::path& manifestFile, int atlasId,
                                 Loaded& into) {
  std::ifstream in(manifestFile, std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  nlohmann::json manifest = nlohmann::json::parse(buffer.str(), nullptr, false);
  if (!in || manifest.is_discarded() || !manifest.is_object())
    Fail(manifestFile, "not a readable JSON object");
  auto image = manifest.find("image");
  auto sprites = manifest.find("sprites");
  if (image == manifest.end() || !image->is_string())
    Fail(manifestFile, "needs the page's file name as \"image\"");
  if (sprites == manifest.end() || !sprites->is_object())
    Fail(manifestFile, "needs a \"sprites\" object");

  auto page = std::make_unique<Loaded::Page>();
  page->Name = manifestFile.stem().string();
  std::filesystem::path pageFile = manifestFile.parent_path() / image->get<std::string>();
  if (!std::filesystem::is_regular_file(pageFile))
    Fail(manifestFile, "its page " + pageFile.string() + " is missing");
  page->Pixels = LoadPng(pageFile);
  // A page that does not match its manifest is a stale or broken bake: say so now rather
  // than drawing the wrong pixels.
  if (page->Pixels.Width != IntField(manifest, "width", manifestFile, "") ||
      page->Pixels.Height != IntField(manifest, "height", manifestFile, ""))
    Fail(manifestFile,
         "its page " + pageFile.string() + " is " + std::to_string(page->Pixels.Width) + "x" +
             std::to_string(page->Pixels.Height) + ", not the size the manifest gives");

  for (const auto& [spriteName, body] : sprites->items()) {
    std::string where = "sprite \"" + spriteName + "\" ";
    if (!body.is_object()) Fail(manifestFile, where + "is not an object");
    Sprite sprite;
    sprite.Name = page->Name + "/" + spriteName;
    sprite.AtlasPixels = &page->Pixels;
    sprite.AtlasId = atlasId;
    sprite.X = IntField(body, "x", manifestFile, where);
    sprite.Y = IntField(body, "y", manifestFile, where);
    sprite.W = IntField(body, "w", manifestFile, where);
    sprite.H = IntField(body, "h", manifestFile, where);
    if (sprite.X < 0 || sprite.Y < 0 || sprite.W <= 0 || sprite.H <= 0 ||
        sprite.X + sprite.W > page->Pixels.Width || sprite.Y + sprite.H > page->Pixels.Height)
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
      if (sprite.Border[0] + sprite.Border[2] > sprite.W ||
          sprite.Border[1] + sprite.Border[3] > sprite.H)
        Fail(manifestFile, where + "has a \"border\" larger than the sprite");
    }
    into.Sprites.emplace(sprite.Name, std::move(sprite));
  }
  into.Pages.push_back(std::move(page));
}

}  // namespace engine
