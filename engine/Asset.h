#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/Reflection.h"

namespace engine {

class TypeRegistry;

// Base of every authored asset: typed read-only content with a stable id, loaded from JSON.
// Channels are assets too; they are the only assets whose state changes during play.
class Asset {
 public:
  static constexpr const char* TypeName = "Asset";
  template <class B>
  static void Reflect(B&) {}

  Asset() = default;
  Asset(const Asset&) = default;
  Asset& operator=(const Asset&) = default;
  virtual ~Asset() = default;

  const std::string& Id() const { return AssetId; }
  virtual const TypeInfo& GetTypeInfo() const = 0;
  // A deep copy for run-time use: values and lists are copied, references to other assets stay
  // references. Not registered in the database.
  virtual std::unique_ptr<Asset> CloneAsset() const = 0;
  // Called when the asset is unloaded (at shut-down).
  virtual void OnDisable() {}
  // Cross-field checks once every asset of a pack is loaded; faults go to the context.
  virtual void Validate(LoadContext&) const {}

 protected:
  template <class T>
  static std::unique_ptr<Asset> CloneByCopy(const T& source) {
    if constexpr (std::is_copy_constructible_v<T>) {
      return std::make_unique<T>(source);
    } else {
      throw std::logic_error(std::string(T::TypeName) + " assets cannot be copied");
    }
  }

 private:
  friend class AssetDatabase;
  std::string AssetId;
};

template <class T>
std::unique_ptr<T> Clone(const T& asset) {
  std::unique_ptr<Asset> copy = asset.CloneAsset();
  return std::unique_ptr<T>(static_cast<T*>(copy.release()));
}

// Declares an asset class that content files can create.
#define TOLVARIS_ASSET(Type)                                     \
 public:                                                         \
  static constexpr const char* TypeName = #Type;                 \
  const ::engine::TypeInfo& GetTypeInfo() const override {       \
    return ::engine::TypeInfoOf<Type>();                         \
  }                                                              \
  std::unique_ptr<::engine::Asset> CloneAsset() const override { \
    return ::engine::Asset::CloneByCopy<Type>(*this);            \
  }

// Declares an abstract asset base: it has a name for messages but no instances of its own.
#define TOLVARIS_ABSTRACT_ASSET(Type) \
 public:                              \
  static constexpr const char* TypeName = #Type;

// Every loaded asset, by id. Loading reads every *.json file of a folder (scene descriptions
// and the project file excepted), creates all assets first and then reads their fields, so
// references between assets may point forwards or backwards.
class AssetDatabase {
 public:
  explicit AssetDatabase(const TypeRegistry& types) : Types(types) {}
  ~AssetDatabase();
  AssetDatabase(const AssetDatabase&) = delete;
  AssetDatabase& operator=(const AssetDatabase&) = delete;

  // Loads a content folder; throws ContentLoadError naming every fault.
  void LoadFolder(const std::filesystem::path& root);
  // Loads a content folder and returns its faults instead of throwing. Assets of a pack with
  // faults stay loaded, so a checker can go on.
  std::vector<ContentError> LoadFolderCollectingErrors(const std::filesystem::path& root);
  // Loads one document ({"assets": [...]}) under a file label used in messages.
  void LoadDocument(const std::string& fileLabel, const Json& document);

  Asset* FindAny(std::string_view id) const;
  template <class T>
  T* Find(std::string_view id) const {
    return dynamic_cast<T*>(FindAny(id));
  }
  // Every asset that is a T, in load order. Remembered per type until the next asset is added:
  // scenes look types up for every component they build (the theme, say).
  template <class T>
  std::vector<T*> FindAll() const {
    auto [it, added] = ByType.try_emplace(std::type_index(typeid(T)));
    if (added) {
      std::vector<T*> found;
      for (const auto& asset : Ordered)
        if (auto* typed = dynamic_cast<T*>(asset)) found.push_back(typed);
      it->second = std::make_shared<std::vector<T*>>(std::move(found));
    }
    return *std::static_pointer_cast<std::vector<T*>>(it->second);
  }

