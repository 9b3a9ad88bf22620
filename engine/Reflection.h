#pragma once

// Declaring the serialisable fields of a type once, so that content files, scene descriptions,
// test fixtures and tools use the names of the code. A reflected type declares
//
//   static constexpr const char* TypeName = "LoadingManager";
//   template <class B> static void Reflect(B& b) { Base::Reflect(b); b.Field("X", &Self::X); }
//
// and FieldTraits knows how to read and write each field type from JSON.

#include <charconv>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

using Json = nlohmann::ordered_json;

class AssetDatabase;
class Scene;
class GameObject;

// One fault of authored content: the file, where in it (a JSON path such as
// "$.assets[2].TurnData[0]") and why.
struct ContentError {
  std::string File;
  std::string Path;
  std::string Reason;
  std::string ToString() const { return File + ": " + Path + ": " + Reason; }
  friend bool operator==(const ContentError&, const ContentError&) = default;
};

// Thrown by field readers; the loader records it with the current path and goes on, so one
// pass reports every fault of a file.
class FieldError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Thrown when content that was loaded has faults; holds all of them.
class ContentLoadError : public std::runtime_error {
 public:
  explicit ContentLoadError(std::vector<ContentError> errors);
  const std::vector<ContentError>& Errors() const { return Faults; }

 private:
  std::vector<ContentError> Faults;
};

// State of one read of content: where we are, which faults were found, and which references
// must be resolved once every asset or object of the read exists.
class LoadContext {
 public:
  LoadContext(std::string file, AssetDatabase* assets, std::vector<ContentError>& errors)
      : File(std::move(file)), Assets(assets), Errors(errors) {}

  std::string File;
  AssetDatabase* Assets;
  // Resolves "object" references of scene fields; set while a scene or template is read.
  std::function<GameObject*(std::string_view path)> FindObject;
  // The root of the template being read, if any: object paths written inside a template are
  // relative to it. Deferred resolutions see the root (and the file) of their own field.
  GameObject* TemplateRoot = nullptr;

  const std::string& Path() const { return CurrentPath; }
  void Error(std::string reason) { Errors.push_back({File, CurrentPath, std::move(reason)}); }
  size_t ErrorCount() const { return Errors.size(); }

  // Runs `resolve` after the whole read, with the path restored to the present one.
  void Defer(std::function<void()> resolve);
  void RunDeferred();

  // Extends the path for the lifetime of the scope.
  class PathScope {
   public:
    PathScope(LoadContext& context, std::string_view key);
    PathScope(LoadContext& context, size_t index);
    ~PathScope() { Context.CurrentPath.resize(Saved); }
    PathScope(const PathScope&) = delete;
    PathScope& operator=(const PathScope&) = delete;

   private:
    LoadContext& Context;
    size_t Saved;
  };

  // Restores a saved path (used by deferred resolutions).
  void SetPath(std::string path) { CurrentPath = std::move(path); }

 private:
  std::string CurrentPath = "$";
  std::vector<ContentError>& Errors;
  std::vector<std::function<void()>> Deferred;
};

// Content and settings files are parsed with a bound on how deeply lists and objects nest:
// everything that walks a document (copies, comparisons, the scene builder) recurses once per
// level, so a file nested a hundred thousand levels deep would otherwise overflow the stack.
// No authored file comes near this.
inline constexpr size_t kMaxJsonDepth = 256;

// A fault of JSON text: where in the document (a JSON path such as "$.assets[2].Volume", or
// "$" for the whole file) and why. what() is "PATH: REASON".
class JsonTextError : public std::runtime_error {
 public:
  JsonTextError(std::string path, std::string reason);
  const std::string& Path() const { return Where; }
  const std::string& Reason() const { return Why; }

 private:
  std::string Where;
  std::string Why;
};

// Parses JSON text, refusing lists and objects nested deeper than `maxDepth` ("nested too
// deeply"), numbers beyond the range of a double and malformed text; each refusal is a
// JsonTextError with the path reached and a reason naming the line and column. Settings and
// content loaders use it in place of Json::parse.
Json ParseJsonText(std::string_view text, size_t maxDepth = kMaxJsonDepth);
// Reads and parses a file the same way; a file that cannot be read is a JsonTextError at "$"
// saying why (missing, a folder, no permission).
Json ParseJsonFile(const std::filesystem::path& file, size_t maxDepth = kMaxJsonDepth);

struct FieldInfo {
  std::string Name;
  std::function<void(void* object, const Json& value, LoadContext& context)> Read;
  std::function<Json(const void* object)> Write;
  std::function<void(void* target, const void* source)> Copy;
};

class Component;

// An operation a component offers to authored action lists ("Button_Answer_01").
struct OperationInfo {
  std::string Name;
  std::function<void(Component&)> Invoke;
};

struct TypeInfo {
  std::string Name;
  std::vector<FieldInfo> Fields;
  std::vector<OperationInfo> Operations;
  const FieldInfo* FindField(std::string_view name) const;
  const OperationInfo* FindOperation(std::string_view name) const;
};

