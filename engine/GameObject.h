#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine {

class Scene;

// A named node of the scene tree with its components. Created and owned by the Scene.
class GameObject {
 public:
  GameObject(Scene& scene, std::string name);
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  const std::string& Name() const { return ObjectName; }
  void SetName(std::string name) { ObjectName = std::move(name); }
  const std::string& Tag() const { return ObjectTag; }
  void SetTag(std::string tag) { ObjectTag = std::move(tag); }

  bool ActiveSelf() const { return Active; }
  bool ActiveInHierarchy() const;
  // Shows or hides the object: components below it are enabled or disabled at once.
  void SetActive(bool active);

  GameObject* Parent() const { return ParentObject; }
  const std::vector<GameObject*>& Children() const { return ChildObjects; }
  void SetParent(GameObject* parent);
  // Moves the object among its siblings (0 is first, drawn first and laid out first); an
  // index past the end puts it last. A root object has no siblings to move among.
  void SetSiblingIndex(size_t index);
  GameObject& Root();
  // Finds a descendant by a "Child/Grandchild" path of names.
  GameObject* FindChild(std::string_view path) const;
  // "Root/Child/Grandchild".
  std::string Path() const;

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    return static_cast<T*>(AddComponent(std::make_unique<T>(std::forward<Args>(args)...)));
  }
  Component* AddComponent(std::unique_ptr<Component> component);

  template <class T>
  T* GetComponent() const {
    for (const auto& component : ComponentList)
      if (!component->IsDestroyed())
        if (auto* typed = dynamic_cast<T*>(component.get())) return typed;
    return nullptr;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;

  const std::vector<std::unique_ptr<Component>>& Components() const { return ComponentList; }

  Scene& GetScene() const { return OwnerScene; }
  bool IsPendingDestroy() const { return PendingDestroy; }
  bool IsKeptAcrossLoads() const;

  std::shared_ptr<const bool> LifeToken() const { return Alive; }

  // Tells the object's components that its children changed.
  void NotifyChildrenChanged() const;

 private:
  friend class Scene;

  Scene& OwnerScene;
  std::string ObjectName;
  std::string ObjectTag;
  bool Active = true;
  bool PendingDestroy = false;
  bool Kept = false;  // set on roots kept across scene loads
  GameObject* ParentObject = nullptr;
  std::vector<GameObject*> ChildObjects;
  std::vector<std::unique_ptr<Component>> ComponentList;
  std::shared_ptr<bool> Alive = std::make_shared<bool>(true);
};

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !ActiveInHierarchy()) return nullptr;
  if (T* own = GetComponent<T>()) return own;
  for (GameObject* child : ChildObjects)
    if (T* found = child->GetComponentInChildren<T>(includeInactive)) return found;
  return nullptr;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
  if (!includeInactive && !ActiveInHierarchy()) return;
  for (const auto& component : ComponentList)
    if (!component->IsDestroyed())
      if (auto* typed = dynamic_cast<T*>(component.get())) out.push_back(typed);
  for (GameObject* child : ChildObjects) child->GetComponentsInChildren(out, includeInactive);
}

// Scene fields that refer to objects are written as the object's path from the scene root.
template <>
struct FieldTraits<Ref<GameObject>> {
  static void Read(Ref<GameObject>& out, const Json& value, LoadContext& context);
  static Json Write(const Ref<GameObject>& value);
};

// A component reference is written as the path of its object; the first component of the
// field's type on that object is taken.
template <class T>
requires std::is_base_of_v<Component, T>
struct FieldTraits<Ref<T>> {
  static void Read(Ref<T>& out, const Json& value, LoadContext& context) {
    out.Reset();
    if (value.is_null()) return;
    if (!value.is_string())
      throw FieldError("expected the path of an object with a " + std::string(T::TypeName) +
                       ", found " + JsonKindName(value));
    if (!context.FindObject) throw FieldError("object references are not available here");
    Ref<T>* slot = &out;
    context.Defer([slot, path = value.get<std::string>(), &context] {
      GameObject* object = context.FindObject(path);
      if (object == nullptr) throw FieldError("no object at '" + path + "'");
      T* component = object->GetComponent<T>();
      if (component == nullptr)
        throw FieldError("object '" + path + "' has no " + std::string(T::TypeName));
      *slot = Ref<T>(component);
    });
  }
  static Json Write(const Ref<T>& value) {
    return value ? Json(value->GetGameObject().Path()) : Json(nullptr);
  }
};

}  // namespace engine
