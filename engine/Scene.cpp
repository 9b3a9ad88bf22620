/*
 * Owns the game objects of a scene and drives their components through Awake, OnEnable, Start,
 * Update, OnDisable and OnDestroy. Objects come from JSON descriptions, templates or copies of
 * existing objects; BuildDepth holds back lifecycle calls while they are made, and SyncObjects
 * then runs them for the batch. Enabling puts a component in UpdateList and, until it has started,
 * in PendingStarts. Destroy marks and queues, and ProcessDestroyQueue carries it out through
 * DestroyImmediate. Callbacks may create or destroy objects, so the loops that run them work by
 * index or on copied or swapped lists.
 */
#include "engine/Scene.h"

#include <algorithm>
#include <unordered_set>

#include "engine/Engine.h"
#include "engine/Log.h"

namespace engine {

namespace {
// The largest size_t, which cannot be an index into UpdateList; it marks a component that has no
// place there.
constexpr size_t kNoSlot = static_cast<size_t>(-1);
// Start may create objects whose Start must also run before the first update; a scene that
// keeps doing so forever is a bug, not something to wait for.
constexpr int kMaxStartRounds = 64;
}  // namespace

Scene::Scene(Engine& engine) : OwnerEngine(engine) {}

Scene::~Scene() {
  DestroyAll();
}

// Objects owns the new object and keeps its address when the list grows. The links between parent
// and child are plain pointers, so whoever removes an object must cut them first. New objects go
// to the end, so Objects stays in creation order, which the Find methods follow.
GameObject& Scene::CreateObject(std::string name, GameObject* parent) {
  Objects.push_back(std::make_unique<GameObject>(*this, std::move(name)));
  GameObject& object = *Objects.back();
  OwnerEngine.MarkCanvasChanged();
  if (parent != nullptr) {
    object.ParentObject = parent;
    parent->ChildObjects.push_back(&object);
    parent->NotifyChildrenChanged();
  }
  return object;
}

void Scene::OnComponentAdded(Component& component) {
  OwnerEngine.MarkCanvasChanged();
  // During a build the finished tree is synced as a whole instead. Outside one, the object's whole
  // subtree is gone through, and components already in the right state are left as they are.
  if (BuildDepth == 0) SyncObjects({&component.GetGameObject()});
}

void Scene::CollectSubtree(GameObject& root, std::vector<GameObject*>& out) const {
  out.push_back(&root);
  // Breadth first, with out serving as its own queue: the loop starts at the root just added and
  // reaches each child as it is appended. A root with children A and B, where A has a child C,
  // gives root, A, B, C. An index is used because push_back may move the storage.
  for (size_t i = out.size() - 1; i < out.size(); ++i)
    for (GameObject* child : out[i]->ChildObjects) out.push_back(child);
}

void Scene::SyncObjects(const std::vector<GameObject*>& roots) {
  // Gather first: creation and enabling may change the tree, and what they add is synced by
  // the call that adds it.
  std::vector<GameObject*> objects;
  for (GameObject* root : roots) CollectSubtree(*root, objects);
  std::vector<Ref<Component>> components;
  for (GameObject* object : objects)
    for (const auto& component : object->ComponentList) components.emplace_back(component.get());

  // Every Awake of the batch runs before any OnEnable, so enabling may rely on creation work
  // of other components (the locator registering itself, say).
  for (const Ref<Component>& ref : components) {
    Component* component = ref.Get();
    if (component == nullptr || component->Awoken || component->Destroyed) continue;
    // Components of an inactive object are not woken here; SyncEnabled makes up for the Awake once
    // it finds the object active.
    if (!component->Owner->ActiveInHierarchy()) continue;
    // Set before the call, so a sync started from within Awake does not wake the component twice.
    component->Awoken = true;
    component->Awake();
  }
  for (const Ref<Component>& ref : components)
    if (Component* component = ref.Get()) SyncEnabled(*component);
}

void Scene::SyncEnabled(Component& component) {
  if (BuildDepth > 0) return;
  GameObject& object = *component.Owner;
  bool active = object.ActiveInHierarchy();
  if (active && !component.Awoken && !component.Destroyed) {
    component.Awoken = true;
    component.Awake();
  }
  // Worked out after Awake, which may have changed EnabledFlag or asked for the object's
  // destruction.
  bool wanted = active && component.EnabledFlag && !component.Destroyed && !object.PendingDestroy;
  if (wanted && !component.EnableCalled) {
    // The flag, the slot and the pending start are all in place before OnEnable, so a component
    // that is disabled from within its own OnEnable is taken off the list like any other.
    component.EnableCalled = true;
    component.UpdateSlot = UpdateList.size();
    UpdateList.push_back(&component);
    // Switching a component off and on before its Start queues it twice; RunPendingStarts passes
    // over the second entry because Started is set by then.
    if (!component.Started) PendingStarts.emplace_back(&component);
    component.OnEnable();
  } else if (!wanted && component.EnableCalled) {
    DisableComponent(component);
  }
}

void Scene::DisableComponent(Component& component) {
  if (!component.EnableCalled) return;
  // Cleared before OnDisable, so a nested call returns at the check above and OnDisable runs once.
  component.EnableCalled = false;
  if (component.UpdateSlot != kNoSlot) {
    // The slot is emptied, not erased: the other components' UpdateSlot values and a loop running
    // in RunUpdates depend on the positions. RunUpdates closes the gaps later.
    UpdateList[component.UpdateSlot] = nullptr;
    component.UpdateSlot = kNoSlot;
    UpdateListDirty = true;
  }
  // Routines are stopped before OnDisable. If this happens inside a routine pass they are only
  // marked, and their frames are destroyed when the pass is over.
  OwnerEngine.Routines().StopAll(&component);
  component.OnDisable();
}

// Only marks the subtree and queues its top; components are not disabled until
// ProcessDestroyQueue. Meanwhile the objects stay linked in the tree, and the searches over
// Objects skip them by PendingDestroy.
void Scene::Destroy(GameObject& object) {
  if (object.PendingDestroy) return;
  std::vector<GameObject*> subtree;
  CollectSubtree(object, subtree);
  for (GameObject* each : subtree) each->PendingDestroy = true;
  OwnerEngine.MarkCanvasChanged();
  DestroyQueue.emplace_back(&object);
  // Told after the marking, so the parent can already see which child is going.
  if (object.ParentObject != nullptr) object.ParentObject->NotifyChildrenChanged();
}

void Scene::Destroy(Component& component) {
  if (component.Destroyed) return;
  OwnerEngine.MarkCanvasChanged();
  // Destroyed is set only when the queue is worked through, so the same component may be queued
  // more than once until then.
  ComponentDestroyQueue.emplace_back(&component);
}

void Scene::DestroyComponentNow(Component& component) {
  if (component.Destroyed) return;
  DisableComponent(component);
  // Needed besides the stop in DisableComponent: that one is skipped for a component that is not
  // enabled, and OnDisable may have started new routines.
  OwnerEngine.Routines().StopAll(&component);
  // Set before OnDestroy, so a further request from within it returns at the top.
  component.Destroyed = true;
  // OnDestroy is the counterpart of Awake; a component that was never woken does not get it.
  if (component.Awoken) component.OnDestroy();
  *component.Alive = false;
}

void Scene::DestroyImmediate(GameObject& object) {
  // A destruction requested earlier has told the parent already.
  const bool bParentTold = object.PendingDestroy;
  OwnerEngine.MarkCanvasChanged();
  std::vector<GameObject*> subtree;
  CollectSubtree(object, subtree);
  for (GameObject* each : subtree) each->PendingDestroy = true;
  std::vector<Ref<Component>> components;
  for (GameObject* each : subtree)
    for (const auto& component : each->ComponentList) components.emplace_back(component.get());
  // Every component of the subtree is disabled before the first OnDestroy, so during OnDisable the
  // others have not been torn down by this call.
  for (const Ref<Component>& ref : components)
    if (Component* component = ref.Get()) DisableComponent(*component);
  for (const Ref<Component>& ref : components)
    if (Component* component = ref.Get()) DestroyComponentNow(*component);
  if (object.ParentObject != nullptr) {
    std::erase(object.ParentObject->ChildObjects, &object);
    // A parent that is being destroyed itself is not told about losing its children.
    if (!bParentTold && !object.ParentObject->PendingDestroy)
      object.ParentObject->NotifyChildrenChanged();
    object.ParentObject = nullptr;
  }
  // Alive goes false only after the callbacks and the unlinking, because EraseDoomed frees
  // whatever has it false.
  for (GameObject* each : subtree) *each->Alive = false;
  EraseDoomed();
}

void Scene::EraseDoomed() {
  // Objects are freed only once nothing in the tree points at them.
  std::vector<std::unique_ptr<GameObject>> doomed;
  auto keep = std::stable_partition(Objects.begin(), Objects.end(),
                                    [](const auto& object) { return *object->Alive; });
  // The dead objects leave Objects first and are freed when doomed goes out of scope, so the list
  // is whole again before a destructor runs. The stable partition keeps the creation order.
  for (auto it = keep; it != Objects.end(); ++it) doomed.push_back(std::move(*it));
  Objects.erase(keep, Objects.end());
}

void Scene::KeepAcrossLoads(GameObject& object) {
  // The flag goes on the root because Load checks only roots; the whole tree around the object is
  // therefore kept.
  object.Root().Kept = true;
}

// Returns the oldest match. Inactive objects are not found, unlike in FindByPath, which accepts an
// inactive root.
GameObject* Scene::FindWithTag(std::string_view tag) const {
  for (const auto& object : Objects)
    if (!object->PendingDestroy && object->ObjectTag == tag && object->ActiveInHierarchy())
      return object.get();
  return nullptr;
}

GameObject* Scene::FindByPath(std::string_view path) const {
  if (path.starts_with('/')) path.remove_prefix(1);
  // For "/Canvas/Menu/Title" the leading slash is dropped, slash is 6, the root name is "Canvas"
  // and "Menu/Title" is left for FindChild. Without a slash the whole text is the root name. If
  // several roots share a name, the next one is tried when the rest is not found below the first.
  size_t slash = path.find('/');
  std::string_view rootName = path.substr(0, slash);
  for (const auto& object : Objects) {
    if (object->ParentObject != nullptr || object->PendingDestroy) continue;
    if (object->ObjectName != rootName) continue;
    if (slash == std::string_view::npos) return object.get();
    if (GameObject* found = object->FindChild(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

std::vector<GameObject*> Scene::Roots() const {
  std::vector<GameObject*> roots;
  for (const auto& object : Objects)
    if (object->ParentObject == nullptr && !object->PendingDestroy) roots.push_back(object.get());
  return roots;
}

GameObject* Scene::BuildInstance(const Json& description, GameObject* parent, LoadContext& context,
                                 std::vector<GameObject*>& built) {
  const Json& id = description["template"];
  const ObjectTemplate* objectTemplate = nullptr;
  {
    LoadContext::PathScope scope(context, "template");
    if (!id.is_string()) {
      context.Error("expected the id of an ObjectTemplate, found " + JsonKindName(id));
      return nullptr;
    }
    objectTemplate = OwnerEngine.Assets().Find<ObjectTemplate>(id.get<std::string>());
    if (objectTemplate == nullptr) {
      context.Error("no ObjectTemplate has the id '" + id.get<std::string>() + "'");
      return nullptr;
    }
    // Instancing is the stack of templates now being built, so this catches indirect loops too:
    // with A instancing B and B instancing A, the second A is refused here and the recursion ends.
    if (std::find(Instancing.begin(), Instancing.end(), objectTemplate) != Instancing.end()) {
      context.Error("the template '" + objectTemplate->Id() + "' instances itself");
      return nullptr;
    }
  }
  // An instance is the template's object as it is; only where it sits and whether it shows
  // belong to the scene. Anything else is edited in the template's own file.
  for (auto it = description.begin(); it != description.end(); ++it) {
    const std::string& key = it.key();
    if (key == "template" || key == "name" || key == "active" || key == "tag" ||
        key.starts_with("//"))
      continue;
    LoadContext::PathScope scope(context, key);
    context.Error("'" + key + "' cannot be given to an instance of the template '" +
                  objectTemplate->Id() + "' (only name, tag and active); edit the template");
  }

  GameObject* object = nullptr;
  {
    // Faults inside the template name the template's own file and JSON path.
    std::string sceneFile = context.File;
    std::string scenePath = context.Path();
    AssetDatabase::Origin origin = OwnerEngine.Assets().OriginOf(objectTemplate->Id());
    context.File = origin.File.empty() ? "template " + objectTemplate->Id() : origin.File;
    context.SetPath(origin.File.empty() ? "$" : origin.Path);
    Instancing.push_back(objectTemplate);
    {
      LoadContext::PathScope scope(context, "Object");
      object = BuildObject(objectTemplate->Object, parent, context, built, true);
    }
    Instancing.pop_back();
    context.File = std::move(sceneFile);
    context.SetPath(std::move(scenePath));
  }
  // Whatever led to null has been reported already, so no further error is added.
  if (object == nullptr) return nullptr;

  // Name, tag and active are set after the template's object is built, so the instance's values
  // win over the template's.
  if (auto it = description.find("name"); it != description.end()) {
    LoadContext::PathScope scope(context, "name");
    if (it->is_string())
      object->ObjectName = it->get<std::string>();
    else
      context.Error("expected a text");
  }
  if (auto it = description.find("tag"); it != description.end()) {
    LoadContext::PathScope scope(context, "tag");
    if (it->is_string())
      object->ObjectTag = it->get<std::string>();
    else
      context.Error("expected a text");
  }
  if (auto it = description.find("active"); it != description.end()) {
    LoadContext::PathScope scope(context, "active");
    if (it->is_boolean())
      object->Active = it->get<bool>();
    else
      context.Error("expected true or false");
  }
  return object;
}

// A fault is recorded in the context and the reading goes on, so one attempt can report several.
// Null comes back only after an error was recorded. The callers look at the error list and discard
// everything built if it is not empty.
GameObject* Scene::BuildObject(const Json& description, GameObject* parent, LoadContext& context,
                               std::vector<GameObject*>& built, bool bTemplateRoot) {
  if (!description.is_object()) {
    context.Error("expected an object description, found " + JsonKindName(description));
    return nullptr;
  }
  if (description.contains("template")) return BuildInstance(description, parent, context, built);
  std::string name = "GameObject";
  // Read ahead of the other keys because CreateObject needs the name; the loop below passes over
  // it.
  if (auto it = description.find("name"); it != description.end()) {
    LoadContext::PathScope scope(context, "name");
    if (it->is_string())
      name = it->get<std::string>();
    else
      context.Error("expected a text");
  }
  GameObject& object = CreateObject(name, parent);
  // built gets every object at any depth, while Build's result has only the top ones. Discard
  // needs both.
  built.push_back(&object);
  // Paths inside a template are relative to its root, also in templates it instances.
  GameObject* outerRoot = context.TemplateRoot;
  if (bTemplateRoot) context.TemplateRoot = &object;

  for (auto it = description.begin(); it != description.end(); ++it) {
    const std::string& key = it.key();
    LoadContext::PathScope scope(context, key);
    const Json& value = it.value();
    if (key == "name" || key.starts_with("//")) continue;
    if (key == "tag") {
      if (value.is_string())
        object.ObjectTag = value.get<std::string>();
      else
        context.Error("expected a text");
    } else if (key == "active") {
      if (value.is_boolean())
        object.Active = value.get<bool>();
      else
        context.Error("expected true or false");
    } else if (key == "components") {
      if (!value.is_array()) {
        context.Error("expected a list of components");
        continue;
      }
      for (size_t i = 0; i < value.size(); ++i) {
        LoadContext::PathScope item(context, i);
        const Json& entry = value[i];
        if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
          context.Error("a component needs a \"type\" text");
          continue;
        }
        std::string typeName = entry["type"].get<std::string>();
        const TypeRegistry::ComponentType* type = OwnerEngine.Types().FindComponent(typeName);
        if (type == nullptr) {
          context.Error("unknown component type '" + typeName + "'");
          continue;
        }
        Component* component = object.AddComponent(type->Create());
        if (auto enabled = entry.find("enabled"); enabled != entry.end()) {
          if (enabled->is_boolean())
            component->EnabledFlag = enabled->get<bool>();
          else
            context.Error("\"enabled\" must be true or false");
        }
        type->Read(*component, entry, context);
      }
    } else if (key == "children") {
      if (!value.is_array()) {
        context.Error("expected a list of objects");
        continue;
      }
      for (size_t i = 0; i < value.size(); ++i) {
        LoadContext::PathScope item(context, i);
        BuildObject(value[i], &object, context, built);
      }
    } else {
      context.Error("'" + key + "' is not a key of an object description");
    }
  }
  context.TemplateRoot = outerRoot;
  return &object;
}

std::vector<GameObject*> Scene::Build(const Json& objects, GameObject* parent, LoadContext& context,
                                      std::vector<GameObject*>& built, bool bTemplate) {
  std::vector<GameObject*> roots;
  // While this is above zero, OnComponentAdded and SyncEnabled do nothing to the lifecycle, so no
  // component is enabled in a half-built tree.
  ++BuildDepth;
  // Inside a template a path is relative to the template's root, and a leading "/" makes it a
  // scene path. Outside templates a path is a scene path, and one starting with "./" is
  // relative to the first built object.
  context.FindObject = [this, &roots, &context](std::string_view path) -> GameObject* {
    if (path.starts_with('/')) return FindByPath(path);
    if (GameObject* root = context.TemplateRoot) {
      if (path.starts_with("./")) path.remove_prefix(2);
      return path.empty() || path == "." ? root : root->FindChild(path);
    }
    if (path.starts_with("./")) {
      if (roots.empty()) return nullptr;
      path.remove_prefix(2);
      return path.empty() ? roots.front() : roots.front()->FindChild(path);
    }
    return FindByPath(path);
  };
  if (objects.is_array()) {
    for (size_t i = 0; i < objects.size(); ++i) {
      LoadContext::PathScope scope(context, i);
      if (GameObject* root = BuildObject(objects[i], parent, context, built, bTemplate))
        roots.push_back(root);
    }
  } else if (GameObject* root = BuildObject(objects, parent, context, built, bTemplate)) {
    roots.push_back(root);
  }
  // Deferred work runs when all objects exist, so it can reach ones that come later in the
  // description, and while FindObject is still set.
  context.RunDeferred();
  // The lambda refers to the local roots and must not outlive this call.
  context.FindObject = nullptr;
  --BuildDepth;
  return roots;
}

// built marks what to free, and roots are cut from a parent that stays. Links inside the discarded
// tree need no care, as both ends go together.
void Scene::Discard(const std::vector<GameObject*>& built, const std::vector<GameObject*>& roots) {
  // None of it has run yet, so it goes without any lifecycle call.
  for (GameObject* object : built) {
    for (const auto& component : object->ComponentList) component->Destroyed = true;
    *object->Alive = false;
  }
  for (GameObject* root : roots)
    if (root->ParentObject != nullptr) std::erase(root->ParentObject->ChildObjects, root);
  EraseDoomed();
}

std::vector<GameObject*> Scene::InstantiateDescription(const Json& objects, GameObject* parent,
                                                       const std::string& label,
                                                       std::string_view pathRoot) {
  std::vector<ContentError> errors;
  LoadContext context(label, &OwnerEngine.Assets(), errors);
  std::vector<GameObject*> built;
  std::vector<GameObject*> roots;
  if (pathRoot.empty()) {
    roots = Build(objects, parent, context, built);
  } else {
    LoadContext::PathScope scope(context, pathRoot);
    roots = Build(objects, parent, context, built);
  }
  // All or nothing: a single error removes the whole build before the exception leaves, and no
  // Awake has run by then. SyncObjects is reached only without errors.
  if (!errors.empty()) {
    Discard(built, roots);
    throw ContentLoadError(std::move(errors));
  }
  SyncObjects(roots);
  return roots;
}

// Accepts either a bare list or an object with an "objects" list. The result points into
// description, which must outlive it, and null means that an error was added.
const Json* Scene::ObjectsOf(const Json& description, const std::string& label,
                             std::vector<ContentError>& errors) {
  const Json* objects = &description;
  if (description.is_object()) {
    auto it = description.find("objects");
    if (it == description.end()) {
      errors.push_back({label, "$", "a scene description needs an \"objects\" list"});
      return nullptr;
    }
    objects = &*it;
  }
  if (!objects->is_array()) {
    errors.push_back({label, "$.objects", "expected a list of objects"});
    return nullptr;
  }
  return objects;
}

// Checks by really building the objects in this scene and then discarding them. SyncObjects is not
// called, so no component is woken or enabled.
std::vector<ContentError> Scene::ValidateDescription(const Json& description,
                                                     const std::string& label) {
  std::vector<ContentError> errors;
  const Json* objects = ObjectsOf(description, label, errors);
  if (objects == nullptr) return errors;
  LoadContext context(label, &OwnerEngine.Assets(), errors);
  {
    LoadContext::PathScope scope(context, "objects");
    std::vector<GameObject*> built;
    std::vector<GameObject*> roots = Build(*objects, nullptr, context, built);
    Discard(built, roots);
  }
  return errors;
}

std::vector<GameObject*> Scene::BuildTemplate(const ObjectTemplate& objectTemplate,
                                              GameObject* parent, std::vector<ContentError>& errors,
                                              std::vector<GameObject*>& built) {
  AssetDatabase::Origin origin = OwnerEngine.Assets().OriginOf(objectTemplate.Id());
  // Errors name the file the template came from if it is known, otherwise the template's id.
  LoadContext context(origin.File.empty() ? "template " + objectTemplate.Id() : origin.File,
                      &OwnerEngine.Assets(), errors);
  if (!origin.File.empty()) context.SetPath(origin.Path);
  LoadContext::PathScope scope(context, "Object");
  // The template itself goes on the stack, so an instance of it within its own tree is refused at
  // the first level.
  Instancing.push_back(&objectTemplate);
  std::vector<GameObject*> roots = Build(objectTemplate.Object, parent, context, built, true);
  Instancing.pop_back();
  return roots;
}

GameObject& Scene::Instantiate(const ObjectTemplate& objectTemplate, GameObject* parent) {
  std::vector<ContentError> errors;
  std::vector<GameObject*> built;
  std::vector<GameObject*> roots = BuildTemplate(objectTemplate, parent, errors, built);
  // An empty list as the template's Object builds nothing and reports nothing; without this error,
  // roots.front() below would read from an empty vector.
  if (roots.empty() && errors.empty())
    errors.push_back({"template " + objectTemplate.Id(), "$.Object", "the template made nothing"});
  if (!errors.empty()) {
    Discard(built, roots);
    throw ContentLoadError(std::move(errors));
  }
  SyncObjects(roots);
  return *roots.front();
}

std::vector<ContentError> Scene::ValidateTemplate(const ObjectTemplate& objectTemplate) {
  std::vector<ContentError> errors;
  std::vector<GameObject*> built;
  std::vector<GameObject*> roots = BuildTemplate(objectTemplate, nullptr, errors, built);
  Discard(built, roots);
  // Built on its own, a template has no scene around it: a scene path ("/Canvas/...") is
  // checked where a scene instances the template, not here.
  std::erase_if(errors, [](const ContentError& error) {
    // The filter goes by the wording of the error, so this text must match the message it is meant
    // to catch.
    return error.Reason.starts_with("no object at '/");
  });
  return errors;
}

GameObject& Scene::Instantiate(const GameObject& original, GameObject* parent) {
  // The original's tree is listed before anything is made: the copy may be placed inside the
  // original, and must not then be copied into itself. Each entry is (source, index of the
  // entry of its parent).
  constexpr size_t kNoParent = static_cast<size_t>(-1);
  std::vector<std::pair<const GameObject*, size_t>> sources{{&original, kNoParent}};
  // Lists the tree breadth first. For an original with children A and B, where A has a child C,
  // the entries are (original, none), (A, 0), (B, 0), (C, 1). A parent always comes before its
  // children, so copies[parentEntry] exists when it is needed.
  for (size_t i = 0; i < sources.size(); ++i)
    for (const GameObject* child : sources[i].first->ChildObjects)
      if (!child->PendingDestroy) sources.emplace_back(child, i);

  // Holds back enabling until every object and component value is copied; SyncObjects then runs
  // the lifecycle for the whole copy.
  ++BuildDepth;
  std::vector<GameObject*> copies;
  copies.reserve(sources.size());
  for (auto [source, parentEntry] : sources) {
    GameObject& copy =
        CreateObject(source->ObjectName, parentEntry == kNoParent ? parent : copies[parentEntry]);
    copies.push_back(&copy);
    copy.ObjectTag = source->ObjectTag;
    copy.Active = source->Active;
    for (const auto& component : source->ComponentList) {
      if (component->Destroyed) continue;
      const TypeRegistry::ComponentType* type =
          OwnerEngine.Types().FindComponent(component->GetTypeInfo().Name);
      // Unlike an unknown type in a description, this does not fail the call; the copy is made
      // without the component.
      if (type == nullptr) {
        Log::Warning("Instantiate: component type " + component->GetTypeInfo().Name +
                     " is not registered and was not copied");
        continue;
      }
      Component* made = copy.AddComponent(type->Create());
      made->EnabledFlag = component->EnabledFlag;
      type->Copy(*made, *component);
    }
  }
  --BuildDepth;
  SyncObjects({copies.front()});
  return *copies.front();
}

// The old objects are destroyed before the description is read, so they are gone even when
// ContentLoadError is thrown. Objects under a kept root stay.
void Scene::Load(const Json& description, const std::string& label) {
  // Every object not kept is destroyed first, as if the old scene was unloaded.
  std::vector<GameObject*> unloading;
  for (const auto& object : Objects)
    if (object->ParentObject == nullptr && !object->Kept) unloading.push_back(object.get());
  // Callbacks during one destruction may destroy another root, so each is held as a Ref and asked
  // for again just before use.
  std::vector<Ref<GameObject>> refs(unloading.begin(), unloading.end());
  for (const Ref<GameObject>& ref : refs)
    if (GameObject* object = ref.Get()) DestroyImmediate(*object);
  // The destroy queues stay: what they hold of the unloaded objects is dead already, and a kept
  // object whose destruction was requested must still go at the end of the frame.

  std::vector<ContentError> errors;
  const Json* objects = ObjectsOf(description, label, errors);
  if (objects == nullptr) throw ContentLoadError(std::move(errors));
  // The path root tells errors whether the list was the whole description or sat under its
  // "objects" key.
  InstantiateDescription(*objects, nullptr, label, objects == &description ? "" : "objects");
}

void Scene::DestroyAll() {
  // OnDisable and OnDestroy may create new objects, so the roots are gathered afresh each round.
  // The limit of 8 ends a chain that keeps creating; what is left is then dropped without passing
  // through DestroyImmediate.
  for (int round = 0; round < 8 && !Objects.empty(); ++round) {
    std::vector<Ref<GameObject>> roots;
    for (const auto& object : Objects)
      if (object->ParentObject == nullptr) roots.emplace_back(object.get());
    for (const Ref<GameObject>& ref : roots)
      if (GameObject* object = ref.Get()) DestroyImmediate(*object);
  }
  Objects.clear();
  UpdateList.clear();
  PendingStarts.clear();
  DestroyQueue.clear();
  ComponentDestroyQueue.clear();
}

void Scene::RunPendingStarts() {
  for (int round = 0; round < kMaxStartRounds && !PendingStarts.empty(); ++round) {
    std::vector<Ref<Component>> starting;
    // Swapped out, so components enabled by a Start land in the emptied list and have their turn
    // in the next round. What remains after the last round stays queued for the next call.
    starting.swap(PendingStarts);
    for (const Ref<Component>& ref : starting) {
      Component* component = ref.Get();
      // A component disabled since it was queued is dropped here. Started is still false then, so
      // SyncEnabled queues it again when it is enabled.
      if (component == nullptr || component->Started || !component->EnableCalled) continue;
      component->Started = true;
      component->Start();
    }
  }
}

void Scene::RunUpdates() {
  // Components enabled during the loop are added behind count and get their first Update in the
  // next call. Those enabled but not yet started are passed over.
  const size_t count = UpdateList.size();
  for (size_t i = 0; i < count; ++i) {
    Component* component = UpdateList[i];
    if (component != nullptr && component->Started) component->Update();
  }
  if (UpdateListDirty) {
    // Closing the gaps moves components forward, so every slot is written anew: from A, null, C
    // the list becomes A, C and C's slot goes from 2 to 1.
    std::erase(UpdateList, nullptr);
    for (size_t i = 0; i < UpdateList.size(); ++i) UpdateList[i]->UpdateSlot = i;
    UpdateListDirty = false;
  }
}

// Callbacks may ask for more destruction while a batch is worked through. The requests land in the
// swapped-out queues, and the outer loop goes on until both are empty.
void Scene::ProcessDestroyQueue() {
  while (!DestroyQueue.empty() || !ComponentDestroyQueue.empty()) {
    std::vector<Ref<Component>> components;
    components.swap(ComponentDestroyQueue);
    for (const Ref<Component>& ref : components) {
      Component* component = ref.Get();
      if (component == nullptr) continue;
      DestroyComponentNow(*component);
      // Erasing the entry frees the component, so this comes after its callbacks and the pointer
      // must not be used afterwards.
      std::erase_if(component->Owner->ComponentList,
                    [component](const auto& owned) { return owned.get() == component; });
    }
    std::vector<Ref<GameObject>> objects;
    objects.swap(DestroyQueue);
    for (const Ref<GameObject>& ref : objects)
      if (GameObject* object = ref.Get()) DestroyImmediate(*object);
  }
}

void Scene::BroadcastApplicationPause(bool paused) {
  // UpdateList holds the enabled components, started or not. The copy keeps the loop independent
  // of listeners that enable others, which do not get this call.
  std::vector<Ref<Component>> listeners(UpdateList.begin(), UpdateList.end());
  for (const Ref<Component>& ref : listeners)
    if (Component* component = ref.Get()) component->OnApplicationPause(paused);
}

void Scene::BroadcastApplicationQuit() {
  // Copied for the same reason as in the pause broadcast. A listener disabled by an earlier one is
  // still in the copy and is called as long as its Ref yields it.
  std::vector<Ref<Component>> listeners(UpdateList.begin(), UpdateList.end());
  for (const Ref<Component>& ref : listeners)
    if (Component* component = ref.Get()) component->OnApplicationQuit();
}

}  // namespace engine