// Reads a JSON object into the fields of `object`. Keys in `reservedKeys` are skipped; any
// other key that names no field is a fault, so a misspelt field never goes unnoticed.
void ReadFields(const TypeInfo& type, void* object, const Json& value, LoadContext& context,
                std::initializer_list<std::string_view> reservedKeys = {});
Json WriteFields(const TypeInfo& type, const void* object);

// Primary template: a field type needs a specialisation (below, or next to its type).
template <class T>
struct FieldTraits;

template <class T>
concept ReflectedRecord = requires {
  T::TypeName;
};

template <class T>
const TypeInfo& TypeInfoOf();

std::string JsonKindName(const Json& value);

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : Info(info) {}

  template <class C, class F>
  TypeBuilder& Field(std::string name, F C::*member) {
    static_assert(std::is_base_of_v<C, T>, "field of an unrelated class");
    Info.Fields.push_back(
        FieldInfo{std::move(name),
                  [member](void* object, const Json& value, LoadContext& context) {
                    FieldTraits<F>::Read(static_cast<T*>(object)->*member, value, context);
                  },
                  [member](const void* object) {
                    return FieldTraits<F>::Write(static_cast<const T*>(object)->*member);
                  },
                  [member](void* target, const void* source) {
                    static_cast<T*>(target)->*member = static_cast<const T*>(source)->*member;
                  }});
    return *this;
  }

  // A text field that, when read, also applies what it names (a theme entry): `apply` runs
  // right after the text is stored and may throw FieldError. Fields written after it in the
  // same object override what it applied.
  template <class C>
  TypeBuilder& NamedEntry(std::string name, std::string C::*member,
                          void (C::*apply)(LoadContext&)) {
    static_assert(std::is_base_of_v<C, T>, "field of an unrelated class");
    Info.Fields.push_back(FieldInfo{
        std::move(name),
        [member, apply](void* object, const Json& value, LoadContext& context) {
          T& target = *static_cast<T*>(object);
          if (!value.is_string()) throw FieldError("expected a name, found " + JsonKindName(value));
          target.*member = value.get<std::string>();
          if (!(target.*member).empty()) (target.*apply)(context);
        },
        [member](const void* object) { return Json(static_cast<const T*>(object)->*member); },
        [member](void* target, const void* source) {
          static_cast<T*>(target)->*member = static_cast<const T*>(source)->*member;
        }});
    return *this;
  }

  // An operation without arguments that buttons and scripts may call by name.
  template <class C>
  TypeBuilder& Operation(std::string name, void (C::*method)()) {
    static_assert(std::is_base_of_v<C, T>, "operation of an unrelated class");
    Info.Operations.push_back(OperationInfo{std::move(name), [method](Component& component) {
                                              (static_cast<T&>(component).*method)();
                                            }});
    return *this;
  }

 private:
  TypeInfo& Info;
};

template <class T>
const TypeInfo& TypeInfoOf() {
  static const TypeInfo info = [] {
    TypeInfo built;
    built.Name = T::TypeName;
    TypeBuilder<T> builder(built);
    T::Reflect(builder);
    return built;
  }();
  return info;
}

// Enumerations are written by member name. An enumeration opts in by declaring, next to it,
//   inline EnumInfo DescribeEnum(MyEnum) { return {"MyEnum", kMyEnumNames}; }
// with members numbered 0, 1, 2, ... in the order of the names.
struct EnumInfo {
  std::string_view Name;
  std::span<const std::string_view> Members;
};

template <class E>
concept ReflectedEnum = std::is_enum_v<E> && requires(E e) {
  { DescribeEnum(e) } -> std::same_as<EnumInfo>;
};

template <ReflectedEnum E>
std::string_view EnumName(E value) {
  EnumInfo info = DescribeEnum(E{});
  auto index = static_cast<size_t>(value);
  return index < info.Members.size() ? info.Members[index] : std::string_view{};
}

template <ReflectedEnum E>
bool TryParseEnum(std::string_view text, E& out) {
  EnumInfo info = DescribeEnum(E{});
  for (size_t i = 0; i < info.Members.size(); ++i) {
    if (info.Members[i] == text) {
      out = static_cast<E>(i);
      return true;
    }
  }
  return false;
}

std::string JsonKindName(const Json& value);

template <>
struct FieldTraits<bool> {
  static void Read(bool& out, const Json& value, LoadContext&) {
    if (!value.is_boolean())
      throw FieldError("expected true or false, found " + JsonKindName(value));
    out = value.get<bool>();
  }
  static Json Write(bool value) { return value; }
};

