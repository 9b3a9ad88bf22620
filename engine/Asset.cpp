/*
 * Turns a folder of JSON files into typed assets, which the database owns and finds by id.
 * LoadFolder gathers and parses the files, then LoadDocuments makes the assets, reads their
 * fields, runs the deferred work and validates, in that order. Faults are collected with a file
 * label and a JSON path, so one load can report many; LoadFolder and LoadDocument throw them
 * together at the end. UnloadAll disables and frees the assets.
 */
#include "engine/Asset.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/TypeRegistry.h"

namespace engine {

AssetDatabase::~AssetDatabase() {
  UnloadAll();
}

std::vector<std::filesystem::path> AssetDatabase::ContentFiles(const std::filesystem::path& root) {
  std::vector<std::filesystem::path> files;
  if (!std::filesystem::is_directory(root)) return files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file()) continue;
    const auto& path = entry.path();
    std::string name = path.filename().string();
    // Only the last extension is seen here, so a .scene.json file passes this test and has to be
    // dropped by name below.
    if (path.extension() != ".json") continue;
    // Scenes and the project file are read by the scene loader, and the art and sound recipes
    // by the build's bake steps, not as assets.
    if (name.ends_with(".scene.json") || name == "project.json" || name == "atlases.json" ||
        name == "synth.json" || name == "voice_lines.json")
      continue;
    files.push_back(path);
  }
  // Directory iteration has no fixed order; sorting settles which of two assets with the same id
  // is kept and which is reported.
  std::sort(files.begin(), files.end());
  return files;
}

void AssetDatabase::LoadFolder(const std::filesystem::path& root) {
  std::vector<ContentError> errors = LoadFolderCollectingErrors(root);
  if (!errors.empty()) throw ContentLoadError(std::move(errors));
}

std::vector<ContentError> AssetDatabase::LoadFolderCollectingErrors(
    const std::filesystem::path& root) {
  std::vector<ContentError> errors;
  std::error_code status;
  // The error_code overloads turn a path that cannot be examined into a reported error instead of
  // an exception.
  if (!std::filesystem::is_directory(root, status)) {
    errors.push_back({root.string(), "$",
                      std::filesystem::exists(root, status) ? "the content path is not a folder"
                                                            : "content folder does not exist"});
    return errors;
  }
  std::vector<std::pair<std::string, Json>> documents;
  std::vector<std::filesystem::path> files;
  try {
    files = ContentFiles(root);
  } catch (const std::filesystem::filesystem_error& error) {
    errors.push_back(
        {root.string(), "$", std::string("cannot list the folder: ") + error.code().message()});
    return errors;
  }
  for (const auto& file : files) {
    // Lexically: a file that is a link is named as it is in the pack, not as what it links to.
    std::string label = file.lexically_relative(root).generic_string();
    try {
      // A file that does not parse is left out and the others are still read, but its error later
      // keeps LoadDocuments from validating.
      documents.emplace_back(label, ParseJsonFile(file));
    } catch (const JsonTextError& error) {
      errors.push_back({label, error.Path(), error.Reason()});
    }
  }
  LoadDocuments(documents, errors);
  return errors;
}

void AssetDatabase::LoadDocument(const std::string& fileLabel, const Json& document) {
  std::vector<ContentError> errors;
  LoadDocuments({{fileLabel, document}}, errors);
  if (!errors.empty()) throw ContentLoadError(std::move(errors));
}

