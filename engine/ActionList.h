#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Ref.h"

namespace engine {

// What a button or trigger runs: authored as [{"target": "Canvas/Congress", "operation":
// "Button_Answer_01"}, ...] and bound at load to the operation the target's component declares,
// so a misspelt target or operation is a load error. Code may add its own listeners too.
class ActionList {
 public:
  struct Action {
    std::string TargetPath;
    std::string Operation;
    Ref<Component> Target;
    const OperationInfo* Bound = nullptr;
  };

  void Invoke() const;
  bool Empty() const { return Actions.empty() && Listeners.empty(); }
  size_t Count() const { return Actions.size() + Listeners.size(); }
  void AddListener(std::function<void()> listener) { Listeners.push_back(std::move(listener)); }
  void ClearListeners() { Listeners.clear(); }
  void AddAction(Component& target, const std::string& operation);

  std::vector<Action> Actions;
  std::vector<std::function<void()>> Listeners;
};

template <>
struct FieldTraits<ActionList> {
  static void Read(ActionList& out, const Json& value, LoadContext& context);
  static Json Write(const ActionList& value);
};

}  // namespace engine