template <class T>
requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) struct FieldTraits<T> {
  static void Read(T& out, const Json& value, LoadContext&) {
    if (!value.is_number_integer())
      throw FieldError("expected a whole number, found " + JsonKindName(value));
    // JSON keeps non-negative numbers unsigned and negative ones signed; each is compared on
    // its own side, as neither 64-bit type holds the other's whole range.
    if (value.is_number_unsigned()) {
      auto wide = value.get<uint64_t>();
      if (wide > static_cast<uint64_t>(std::numeric_limits<T>::max()))
        throw FieldError("number " + std::to_string(wide) + " is out of range");
      out = static_cast<T>(wide);
      return;
    }
    auto wide = value.get<int64_t>();
    if (wide < static_cast<int64_t>(std::numeric_limits<T>::min()) ||
        (wide > 0 &&
         static_cast<uint64_t>(wide) > static_cast<uint64_t>(std::numeric_limits<T>::max())))
      throw FieldError("number " + std::to_string(wide) + " is out of range");
    out = static_cast<T>(wide);
  }
  static Json Write(T value) { return value; }
};

template <class T>
requires std::is_floating_point_v<T>
struct FieldTraits<T> {
  static void Read(T& out, const Json& value, LoadContext&) {
    if (!value.is_number()) throw FieldError("expected a number, found " + JsonKindName(value));
    // Converting a double beyond the float's range is undefined, so it is refused.
    auto wide = value.get<double>();
    if (std::fabs(wide) > static_cast<double>(std::numeric_limits<T>::max()))
      throw FieldError("number " + value.dump() + " is out of range");
    out = static_cast<T>(wide);
  }
  // A float is written as the shortest decimal that reads back to it ("59.81", not the
  // double nearest to the float), so rewritten content stays as authored.
  static Json Write(T value) {
    if constexpr (std::is_same_v<T, float>) {
      if (std::isfinite(value)) {
        char text[32];
        auto written = std::to_chars(text, text + sizeof text, value);
        double shortest = 0.0;
        std::from_chars(text, written.ptr, shortest);
        return shortest;
      }
    }
    return value;
  }
};

template <>
struct FieldTraits<std::string> {
  static void Read(std::string& out, const Json& value, LoadContext&) {
    if (!value.is_string()) throw FieldError("expected a text, found " + JsonKindName(value));
    out = value.get<std::string>();
  }
  static Json Write(const std::string& value) { return value; }
};

template <>
struct FieldTraits<Json> {
  static void Read(Json& out, const Json& value, LoadContext&) { out = value; }
  static Json Write(const Json& value) { return value; }
};

template <ReflectedEnum E>
struct FieldTraits<E> {
  static void Read(E& out, const Json& value, LoadContext&) {
    EnumInfo info = DescribeEnum(E{});
    if (!value.is_string())
      throw FieldError("expected a member name of " + std::string(info.Name) + ", found " +
                       JsonKindName(value));
    if (!TryParseEnum(value.get<std::string>(), out))
      throw FieldError("'" + value.get<std::string>() + "' is not a member of " +
                       std::string(info.Name));
  }
  static Json Write(E value) { return std::string(EnumName(value)); }
};

template <class T>
struct FieldTraits<std::vector<T>> {
  static void Read(std::vector<T>& out, const Json& value, LoadContext& context) {
    if (!value.is_array()) throw FieldError("expected a list, found " + JsonKindName(value));
    out.clear();
    out.reserve(value.size());
    for (size_t i = 0; i < value.size(); ++i) {
      LoadContext::PathScope scope(context, i);
      out.emplace_back();
      try {
        FieldTraits<T>::Read(out.back(), value[i], context);
      } catch (const FieldError& error) {
        context.Error(error.what());
      }
    }
  }
  static Json Write(const std::vector<T>& values) {
    Json out = Json::array();
    for (const T& value : values) out.push_back(FieldTraits<T>::Write(value));
    return out;
  }
};

// A table by name, written as a JSON object; a fault names the entry's key in its path.
template <class T>
struct FieldTraits<std::map<std::string, T, std::less<>>> {
  static void Read(std::map<std::string, T, std::less<>>& out, const Json& value,
                   LoadContext& context) {
    if (!value.is_object())
      throw FieldError("expected an object of named entries, found " + JsonKindName(value));
    out.clear();
    for (auto it = value.begin(); it != value.end(); ++it) {
      if (it.key().starts_with("//")) continue;
      LoadContext::PathScope scope(context, it.key());
      // Entered before it is read, so later entries of the same table may already name it.
      T& entry = out[it.key()];
      try {
        FieldTraits<T>::Read(entry, it.value(), context);
      } catch (const FieldError& error) {
        context.Error(error.what());
      }
    }
  }
  static Json Write(const std::map<std::string, T, std::less<>>& values) {
    Json out = Json::object();
    for (const auto& [key, value] : values) out[key] = FieldTraits<T>::Write(value);
    return out;
  }
};

// A plain record with its own fields, written as a nested JSON object.
template <class T>
requires(ReflectedRecord<T>&& std::is_class_v<T>) struct FieldTraits<T> {
  static void Read(T& out, const Json& value, LoadContext& context) {
    if (!value.is_object())
      throw FieldError("expected an object (" + std::string(T::TypeName) + "), found " +
                       JsonKindName(value));
    ReadFields(TypeInfoOf<T>(), &out, value, context);
  }
  static Json Write(const T& value) { return WriteFields(TypeInfoOf<T>(), &value); }
};

}  // namespace engine