void AssetDatabase::LoadDocuments(const std::vector<std::pair<std::string, Json>>& documents,
                                  std::vector<ContentError>& errors) {
  // Carries an asset from the first pass to the later ones. Body points into documents, which must
  // therefore stay unchanged until the fields are read.
  struct Created {
    Asset* Target;
    const TypeRegistry::AssetType* Type;
    const Json* Body;
    size_t Document;
    std::string Path;
  };
  std::vector<Created> created;
  // First every asset is made, so that fields may refer to any asset of the pack.
  for (size_t d = 0; d < documents.size(); ++d) {
    const auto& [label, document] = documents[d];
    if (!document.is_object() || !document.contains("assets") || !document["assets"].is_array()) {
      errors.push_back({label, "$", "a content file needs an \"assets\" list"});
      continue;
    }
    // Keys beginning with // are let through. Another unknown key is reported, yet the file's
    // assets are still made.
    for (auto it = document.begin(); it != document.end(); ++it)
      if (it.key() != "assets" && !it.key().starts_with("//"))
        errors.push_back({label, "$." + it.key(), "unknown key of a content file"});
    const Json& assets = document["assets"];
    for (size_t i = 0; i < assets.size(); ++i) {
      std::string path = "$.assets[" + std::to_string(i) + "]";
      const Json& body = assets[i];
      if (!body.is_object()) {
        errors.push_back({label, path, "expected an asset object"});
        continue;
      }
      auto typeIt = body.find("type");
      auto idIt = body.find("id");
      if (typeIt == body.end() || !typeIt->is_string()) {
        errors.push_back({label, path + ".type", "an asset needs a \"type\" text"});
        continue;
      }
      if (idIt == body.end() || !idIt->is_string() || idIt->get<std::string>().empty()) {
        errors.push_back({label, path + ".id", "an asset needs a non-empty \"id\" text"});
        continue;
      }
      std::string typeName = typeIt->get<std::string>();
      std::string id = idIt->get<std::string>();
      const TypeRegistry::AssetType* type = Types.FindAsset(typeName);
      if (type == nullptr) {
        errors.push_back({label, path + ".type", "unknown asset type '" + typeName + "'"});
        continue;
      }
      // Checked before creating, because AddAsset would throw and end the load. An id from an
      // earlier load counts as taken too.
      if (ById.contains(id)) {
        errors.push_back({label, path + ".id", "the id '" + id + "' is used by another asset"});
        continue;
      }
      std::unique_ptr<Asset> asset = type->Create();
      Asset* raw = asset.get();
      AddAsset(id, std::move(asset));
      Origins[id] = Origin{label, path};
      created.push_back({raw, type, &body, d, path});
    }
  }
  // Then their fields, one context per file so every fault names its file.
  std::vector<std::unique_ptr<LoadContext>> contexts;
  for (const auto& [label, document] : documents)
    contexts.push_back(std::make_unique<LoadContext>(label, this, errors));
  for (const Created& item : created) {
    LoadContext& context = *contexts[item.Document];
    context.SetPath(item.Path);
    // Whatever a reader throws is a fault of this asset, never the end of the load.
    try {
      item.Type->Read(*item.Target, *item.Body, context);
    } catch (const std::exception& error) {
      context.Error(error.what());
    }
  }
  // Waits until the fields of every file have been read, so deferred work from one file can rely
  // on assets of another.
  for (auto& context : contexts) context->RunDeferred();
  // Validation runs only after a load without faults, and errors the caller passed in, such as
  // parse errors, count as well.
  if (!errors.empty()) return;
  for (const Created& item : created) {
    LoadContext& context = *contexts[item.Document];
    context.SetPath(item.Path);
    try {
      item.Target->Validate(context);
    } catch (const std::exception& error) {
      context.Error(error.what());
    }
  }
}

void AssetDatabase::AddAsset(std::string id, std::unique_ptr<Asset> asset) {
  if (ById.contains(id)) throw std::logic_error("the asset id '" + id + "' is taken");
  asset->AssetId = id;
  ByType.clear();
  // Has to come before the move into ById, after which asset is empty. Ordered keeps the order of
  // adding and owns nothing.
  Ordered.push_back(asset.get());
  ById[std::move(id)] = std::move(asset);
}

Asset* AssetDatabase::FindAny(std::string_view id) const {
  auto it = ById.find(id);
  return it == ById.end() ? nullptr : it->second.get();
}

// Assets added straight through AddAsset have no recorded origin and give an empty one, as an
// unknown id does.
AssetDatabase::Origin AssetDatabase::OriginOf(std::string_view id) const {
  auto it = Origins.find(id);
  return it == Origins.end() ? Origin{} : it->second;
}

void AssetDatabase::UnloadAll() {
  // OnDisable runs for every asset before the first is destroyed, so none is called after another
  // has been freed. Ordered and ByType are then cleared ahead of ById, which owns the assets and
  // frees them.
  for (Asset* asset : Ordered) asset->OnDisable();
  Ordered.clear();
  ByType.clear();
  ById.clear();
  Origins.clear();
}

}  // namespace engine
