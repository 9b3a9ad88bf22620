#include "content/GamePack.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "content/GameTypes.h"
#include "engine/Audio.h"
#include "engine/AudioClip.h"
#include "engine/Engine.h"
#include "engine/Scene.h"

namespace {

struct SceneFile {
  std::string Label;
  engine::Json Description;
};

bool ReadJson(const std::filesystem::path& file, const std::string& label, engine::Json& out,
              std::vector<engine::ContentError>& errors) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    errors.push_back({label, "$", "file is missing or unreadable"});
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  try {
    out = engine::Json::parse(text.str());
    return true;
  } catch (const engine::Json::parse_error& error) {
    errors.push_back({label, "$", std::string("not valid JSON: ") + error.what()});
    return false;
  }
}

std::vector<SceneFile> ReadScenes(const std::filesystem::path& root,
                                  std::vector<engine::ContentError>& errors) {
  std::vector<SceneFile> scenes;
  engine::Json project;
  if (!ReadJson(root / "project.json", "project.json", project, errors)) return scenes;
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

}  // namespace

void LoadGamePack(engine::Engine& engine, const std::filesystem::path& root) {
  std::vector<engine::ContentError> errors = engine.Assets().LoadFolderCollectingErrors(root);
  std::vector<SceneFile> scenes = ReadScenes(root, errors);
  if (!errors.empty()) throw engine::ContentLoadError(std::move(errors));
  engine.SetContentFolder(root);
  for (SceneFile& scene : scenes) engine.AddScene(scene.Label, std::move(scene.Description));
}

std::vector<engine::ContentError> CheckGamePack(const std::filesystem::path& root) {
  engine::Engine scratch;
  RegisterGameTypes(scratch.Types());
  std::vector<engine::ContentError> errors = scratch.Assets().LoadFolderCollectingErrors(root);
  std::vector<SceneFile> scenes = ReadScenes(root, errors);
  // Scenes are checked against the assets that did load, so one bad asset does not hide the
  // faults of the scenes.
  for (const SceneFile& scene : scenes) {
    auto sceneErrors = scratch.GetScene().ValidateDescription(scene.Description, scene.Label);
    errors.insert(errors.end(), sceneErrors.begin(), sceneErrors.end());
  }
  // Templates are checked on their own too: those made only at run time are in no scene.
  for (const engine::ObjectTemplate* objectTemplate :
       scratch.Assets().FindAll<engine::ObjectTemplate>()) {
    auto templateErrors = scratch.GetScene().ValidateTemplate(*objectTemplate);
    for (engine::ContentError& error : templateErrors)
      if (std::find(errors.begin(), errors.end(), error) == errors.end())
        errors.push_back(std::move(error));
  }
  // A sound the content names must exist, in the pack or among the baked ones.
  for (const engine::AudioClip* clip : scratch.Assets().FindAll<engine::AudioClip>()) {
    if (!engine::ResolveAudioFile(root, clip->File)) {
      engine::AssetDatabase::Origin origin = scratch.Assets().OriginOf(clip->Id());
      errors.push_back({origin.File, origin.Path + ".File",
                        "the sound file '" + clip->File + "' is neither in the pack nor baked"});
    }
  }
  return errors;
}
