/*
 * Keeps lists of operations to run on components, each entry tying an object path and an operation
 * name to a live target. Read parses the entries and leaves their binding to the load's deferred
 * work, while AddAction binds at once. Invoke runs whatever is bound, then the plain listeners.
 * Write gives back just the path and name that Read takes.
 */
#include "engine/ActionList.h"

#include "engine/Log.h"

namespace engine {

namespace {
// The first component of the object that declares the operation.
Component* FindOperationOwner(GameObject& object, const std::string& operation,
                              const OperationInfo*& bound) {
  // Component order decides when two components declare the same operation: the earlier one wins.
  // bound is written only on a match.
  for (const auto& component : object.Components()) {
    if (const OperationInfo* found = component->GetTypeInfo().FindOperation(operation)) {
      bound = found;
      return component.get();
    }
  }
  return nullptr;
}
}  // namespace

void ActionList::Invoke() const {
  // Copies: an action may change this list (a screen rebinding its buttons).
  std::vector<Action> actions = Actions;
  std::vector<std::function<void()>> listeners = Listeners;
  for (const Action& action : actions) {
    Component* target = action.Target.Get();
    // Bound is also null for an entry whose deferred binding failed; it is skipped with a warning
    // while the rest still run.
    if (target == nullptr || action.Bound == nullptr) {
      Log::Warning("An action's target " + action.TargetPath + " is gone; " + action.Operation +
                   " was not run");
      continue;
    }
    action.Bound->Invoke(*target);
  }
  for (const auto& listener : listeners) listener();
}

void ActionList::AddAction(Component& target, const std::string& operation) {
  Action action;
  action.TargetPath = target.GetGameObject().Path();
  action.Operation = operation;
  action.Target = &target;
  action.Bound = target.GetTypeInfo().FindOperation(operation);
  // Checked before the push, so a failed call leaves the list unchanged.
  if (action.Bound == nullptr)
    throw std::invalid_argument(target.GetTypeInfo().Name + " has no operation " + operation);
  Actions.push_back(std::move(action));
}

void FieldTraits<ActionList>::Read(ActionList& out, const Json& value, LoadContext& context) {
  out.Actions.clear();
  if (!value.is_array())
    throw FieldError("expected a list of actions, found " + JsonKindName(value));
  if (!context.FindObject) throw FieldError("actions are not available here");
  // Sized once, because the deferred lambdas keep pointers to these elements. Growing the list
  // before they run would leave the pointers dangling.
  out.Actions.resize(value.size());
  for (size_t i = 0; i < value.size(); ++i) {
    LoadContext::PathScope scope(context, i);
    const Json& entry = value[i];
    if (!entry.is_object() || !entry.contains("target") || !entry["target"].is_string() ||
        !entry.contains("operation") || !entry["operation"].is_string()) {
      // The malformed entry keeps its empty slot, so later entries still match their JSON index.
      context.Error("an action needs a \"target\" object path and an \"operation\" name");
      continue;
    }
    ActionList::Action* slot = &out.Actions[i];
    slot->TargetPath = entry["target"].get<std::string>();
    slot->Operation = entry["operation"].get<std::string>();
    // The context is captured by reference, so it must outlive the deferred call.
    context.Defer([slot, &context] {
      GameObject* object = context.FindObject(slot->TargetPath);
      if (object == nullptr) throw FieldError("no object at '" + slot->TargetPath + "'");
      Component* owner = FindOperationOwner(*object, slot->Operation, slot->Bound);
      if (owner == nullptr)
        throw FieldError("object '" + slot->TargetPath + "' has no operation '" + slot->Operation +
                         "'");
      slot->Target = owner;
    });
  }
}

Json FieldTraits<ActionList>::Write(const ActionList& value) {
  Json out = Json::array();
  for (const auto& action : value.Actions)
    out.push_back({{"target", action.TargetPath}, {"operation", action.Operation}});
  return out;
}

}  // namespace engine
