#include "content/GamePack.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <sstream>
#include <string_view>

#include "content/GameTypes.h"
#include "content/PackPlaytest.h"
#include "engine/Audio.h"
#include "engine/AudioClip.h"
#include "engine/Engine.h"
#include "engine/Scene.h"
#include "flow/GameDataSO.h"

namespace {

// Where the voice bake (tools/voice) puts the voices, under the baked folder.
constexpr std::string_view kVoiceFolder = "audio/voice/";

struct SceneFile {
  std::string Label;
  engine::Json Description;
};

bool ReadJson(const std::filesystem::path& file, const std::string& label, engine::Json& out,
              std::vector<engine::ContentError>& errors) {
  try {
    out = engine::ParseJsonFile(file);
    return true;
  } catch (const engine::JsonTextError& error) {
    errors.push_back({label, error.Path(), error.Reason()});
    return false;
  }
}

// "{baked}" stands for the folder the build bakes into, "{npm}" for the installed npm packages;
// other relative paths are the pack's own.
std::filesystem::path PackPath(const std::filesystem::path& root, const std::string& value) {
  auto expand = [&](std::string_view prefix, const char* folder) -> std::optional<std::string> {
    if (!value.starts_with(prefix)) return std::nullopt;
    return std::string(folder) + value.substr(prefix.size());
  };
  if (auto baked = expand("{baked}", TOLVARIS_BAKED_DIR)) return *baked;
  if (auto npm = expand("{npm}", TOLVARIS_NODE_MODULES)) return *npm;
  std::filesystem::path path(value);
  return path.is_absolute() ? path : root / path;
}

// The "fonts" block of project.json: which faces draw the interface's text and where they are.
engine::FontSettings ReadFonts(const engine::Json& project, const std::filesystem::path& root,
                               std::vector<engine::ContentError>& errors) {
  engine::FontSettings fonts;
  const std::string file = "project.json";
  if (!project.contains("fonts")) {
    errors.push_back({file, "$.fonts", "the pack must name the fonts its text is drawn with"});
    return fonts;
  }
  const engine::Json& block = project["fonts"];
  if (!block.is_object()) {
    errors.push_back({file, "$.fonts", "expected an object"});
    return fonts;
  }
  auto text = [&](const char* key, bool required) -> std::string {
    if (!block.contains(key)) {
      if (required) errors.push_back({file, std::string("$.fonts.") + key, "missing"});
      return {};
    }
    if (!block[key].is_string() || block[key].get<std::string>().empty()) {
      errors.push_back({file, std::string("$.fonts.") + key, "expected a file name"});
      return {};
    }
    return block[key].get<std::string>();
  };
  auto paths = [&](const char* key, bool required) {
    std::vector<std::filesystem::path> list;
    if (!block.contains(key)) {
      if (required) errors.push_back({file, std::string("$.fonts.") + key, "missing"});
      return list;
    }
    const engine::Json& items = block[key];
    if (!items.is_array()) {
      errors.push_back({file, std::string("$.fonts.") + key, "expected a list of paths"});
      return list;
    }
    for (size_t i = 0; i < items.size(); ++i) {
      if (!items[i].is_string()) {
        errors.push_back({file, std::string("$.fonts.") + key + "[" + std::to_string(i) + "]",
                          "expected a path"});
        continue;
      }
      list.push_back(PackPath(root, items[i].get<std::string>()));
    }
    return list;
  };
  fonts.Folders = paths("Folders", true);
  fonts.Regular = text("Regular", true);
  fonts.Bold = text("Bold", false);
  fonts.Fallbacks = paths("Fallbacks", false);
  fonts.BoldFallbacks = paths("BoldFallbacks", false);
  return fonts;
}

std::vector<SceneFile> ReadScenes(const std::filesystem::path& root,
                                  std::vector<engine::ContentError>& errors,
                                  engine::FontSettings* fonts = nullptr) {
  std::vector<SceneFile> scenes;
  engine::Json project;
  if (!ReadJson(root / "project.json", "project.json", project, errors)) return scenes;
  if (project.is_object()) {
    engine::FontSettings named = ReadFonts(project, root, errors);
    if (fonts != nullptr) *fonts = std::move(named);
  }
  if (!project.is_object() || !project.contains("scenes") || !project["scenes"].is_array() ||
      project["scenes"].empty()) {
    errors.push_back({"project.json", "$.scenes", "expected a non-empty list of scene files"});
    return scenes;
  }
  const engine::Json& list = project["scenes"];
  for (size_t i = 0; i < list.size(); ++i) {
    if (!list[i].is_string()) {
      errors.push_back(
          {"project.json", "$.scenes[" + std::to_string(i) + "]", "expected a file name"});
      continue;
    }
    std::string label = list[i].get<std::string>();
    SceneFile scene{label, {}};
    if (ReadJson(root / label, label, scene.Description, errors))
      scenes.push_back(std::move(scene));
  }
  return scenes;
}

// The game opens with the congress loop and a lost vote leads to the impeachment: a scene of
// either that is not named would leave the player before an empty screen.
void ValidateGameData(const GameDataSO& game, const engine::AssetDatabase::Origin& origin,
                      std::vector<engine::ContentError>& errors) {
  auto require = [&](const char* field, const engine::Asset* asset, const char* what) {
    if (asset == nullptr)
      errors.push_back({origin.File, origin.Path + "." + field,
                        std::string("the game needs this scene of the ") + what});
  };
  const CongressLoopData& loop = game.CongressLoop;
  require("CongressLoop.CongressSO", loop.CongressSO, "congress loop");
  require("CongressLoop.AvatarSelectionSO", loop.AvatarSelectionSO, "congress loop");
  require("CongressLoop.IntroduceNarrative", loop.IntroduceNarrative, "congress loop");
  require("CongressLoop.BeforeAvatarSelectionNarrative", loop.BeforeAvatarSelectionNarrative,
          "congress loop");
  require("CongressLoop.BeforeCongressNarrative", loop.BeforeCongressNarrative, "congress loop");
  require("CongressLoop.OnSucceedNarrative", loop.OnSucceedNarrative, "congress loop");
  require("CongressLoop.OnFailedNarrative", loop.OnFailedNarrative, "congress loop");
  const ImpeachmentData& impeachment = game.Impeachment;
  require("Impeachment.IntroduceNarrative", impeachment.IntroduceNarrative, "impeachment");
  require("Impeachment.OnSucceedNarrative", impeachment.OnSucceedNarrative, "impeachment");
  require("Impeachment.OnFailedNarrative", impeachment.OnFailedNarrative, "impeachment");
  if (game.GameData.empty())
    errors.push_back({origin.File, origin.Path + ".GameData", "the game needs at least one turn"});
  for (size_t i = 0; i < game.GameData.size(); ++i)
    if (game.GameData[i] == nullptr)
      errors.push_back({origin.File, origin.Path + ".GameData[" + std::to_string(i) + "]",
                        "a turn may not be null"});
}

// What play and the checker both ask of a pack beyond its assets loading: every scene builds
// against the assets that did load, every template builds on its own (some are made only at run
// time and are in no scene), and every sound the content names exists. One function, so play
// never starts a pack the checker refuses.
void ValidateLoadedPack(engine::Engine& engine, const std::filesystem::path& root,
                        const std::vector<SceneFile>& scenes,
                        std::vector<engine::ContentError>& errors) {
  const bool assetsLoaded = errors.empty();
  auto add = [&errors](std::vector<engine::ContentError> found) {
    for (engine::ContentError& error : found)
      if (std::find(errors.begin(), errors.end(), error) == errors.end())
        errors.push_back(std::move(error));
  };
  for (const SceneFile& scene : scenes) {
    try {
      add(engine.GetScene().ValidateDescription(scene.Description, scene.Label));
    } catch (const std::exception& error) {
      errors.push_back({scene.Label, "$", error.what()});
    }
  }
  for (const engine::ObjectTemplate* objectTemplate :
       engine.Assets().FindAll<engine::ObjectTemplate>()) {
    try {
      add(engine.GetScene().ValidateTemplate(*objectTemplate));
    } catch (const std::exception& error) {
      engine::AssetDatabase::Origin origin = engine.Assets().OriginOf(objectTemplate->Id());
      errors.push_back({origin.File, origin.Path, error.what()});
    }
  }
  // Like the checks across fields of one asset, these run once every asset read: a reference
  // that did not resolve is already a fault of its own.
  if (assetsLoaded)
    for (const GameDataSO* game : engine.Assets().FindAll<GameDataSO>())
      ValidateGameData(*game, engine.Assets().OriginOf(game->Id()), errors);
  for (const engine::AudioClip* clip : engine.Assets().FindAll<engine::AudioClip>()) {
    // Voices are synthesised by the build only where espeak-ng is installed; without them the
    // game still plays, and each missing voice is silence with a warning when it is due.
    if (clip->File.starts_with(kVoiceFolder)) continue;
    if (!engine::ResolveAudioFile(root, clip->File)) {
      engine::AssetDatabase::Origin origin = engine.Assets().OriginOf(clip->Id());
      errors.push_back({origin.File, origin.Path + ".File",
                        "the sound file '" + clip->File + "' is neither in the pack nor baked"});
    }
  }
}

}  // namespace

