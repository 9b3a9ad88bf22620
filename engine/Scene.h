#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Asset.h"
#include "engine/GameObject.h"

namespace engine {

class Engine;

// A reusable object description ({"name": ..., "components": [...], "children": [...]}),
// instantiated into the scene on demand.
class ObjectTemplate : public Asset {
  TOLVARIS_ASSET(ObjectTemplate)
 public:
  Json Object;
  template <class B>
  static void Reflect(B& b) {
    Asset::Reflect(b);
    b.Field("Object", &ObjectTemplate::Object);
  }
};

// The objects of the running game. Objects kept across scene loads stay when a scene is
// loaded; every other object is destroyed and the scene is built again from its description.
class Scene {
 public:
  explicit Scene(Engine& engine);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  Engine& GetEngine() const { return OwnerEngine; }

  GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
  // Destruction happens at the end of the frame; until then the object is still there but
  // is no longer found by searches.
  void Destroy(GameObject& object);
  void Destroy(Component& component);
  void DestroyImmediate(GameObject& object);
  // Marks the object's root to survive scene loads.
  void KeepAcrossLoads(GameObject& object);

  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (const auto& object : Objects) {
      if (object->PendingDestroy || (!includeInactive && !object->ActiveInHierarchy())) continue;
      for (const auto& component : object->ComponentList)
        if (!component->Destroyed)
          if (auto* typed = dynamic_cast<T*>(component.get())) return typed;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> found;
    for (const auto& object : Objects) {
      if (object->PendingDestroy || (!includeInactive && !object->ActiveInHierarchy())) continue;
      for (const auto& component : object->ComponentList)
        if (!component->Destroyed)
          if (auto* typed = dynamic_cast<T*>(component.get())) found.push_back(typed);
    }
    return found;
  }
  // First active object with the tag.
  GameObject* FindWithTag(std::string_view tag) const;
  // An object by its path from the root ("Canvas/Loading"), active or not.
  GameObject* FindByPath(std::string_view path) const;
  std::vector<GameObject*> Roots() const;
  size_t ObjectCount() const { return Objects.size(); }

  // How many layout boxes wait to place their children: with none, drawing and placements do
  // not look for them, so a static screen costs nothing.
  void CountPendingLayouts(int change) { PendingLayouts += change; }
  bool HasPendingLayouts() const { return PendingLayouts > 0; }

  // Builds objects from a description list under `parent` and runs their creation and
  // enabling. Throws ContentLoadError (building nothing) when the description has faults.
  std::vector<GameObject*> InstantiateDescription(const Json& objects, GameObject* parent,
                                                  const std::string& label,
                                                  std::string_view pathRoot = {});
  // Builds a description and throws the objects away without running any of them: every
  // fault it has is returned.
  std::vector<ContentError> ValidateDescription(const Json& description, const std::string& label);
  // Builds the template's object under `parent`; object paths inside it are relative to its
  // root. Throws ContentLoadError naming the template's file when it has faults.
  GameObject& Instantiate(const ObjectTemplate& objectTemplate, GameObject* parent = nullptr);
  // Builds a template on its own and throws it away: every fault it has is returned.
  std::vector<ContentError> ValidateTemplate(const ObjectTemplate& objectTemplate);
  // A copy of a live object with its components' fields and its children.
  GameObject& Instantiate(const GameObject& original, GameObject* parent = nullptr);

  // Destroys every object not kept across loads, then builds the description's objects.
  void Load(const Json& description, const std::string& label);
  // Every object, kept ones included (shut-down).
  void DestroyAll();

  // Frame loop.
  void RunPendingStarts();
  void RunUpdates();
  void ProcessDestroyQueue();
  void BroadcastApplicationPause(bool paused);
  void BroadcastApplicationQuit();

 private:
  friend class GameObject;
  friend class Component;

  void OnComponentAdded(Component& component);
  void SyncObjects(const std::vector<GameObject*>& roots);
  void SyncEnabled(Component& component);
  void DisableComponent(Component& component);
  void DestroyComponentNow(Component& component);
  void CollectSubtree(GameObject& root, std::vector<GameObject*>& out) const;
  void EraseDoomed();
  std::vector<GameObject*> Build(const Json& objects, GameObject* parent, LoadContext& context,
                                 std::vector<GameObject*>& built, bool bTemplate = false);
  std::vector<GameObject*> BuildTemplate(const ObjectTemplate& objectTemplate, GameObject* parent,
                                         std::vector<ContentError>& errors,
                                         std::vector<GameObject*>& built);
  GameObject* BuildInstance(const Json& description, GameObject* parent, LoadContext& context,
                            std::vector<GameObject*>& built);
  void Discard(const std::vector<GameObject*>& built, const std::vector<GameObject*>& roots);
  static const Json* ObjectsOf(const Json& description, const std::string& label,
                               std::vector<ContentError>& errors);
  GameObject* BuildObject(const Json& description, GameObject* parent, LoadContext& context,
                          std::vector<GameObject*>& built, bool bTemplateRoot = false);

  Engine& OwnerEngine;
  std::vector<std::unique_ptr<GameObject>> Objects;
  std::vector<Component*> UpdateList;
  std::vector<Ref<Component>> PendingStarts;
  std::vector<Ref<GameObject>> DestroyQueue;
  std::vector<Ref<Component>> ComponentDestroyQueue;
  int BuildDepth = 0;
  int PendingLayouts = 0;
  // The templates being built, innermost last (a template may not instance itself).
  std::vector<const ObjectTemplate*> Instancing;
  bool UpdateListDirty = false;
};

}  // namespace engine
