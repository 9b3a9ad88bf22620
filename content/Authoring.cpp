/*
 * Edits a content pack in place by comparing each asset's authored fields before and after one
 * operation. RunAuthoring loads the folder, takes a Snapshot of every asset whose type is in
 * kAuthoredFields, lets the game's own asset methods do the change, then takes the snapshots
 * again. A field that differs is copied into the JSON of the file the asset came from, found
 * through its origin and AssetIndex. WriteJson runs only after all those documents are patched.
 */
#include "content/Authoring.h"

#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

#include "content/GameTypes.h"
#include "engine/Asset.h"
#include "engine/PreferenceStore.h"
#include "engine/Scene.h"
#include "engine/TypeRegistry.h"
#include "trade/CountrySO.h"
#include "trade/MissionDataSO.h"

namespace {

// The fields each operation may change, by asset type.
const std::map<std::string, std::vector<std::string>, std::less<>> kAuthoredFields = {
    {"CountrySO",
     {"AllPossibleResources", "AllHateResources", "LoveToBuyResources", "LoveToSellResources"}},
    {"MissionDataSO", {"BankResources"}},
    {"ResourcesDefaultValuesSO", {"List"}},
};

// Writes the authored fields through reflection, in the form content files use, so two snapshots
// can be compared as JSON. A type outside the table gives an empty object, which never counts as
// changed.
engine::Json Snapshot(const engine::Asset& asset) {
  const engine::TypeInfo& type = asset.GetTypeInfo();
  engine::Json fields = engine::Json::object();
  auto names = kAuthoredFields.find(type.Name);
  if (names == kAuthoredFields.end()) return fields;
  for (const std::string& name : names->second)
    if (const engine::FieldInfo* field = type.FindField(name)) fields[name] = field->Write(&asset);
  return fields;
}

// For "$.assets[3]" the brackets are at 8 and 10, so one character from position 9 is parsed and
// gives 3.
size_t AssetIndex(const std::string& path) {
  // Origins read "$.assets[3]".
  size_t open = path.find('[');
  size_t close = path.find(']', open);
  if (open == std::string::npos || close == std::string::npos)
    throw std::runtime_error("unexpected asset path " + path);
  return std::stoul(path.substr(open + 1, close - open - 1));
}

engine::Json ReadJson(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return engine::Json::parse(text.str());
}

// Replaces the file in one step, so an interrupted run leaves the old file.
void WriteJson(const std::filesystem::path& file, const engine::Json& document) {
  std::filesystem::path temporary = file;
  temporary += ".tmp";
  {
    // The inner block closes the stream before the rename, so the buffered text is in the
    // temporary file by then.
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << document.dump(2, ' ', false) << "\n";
    if (!out) throw std::runtime_error("cannot write " + temporary.string());
  }
  std::filesystem::rename(temporary, file);
}

}  // namespace

AuthoringResult RunAuthoring(const std::filesystem::path& pack, AuthoringOperation operation,
                             std::optional<ResourceType> newResource) {
  engine::TypeRegistry types;
  // An engine registers its templates itself; this registry stands alone.
  types.RegisterAsset<engine::ObjectTemplate>();
  RegisterGameTypes(types);
  engine::AssetDatabase assets(types);
  assets.LoadFolder(pack);

  std::vector<engine::Asset*> touched;
  for (auto* asset : assets.FindAll<engine::Asset>())
    if (kAuthoredFields.contains(asset->GetTypeInfo().Name)) touched.push_back(asset);
  // Runs parallel to touched, so before[i] belongs to touched[i]. It must be filled before the
  // switch changes the assets in memory.
  std::vector<engine::Json> before;
  for (auto* asset : touched) before.push_back(Snapshot(*asset));

  switch (operation) {
    case AuthoringOperation::UpdateValues:
      for (CountrySO* country : assets.FindAll<CountrySO>()) country->UpdateValues();
      for (MissionDataSO* mission : assets.FindAll<MissionDataSO>())
        mission->UpdateResourcesList(mission->BankResources);
      break;
    case AuthoringOperation::UpdateIcons: {
      // Friendship resets belong to a save, not to the pack: they go to a throwaway store.
      auto store = engine::MakeMemoryPreferenceStore();
      for (auto* table : assets.FindAll<ResourcesDefaultValuesSO>())
        table->UpdateResourceIcon(*store);
      break;
    }
    case AuthoringOperation::AddResource:
      if (!newResource) throw std::invalid_argument("adding a resource needs its name");
      for (auto* table : assets.FindAll<ResourcesDefaultValuesSO>())
        table->AddNewResourceToAllCountry(*newResource);
      break;
  }

  AuthoringResult result;
  std::map<std::string, engine::Json> documents;
  for (size_t i = 0; i < touched.size(); ++i) {
    engine::Json after = Snapshot(*touched[i]);
    if (after == before[i]) continue;
    engine::AssetDatabase::Origin origin = assets.OriginOf(touched[i]->Id());
    // Assets from one file share one parsed document, so a second change adds to the first instead
    // of starting from the old text.
    auto [document, fresh] = documents.try_emplace(origin.File);
    if (fresh) document->second = ReadJson(pack / origin.File);
    engine::Json& entry = document->second["assets"][AssetIndex(origin.Path)];
    // Only differing fields are assigned. A country whose LoveToBuyResources alone changed keeps
    // its other three lists as the file had them.
    for (auto& [name, value] : after.items())
      if (before[i][name] != value) entry[name] = value;
    ++result.ChangedAssets;
  }
  for (const auto& [file, document] : documents) {
    WriteJson(pack / file, document);
    result.ChangedFiles.push_back(file);
  }
  return result;
}
