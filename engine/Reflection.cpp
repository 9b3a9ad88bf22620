#include "engine/Reflection.h"

#include <algorithm>

namespace engine {

namespace {
std::string JoinErrors(const std::vector<ContentError>& errors) {
  std::string text;
  for (const ContentError& error : errors) {
    if (!text.empty()) text += '\n';
    text += error.ToString();
  }
  return text;
}
}  // namespace

ContentLoadError::ContentLoadError(std::vector<ContentError> errors)
    : std::runtime_error(JoinErrors(errors)), Faults(std::move(errors)) {}

void LoadContext::Defer(std::function<void()> resolve) {
  Deferred.push_back(
      [this, file = File, path = CurrentPath, root = TemplateRoot, resolve = std::move(resolve)] {
        File = file;
        CurrentPath = path;
        TemplateRoot = root;
        try {
          resolve();
        } catch (const FieldError& error) {
          Error(error.what());
        }
      });
}

void LoadContext::RunDeferred() {
  // A resolution may defer further work; run until none is left.
  std::string file = File;
  GameObject* root = TemplateRoot;
  while (!Deferred.empty()) {
    auto pending = std::move(Deferred);
    Deferred.clear();
    for (auto& resolve : pending) resolve();
  }
  File = std::move(file);
  TemplateRoot = root;
  CurrentPath = "$";
}

LoadContext::PathScope::PathScope(LoadContext& context, std::string_view key)
    : Context(context), Saved(context.CurrentPath.size()) {
  Context.CurrentPath += '.';
  Context.CurrentPath += key;
}

LoadContext::PathScope::PathScope(LoadContext& context, size_t index)
    : Context(context), Saved(context.CurrentPath.size()) {
  Context.CurrentPath += '[';
  Context.CurrentPath += std::to_string(index);
  Context.CurrentPath += ']';
}

const FieldInfo* TypeInfo::FindField(std::string_view name) const {
  auto it = std::find_if(Fields.begin(), Fields.end(),
                         [&](const FieldInfo& field) { return field.Name == name; });
  return it == Fields.end() ? nullptr : &*it;
}

const OperationInfo* TypeInfo::FindOperation(std::string_view name) const {
  auto it = std::find_if(Operations.begin(), Operations.end(),
                         [&](const OperationInfo& operation) { return operation.Name == name; });
  return it == Operations.end() ? nullptr : &*it;
}

void ReadFields(const TypeInfo& type, void* object, const Json& value, LoadContext& context,
                std::initializer_list<std::string_view> reservedKeys) {
  if (!value.is_object()) {
    context.Error("expected an object (" + type.Name + "), found " + JsonKindName(value));
    return;
  }
  for (auto it = value.begin(); it != value.end(); ++it) {
    const std::string& key = it.key();
    if (std::find(reservedKeys.begin(), reservedKeys.end(), key) != reservedKeys.end()) continue;
    if (key.starts_with("//")) continue;  // authors' comments
    LoadContext::PathScope scope(context, key);
    const FieldInfo* field = type.FindField(key);
    if (field == nullptr) {
      context.Error("'" + key + "' is not a field of " + type.Name);
      continue;
    }
    try {
      field->Read(object, it.value(), context);
    } catch (const FieldError& error) {
      context.Error(error.what());
    }
  }
}

Json WriteFields(const TypeInfo& type, const void* object) {
  Json out = Json::object();
  for (const FieldInfo& field : type.Fields) out[field.Name] = field.Write(object);
  return out;
}

std::string JsonKindName(const Json& value) {
  switch (value.type()) {
    case Json::value_t::null:
      return "null";
    case Json::value_t::boolean:
      return "true/false";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
      return "a whole number";
    case Json::value_t::number_float:
      return "a number";
    case Json::value_t::string:
      return "a text";
    case Json::value_t::array:
      return "a list";
    case Json::value_t::object:
      return "an object";
    default:
      return "an unsupported value";
  }
}

}  // namespace engine
