#pragma once
// One record per file in the data folder, stored as JSON:
//   {"type": "Data", "fields": {"playerName": "Ann", "level": 3, ...}}
// "type" is the record's kTypeName; "fields" holds the fields in declaration order.
//
// A record declares its type name and its fields once:
//   struct Data {
//     static constexpr std::string_view kTypeName = "Data";
//     std::optional<std::string> playerName;
//     int level = 0;
//     template <class V> void visitFields(V& v) {
//       v("playerName", playerName);
//       v("level", level);
//     }
//   };
// Field kinds: bool, integers, float, double, std::string, std::optional of a kind (absent is
// stored as null, so it stays apart from an empty text), enums (stored as their integer value; give
// them a fixed underlying type, as enum class has, so any stored number is a valid value),
// std::vector of a kind and nested records (any type with visitFields).
//
// Loading gives nullopt for a missing, unreadable or malformed file, for a file tagged with another
// type and for a field holding a value of the wrong kind. Fields the file lacks keep the record's
// defaults and fields the record does not declare are ignored, so a file written by one version
// stays readable by the next. Non-finite floating-point values are stored as "NaN", "Infinity" and
// "-Infinity", since JSON has no numbers for them.

#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/storage/data_folder.h"

namespace plat {
namespace object_file_detail {

using Json = nlohmann::ordered_json;

template <class M>
Json toJson(const M& value);
template <class M>
bool fromJson(const Json& json, M& value);

struct FieldWriter {
  Json& out;
  template <class M>
  void operator()(std::string_view name, const M& member) {
    out[std::string(name)] = toJson(member);
  }
};

struct FieldReader {
  const Json& in;
  bool ok = true;
  template <class M>
  void operator()(std::string_view name, M& member) {
    if (!ok) return;
    auto it = in.find(std::string(name));
    if (it != in.end() && !fromJson(*it, member)) ok = false;
  }
};

template <class T>
concept Record = requires(T& t, FieldWriter& w, FieldReader& r) {
  t.visitFields(w);
  t.visitFields(r);
};

template <class T>
struct IsVector : std::false_type {};
template <class E, class A>
struct IsVector<std::vector<E, A>> : std::true_type {};

template <class T>
struct IsOptional : std::false_type {};
template <class E>
struct IsOptional<std::optional<E>> : std::true_type {};

template <class T>
inline constexpr bool kAlwaysFalse = false;

template <class M>
Json toJson(const M& value) {
  if constexpr (std::is_same_v<M, bool> || std::is_same_v<M, std::string>) {
    return Json(value);
  } else if constexpr (std::is_enum_v<M>) {
    return Json(static_cast<std::underlying_type_t<M>>(value));
  } else if constexpr (std::is_integral_v<M>) {
    return Json(value);
  } else if constexpr (std::is_floating_point_v<M>) {
    if (std::isnan(value)) return Json("NaN");
    if (std::isinf(value)) return Json(value > 0 ? "Infinity" : "-Infinity");
    return Json(static_cast<double>(value));
  } else if constexpr (IsOptional<M>::value) {
    return value ? toJson(*value) : Json(nullptr);
  } else if constexpr (IsVector<M>::value) {
    Json array = Json::array();
    for (const auto& element : value) array.push_back(toJson(element));
    return array;
  } else if constexpr (Record<M>) {
    Json object = Json::object();
    FieldWriter writer{object};
    M copy = value;  // visitFields is one non-const declaration shared by reading and writing
    copy.visitFields(writer);
    return object;
  } else {
    static_assert(kAlwaysFalse<M>, "field kind not supported by the object file serializer");
  }
}

template <class I>
bool integerFromJson(const Json& json, I& value) {
  if (json.is_number_unsigned()) {
    auto n = json.get<std::uint64_t>();
    if (!std::in_range<I>(n)) return false;
    value = static_cast<I>(n);
    return true;
  }
  if (json.is_number_integer()) {
    auto n = json.get<std::int64_t>();
    if (!std::in_range<I>(n)) return false;
    value = static_cast<I>(n);
    return true;
  }
  return false;
}

template <class M>
bool fromJson(const Json& json, M& value) {
  if constexpr (std::is_same_v<M, bool>) {
    if (!json.is_boolean()) return false;
    value = json.get<bool>();
    return true;
  } else if constexpr (std::is_same_v<M, std::string>) {
    if (!json.is_string()) return false;
    value = json.get<std::string>();
    return true;
  } else if constexpr (std::is_enum_v<M>) {
    std::underlying_type_t<M> n{};
    if (!integerFromJson(json, n)) return false;
    value = static_cast<M>(n);
    return true;
  } else if constexpr (std::is_integral_v<M>) {
    return integerFromJson(json, value);
  } else if constexpr (std::is_floating_point_v<M>) {
    if (json.is_number()) {
      value = static_cast<M>(json.get<double>());
      return true;
    }
    if (!json.is_string()) return false;
    const auto& text = json.get_ref<const std::string&>();
    if (text == "NaN")
      value = std::numeric_limits<M>::quiet_NaN();
    else if (text == "Infinity")
      value = std::numeric_limits<M>::infinity();
    else if (text == "-Infinity")
      value = -std::numeric_limits<M>::infinity();
    else
      return false;
    return true;
  } else if constexpr (IsOptional<M>::value) {
    if (json.is_null()) {
      value.reset();
      return true;
    }
    typename M::value_type inner{};
    if (!fromJson(json, inner)) return false;
    value = std::move(inner);
    return true;
  } else if constexpr (IsVector<M>::value) {
    if (!json.is_array()) return false;
    M elements;
    elements.reserve(json.size());
    for (const auto& item : json) {
      typename M::value_type element{};
      if (!fromJson(item, element)) return false;
      elements.push_back(std::move(element));
    }
    value = std::move(elements);
    return true;
  } else if constexpr (Record<M>) {
    if (!json.is_object()) return false;
    FieldReader reader{json};
    value.visitFields(reader);
    return reader.ok;
  } else {
    static_assert(kAlwaysFalse<M>, "field kind not supported by the object file serializer");
  }
}

}  // namespace object_file_detail

template <class T>
concept StoredObject = object_file_detail::Record<T> && requires {
  std::string_view(T::kTypeName);
};

// The file's text for `object`; nullopt when it cannot be encoded (a text that is not valid UTF-8).
template <StoredObject T>
std::optional<std::string> encodeObject(const T& object) {
  using object_file_detail::Json;
  Json file = Json::object();
  file["type"] = std::string(std::string_view(T::kTypeName));
  file["fields"] = object_file_detail::toJson(object);
  try {
    return file.dump(2) + "\n";
  } catch (const Json::exception&) {
    return std::nullopt;
  }
}

template <StoredObject T>
std::optional<T> decodeObject(std::string_view text) {
  using object_file_detail::Json;
  Json file = Json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (file.is_discarded() || !file.is_object()) return std::nullopt;
  auto type = file.find("type");
  auto fields = file.find("fields");
  if (type == file.end() || fields == file.end() || !type->is_string() ||
      type->get_ref<const std::string&>() != std::string_view(T::kTypeName))
    return std::nullopt;
  T object{};
  if (!object_file_detail::fromJson(*fields, object)) return std::nullopt;
  return object;
}

// Creates or atomically replaces `file` with `object`. False when it could not be written; the
// previous file is then untouched.
template <StoredObject T>
bool saveObject(DataFolder& folder, std::string_view file, const T& object) {
  auto text = encodeObject(object);
  return text && folder.writeText(file, *text);
}

template <StoredObject T>
std::optional<T> loadObject(const DataFolder& folder, std::string_view file) {
  auto text = folder.readText(file);
  if (!text) return std::nullopt;
  return decodeObject<T>(*text);
}

}  // namespace plat
