/*
 * Keeps a tree of named objects consistent: links between parent and child, the active flag, path
 * lookup, and attaching components. A change to the tree marks the canvas as changed, tells the
 * components of the parent involved, and asks the scene to sync the object where its components
 * may need enabling or disabling. Parent and child links are plain pointers, while each object
 * owns its components. The text from Path() is also what an object reference is saved as, and
 * reading one back waits until the deferred steps of loading run.
 */
#include "engine/GameObject.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Scene.h"

namespace engine {

GameObject::GameObject(Scene& scene, std::string name)
    : OwnerScene(scene), ObjectName(std::move(name)) {}

// Holders of LifeToken() share this flag, so they can still see that the object is gone after its
// memory is freed.
GameObject::~GameObject() {
  *Alive = false;
}

bool GameObject::ActiveInHierarchy() const {
  for (const GameObject* object = this; object != nullptr; object = object->ParentObject)
    if (!object->Active) return false;
  return true;
}

void GameObject::NotifyChildrenChanged() const {
  for (const auto& component : ComponentList)
    if (!component->IsDestroyed()) component->OnChildrenChanged();
}

void GameObject::SetActive(bool active) {
  if (Active == active) return;
  Active = active;
  OwnerScene.GetEngine().MarkCanvasChanged();
  if (ParentObject != nullptr) ParentObject->NotifyChildrenChanged();
  // The sync is left out here while BuildDepth is nonzero.
  if (OwnerScene.BuildDepth == 0) OwnerScene.SyncObjects({this});
}

void GameObject::SetParent(GameObject* parent) {
  if (parent == ParentObject || parent == this) return;
  // Walks up from the new parent; meeting this object there means the parent is its own
  // descendant.
  for (GameObject* up = parent; up != nullptr; up = up->ParentObject)
    if (up == this) return;  // would make a cycle
  OwnerScene.GetEngine().MarkCanvasChanged();
  if (ParentObject != nullptr) {
    std::erase(ParentObject->ChildObjects, this);
    ParentObject->NotifyChildrenChanged();
  }
  ParentObject = parent;
  if (parent != nullptr) {
    parent->ChildObjects.push_back(this);
    parent->NotifyChildrenChanged();
  }
  if (OwnerScene.BuildDepth == 0) OwnerScene.SyncObjects({this});
}

void GameObject::SetSiblingIndex(size_t index) {
  if (ParentObject == nullptr) return;
  std::vector<GameObject*>& siblings = ParentObject->ChildObjects;
  auto at = std::find(siblings.begin(), siblings.end(), this);
  if (at == siblings.end()) return;
  const size_t from = static_cast<size_t>(at - siblings.begin());
  // Cannot underflow, since the list holds at least this object. The index is the final position:
  // moving A to 2 in A, B, C, D gives B, C, A, D.
  index = std::min(index, siblings.size() - 1);
  if (index == from) return;
  siblings.erase(at);
  siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(index), this);
  OwnerScene.GetEngine().MarkCanvasChanged();
  ParentObject->NotifyChildrenChanged();
}

GameObject& GameObject::Root() {
  GameObject* object = this;
  while (object->ParentObject != nullptr) object = object->ParentObject;
  return *object;
}

// Takes one name per round and descends into the first live child that bears it, without trying
// later children of the same name. An empty path gives the object itself; inactive children are
// found too.
GameObject* GameObject::FindChild(std::string_view path) const {
  const GameObject* current = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view name = path.substr(0, slash);
    const GameObject* next = nullptr;
    for (const GameObject* child : current->ChildObjects) {
      if (!child->PendingDestroy && child->ObjectName == name) {
        next = child;
        break;
      }
    }
    if (next == nullptr) return nullptr;
    current = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<GameObject*>(current);
}

std::string GameObject::Path() const {
  std::string path = ObjectName;
  for (const GameObject* up = ParentObject; up != nullptr; up = up->ParentObject)
    path = up->ObjectName + "/" + path;
  return path;
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
  Component* raw = component.get();
  // The owner must be set before the scene hears of the component.
  raw->Owner = this;
  ComponentList.push_back(std::move(component));
  OwnerScene.OnComponentAdded(*raw);
  return raw;
}

bool GameObject::IsKeptAcrossLoads() const {
  const GameObject* root = this;
  while (root->ParentObject != nullptr) root = root->ParentObject;
  return root->Kept;
}

void FieldTraits<Ref<GameObject>>::Read(Ref<GameObject>& out, const Json& value,
                                        LoadContext& context) {
  out.Reset();
  if (value.is_null()) return;
  if (!value.is_string())
    throw FieldError("expected the path of an object, found " + JsonKindName(value));
  if (!context.FindObject) throw FieldError("object references are not available here");
  // The object may not exist yet, so the lookup is deferred. Both the field and the context must
  // stay in place until it runs; the path is copied.
  Ref<GameObject>* slot = &out;
  context.Defer([slot, path = value.get<std::string>(), &context] {
    GameObject* object = context.FindObject(path);
    if (object == nullptr) throw FieldError("no object at '" + path + "'");
    *slot = Ref<GameObject>(object);
  });
}

Json FieldTraits<Ref<GameObject>>::Write(const Ref<GameObject>& value) {
  return value ? Json(value->Path()) : Json(nullptr);
}

}  // namespace engine
