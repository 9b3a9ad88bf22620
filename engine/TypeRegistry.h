/*
 * Maps type names to functions that create, fill and copy objects, so content can name a component
 * or asset as text. Registering a type stores lambdas that know the concrete class behind
 * signatures taking the base class. A caller finds an entry by name, makes an object with Create
 * and hands it to Read from that same entry.
 */
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Asset.h"
#include "engine/Component.h"

namespace engine {

// The component and asset types that content may name, by their type names. Each executable
// registers the types it uses at start-up.
class TypeRegistry {
 public:
  struct ComponentType {
    const TypeInfo* Info;
    std::function<std::unique_ptr<Component>()> Create;
    std::function<void(Component&, const Json&, LoadContext&)> Read;
    std::function<void(Component& target, const Component& source)> Copy;
  };
  struct AssetType {
    const TypeInfo* Info;
    std::function<std::unique_ptr<Asset>()> Create;
    std::function<void(Asset&, const Json&, LoadContext&)> Read;
  };

  template <class T>
  void RegisterComponent() {
    // Registering the same name again replaces the earlier entry.
    Components[T::TypeName] =
        ComponentType{&TypeInfoOf<T>(), [] { return std::make_unique<T>(); },
                      [](Component& component, const Json& value, LoadContext& context) {
                        // The cast is unchecked, so the component must really be a T, as one from
                        // this entry's Create is.
                        ReadFields(TypeInfoOf<T>(), static_cast<T*>(&component), value, context,
                                   {"type", "enabled"});
                      },
                      [](Component& target, const Component& source) {
                        // Copies only what the type's Fields list; other state in the target stays
                        // as it was. Both objects must be of type T.
                        for (const FieldInfo& field : TypeInfoOf<T>().Fields)
                          field.Copy(static_cast<T*>(&target), static_cast<const T*>(&source));
                      }};
  }

  template <class T>
  void RegisterAsset() {
    Assets[T::TypeName] = AssetType{
        &TypeInfoOf<T>(), [] { return std::make_unique<T>(); },
        [](Asset& asset, const Json& value, LoadContext& context) {
          ReadFields(TypeInfoOf<T>(), static_cast<T*>(&asset), value, context, {"type", "id"});
        }};
  }

  // Null when the name was not registered.
  const ComponentType* FindComponent(std::string_view name) const {
    auto it = Components.find(name);
    return it == Components.end() ? nullptr : &it->second;
  }
  const AssetType* FindAsset(std::string_view name) const {
    auto it = Assets.find(name);
    return it == Assets.end() ? nullptr : &it->second;
  }

 private:
  // The transparent comparison lets find take a string_view without building a string.
  std::map<std::string, ComponentType, std::less<>> Components;
  std::map<std::string, AssetType, std::less<>> Assets;
};

}  // namespace engine