  // Adds an asset made in code (tests and tools).
  template <class T>
  T& Add(std::string id, std::unique_ptr<T> asset) {
    T& ref = *asset;
    AddAsset(std::move(id), std::move(asset));
    return ref;
  }
  template <class T>
  T& Add(std::string id) {
    return Add(std::move(id), std::make_unique<T>());
  }

  void UnloadAll();
  size_t Count() const { return Ordered.size(); }

  // Where a loaded asset was authored: its file and JSON path ("$.assets[3]"); empty for
  // assets made in code.
  struct Origin {
    std::string File;
    std::string Path;
  };
  Origin OriginOf(std::string_view id) const;

  static std::vector<std::filesystem::path> ContentFiles(const std::filesystem::path& root);

 private:
  struct Pending {
    Asset* Target;
    const Json* Body;
    std::string PathInFile;
  };
  void AddAsset(std::string id, std::unique_ptr<Asset> asset);
  void LoadDocuments(const std::vector<std::pair<std::string, Json>>& documents,
                     std::vector<ContentError>& errors);

  const TypeRegistry& Types;
  std::map<std::string, std::unique_ptr<Asset>, std::less<>> ById;
  std::map<std::string, Origin, std::less<>> Origins;
  std::vector<Asset*> Ordered;
  mutable std::unordered_map<std::type_index, std::shared_ptr<void>> ByType;
};

// References to assets are written as the asset's id (or null).
template <class A>
requires std::is_base_of_v<Asset, std::remove_const_t<A>>
struct FieldTraits<A*> {
  static void Read(A*& out, const Json& value, LoadContext& context) {
    out = nullptr;
    if (value.is_null()) return;
    if (!value.is_string())
      throw FieldError("expected the id of a " + std::string(std::remove_const_t<A>::TypeName) +
                       ", found " + JsonKindName(value));
    if (context.Assets == nullptr) throw FieldError("asset references are not available here");
    A** slot = &out;
    context.Defer([slot, id = value.get<std::string>(), &context] {
      Asset* found = context.Assets->FindAny(id);
      if (found == nullptr) throw FieldError("no asset has the id '" + id + "'");
      auto* typed = dynamic_cast<A*>(found);
      if (typed == nullptr)
        throw FieldError("asset '" + id + "' is a " + found->GetTypeInfo().Name + ", not a " +
                         std::remove_const_t<A>::TypeName);
      *slot = typed;
    });
  }
  static Json Write(const A* value) { return value ? Json(value->Id()) : Json(nullptr); }
};

// A reference to an asset of a type the referring code does not know: a lower layer naming
// content that a higher layer defines (a mission naming its impeachment congress). The expected
// type is checked by its name when the reference is resolved at load; the code that knows the
// type reads it with As<T>().
class NamedAssetRef {
 public:
  explicit NamedAssetRef(const char* expectedType) : ExpectedType(expectedType) {}
  const char* Expected() const { return ExpectedType; }
  const Asset* Get() const { return Target; }
  template <class T>
  const T* As() const {
    return dynamic_cast<const T*>(Target);
  }
  void Set(const Asset* asset) { Target = asset; }
  explicit operator bool() const { return Target != nullptr; }

 private:
  const char* ExpectedType;
  const Asset* Target = nullptr;
};

template <>
struct FieldTraits<NamedAssetRef> {
  static void Read(NamedAssetRef& out, const Json& value, LoadContext& context) {
    out.Set(nullptr);
    if (value.is_null()) return;
    if (!value.is_string())
      throw FieldError("expected the id of a " + std::string(out.Expected()) + ", found " +
                       JsonKindName(value));
    if (context.Assets == nullptr) throw FieldError("asset references are not available here");
    NamedAssetRef* slot = &out;
    context.Defer([slot, id = value.get<std::string>(), &context] {
      Asset* found = context.Assets->FindAny(id);
      if (found == nullptr) throw FieldError("no asset has the id '" + id + "'");
      if (found->GetTypeInfo().Name != slot->Expected())
        throw FieldError("asset '" + id + "' is a " + found->GetTypeInfo().Name + ", not a " +
                         slot->Expected());
      slot->Set(found);
    });
  }
  static Json Write(const NamedAssetRef& value) {
    return value.Get() ? Json(value.Get()->Id()) : Json(nullptr);
  }
};

}  // namespace engine
