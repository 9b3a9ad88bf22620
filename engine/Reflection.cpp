#include "engine/Reflection.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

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

namespace {
// Line and column of a byte offset, for messages about JSON text.
std::string TextPosition(std::string_view text, size_t offset) {
  size_t line = 1;
  size_t column = 1;
  for (size_t i = 0; i < offset && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// The library's message without its "[json.exception.parse_error.101] " prefix.
std::string LibraryReason(const Json::exception& error) {
  std::string_view text = error.what();
  if (text.starts_with('[')) {
    size_t end = text.find("] ");
    if (end != std::string_view::npos) text.remove_prefix(end + 2);
  }
  return std::string(text);
}

// Builds the document from the parser's events, as Json::parse does, while keeping the path of
// the value being read and refusing to open a list or object beyond the depth bound.
class BoundedJsonBuilder {
 public:
  BoundedJsonBuilder(std::string_view text, size_t maxDepth) : Text(text), MaxDepth(maxDepth) {}

  Json Root;

  bool null() { return Add(Json(nullptr)) != nullptr; }
  bool boolean(bool value) { return Add(Json(value)) != nullptr; }
  bool number_integer(Json::number_integer_t value) { return Add(Json(value)) != nullptr; }
  bool number_unsigned(Json::number_unsigned_t value) { return Add(Json(value)) != nullptr; }
  bool number_float(Json::number_float_t value, const Json::string_t&) {
    return Add(Json(value)) != nullptr;
  }
  bool string(Json::string_t& value) { return Add(Json(std::move(value))) != nullptr; }
  bool binary(Json::binary_t& value) {
    return Add(Json::binary(std::vector<std::uint8_t>(value.begin(), value.end()))) != nullptr;
  }
  bool start_object(size_t) { return Open(Json::object()); }
  bool key(Json::string_t& name) {
    Levels.back().Key = std::move(name);
    Levels.back().bKeyRead = true;
    return true;
  }
  bool end_object() { return Close(); }
  bool start_array(size_t) { return Open(Json::array()); }
  bool end_array() { return Close(); }
  bool parse_error(size_t position, const std::string& token, const Json::exception& error) {
    // A number beyond a double's range is well-formed JSON: the fault is that value, so it is
    // named by its path; a syntax error is named by where the text stops making sense.
    if (error.id == 406)
      throw JsonTextError(
          CurrentPath(), "the number " + token + " is too large (" +
                             TextPosition(Text, position - std::min(position, token.size())) + ")");
    throw JsonTextError(
        "$", "not valid JSON at " + TextPosition(Text, position - 1) + ": " + LibraryReason(error));
  }

 private:
  struct Level {
    Json* Container;
    std::string Key;
    bool bKeyRead = false;
  };

  Json* Add(Json value) {
    if (Levels.empty()) {
      Root = std::move(value);
      return &Root;
    }
    Level& level = Levels.back();
    if (level.Container->is_array()) {
      level.Container->push_back(std::move(value));
      return &level.Container->back();
    }
    Json& slot = (*level.Container)[level.Key];
    slot = std::move(value);
    return &slot;
  }
  bool Open(Json container) {
    if (Levels.size() >= MaxDepth)
      throw JsonTextError(CurrentPath(), "nested too deeply (more than " +
                                             std::to_string(MaxDepth) +
                                             " levels of lists and objects)");
    Json* made = Add(std::move(container));
    Levels.push_back({made, {}, false});
    return true;
  }
  bool Close() {
    Levels.pop_back();
    return true;
  }
  // The path of the value being read. A path through hundreds of levels is cut short: its
  // beginning says where the nesting starts.
  std::string CurrentPath() const {
    constexpr size_t kShownLevels = 24;
    std::string path = "$";
    for (size_t i = 0; i < Levels.size(); ++i) {
      if (i == kShownLevels) return path + "...";
      const Json& container = *Levels[i].Container;
      if (container.is_array()) {
        // Inner levels are inside their last element; the innermost is reading its next one.
        size_t index = container.size() - (i + 1 < Levels.size() ? 1 : 0);
        path += "[" + std::to_string(index) + "]";
      } else if (Levels[i].bKeyRead) {
        path += "." + Levels[i].Key;
      }
    }
    return path;
  }

  std::string_view Text;
  size_t MaxDepth;
  std::vector<Level> Levels;
};
}  // namespace

JsonTextError::JsonTextError(std::string path, std::string reason)
    : std::runtime_error(path + ": " + reason), Where(std::move(path)), Why(std::move(reason)) {}

Json ParseJsonText(std::string_view text, size_t maxDepth) {
  BoundedJsonBuilder builder(text, maxDepth);
  Json::sax_parse(text, &builder);
  return std::move(builder.Root);
}

Json ParseJsonFile(const std::filesystem::path& file, size_t maxDepth) {
  std::error_code status;
  if (std::filesystem::is_directory(file, status))
    throw JsonTextError("$", "is a folder, not a file");
  if (!std::filesystem::exists(file, status)) throw JsonTextError("$", "file is missing");
  // Read errors are told apart from the end of the file, so an unreadable file never passes for
  // an empty one.
  struct CloseFile {
    void operator()(std::FILE* open) const { std::fclose(open); }
  };
  std::unique_ptr<std::FILE, CloseFile> in(std::fopen(file.c_str(), "rb"));
  if (in == nullptr)
    throw JsonTextError("$", "cannot read the file: " + std::string(std::strerror(errno)));
  std::string text;
  char buffer[1 << 16];
  size_t read = 0;
  while ((read = std::fread(buffer, 1, sizeof buffer, in.get())) > 0) text.append(buffer, read);
  if (std::ferror(in.get()))
    throw JsonTextError("$", "cannot read the file: " + std::string(std::strerror(errno)));
  return ParseJsonText(text, maxDepth);
}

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
        } catch (const std::exception& error) {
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
    } catch (const std::exception& error) {
      // A reader that throws anything else (a library error, say) is still a fault of this
      // field, not the end of the load.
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