void LoadGamePack(engine::Engine& engine, const std::filesystem::path& root) {
  std::vector<engine::ContentError> errors = engine.Assets().LoadFolderCollectingErrors(root);
  engine::FontSettings fonts;
  std::vector<SceneFile> scenes = ReadScenes(root, errors, &fonts);
  ValidateLoadedPack(engine, root, scenes, errors);
  if (!errors.empty()) throw engine::ContentLoadError(std::move(errors));
  engine.SetContentFolder(root);
  engine.SetFonts(std::move(fonts));
  for (SceneFile& scene : scenes) engine.AddScene(scene.Label, std::move(scene.Description));
  // Sounds are decoded in the background from now on, so no frame waits for one.
  std::vector<engine::AudioClip*> found = engine.Assets().FindAll<engine::AudioClip>();
  engine::TimeClipsFromFiles(found, root);
  const std::vector<const engine::AudioClip*> clips(found.begin(), found.end());
  engine.Service<engine::AudioSystem>().Prefetch(clips);
}

engine::FontSettings ReadPackFonts(const std::filesystem::path& root) {
  std::vector<engine::ContentError> errors;
  engine::Json project;
  engine::FontSettings fonts;
  if (ReadJson(root / "project.json", "project.json", project, errors) && project.is_object())
    fonts = ReadFonts(project, root, errors);
  else if (errors.empty())
    errors.push_back({"project.json", "$", "expected an object"});
  if (!errors.empty()) throw engine::ContentLoadError(std::move(errors));
  return fonts;
}

std::vector<engine::ContentError> CheckGamePack(const std::filesystem::path& root) {
  engine::Engine scratch;
  RegisterGameTypes(scratch.Types());
  std::vector<engine::ContentError> errors = scratch.Assets().LoadFolderCollectingErrors(root);
  std::vector<SceneFile> scenes = ReadScenes(root, errors);
  // Scenes are checked against the assets that did load, so one bad asset does not hide the
  // faults of the scenes.
  ValidateLoadedPack(scratch, root, scenes, errors);
  // The missions are played by their own rules once everything they use has loaded.
  if (errors.empty()) {
    try {
      for (const MissionPlaytestReport& report : PlaytestGamePack(root))
        errors.insert(errors.end(), report.Faults.begin(), report.Faults.end());
    } catch (const std::exception& error) {
      errors.push_back(
          {root.string(), "$", std::string("playing the missions failed: ") + error.what()});
    }
  }
  return errors;
}
