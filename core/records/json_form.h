#pragma once

// The JSON form shared by every record: each record lists its fields once, as a tuple of
// `field(...)` entries in key order returned by a static `fields()`, and `toJson` / `fromJson`
// below walk that one list in both directions.
//
// Writing: bool, int, double (always with a fraction), string, date-time (ISO text),
// enumeration (its value name), nested records, lists, and optionals (null when empty).
// Reading: a missing key, a null or a wrong JSON type is an error unless the field names a
// default for a missing value; an error anywhere makes the whole record unreadable.

#include <array>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "core/support/datetime.h"

namespace voltaro {

using Json = nlohmann::ordered_json;

// Compact UTF-8 text of a JSON value, as stored and sent. Bytes that are not UTF-8 inside a
// text (a cut server answer in a log line, say) become U+FFFD instead of failing the write.
// A real number is written in plain decimal notation with a fractional part (15.0, -0.00005,
// 1000000000000000.0), never with an exponent, and reads back as the same double.
std::string jsonText(const Json& j);

// Appends JSON text in that same form to a string. `jsonText` writes through it, and so do the
// records that are written straight from their field list without building a JSON value first
// (`json_form::text`): either way a record gives the same bytes.
class JsonTextWriter {
 public:
  explicit JsonTextWriter(std::string& out);

  void write(const Json& j);
  void text(std::string_view value);
  // A member's key and the colon after it.
  void key(std::string_view name);
  // A bracket, a brace or a comma.
  void put(char c) { out_ += c; }

 private:
  void quoted(std::string_view text);

  std::string& out_;
  nlohmann::detail::serializer<Json> library_;
};

// A JSON value that does not fit a record; the message names the key path.
class RecordError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Enumerations that have JSON names specialise this with a `names` array in declaration order.
template <class E>
struct EnumNames;

namespace json_form {

template <class R, class T>
struct Field {
  std::string_view key;
  T R::*member;
  // Value used when the key is missing or null; none means the key is required.
  T (*onMissing)() = nullptr;
};

template <class T, class = void>
struct IsRecord : std::false_type {};
template <class T>
struct IsRecord<T, std::void_t<decltype(T::fields())>> : std::true_type {};

template <class T, class = void>
struct IsEnum : std::false_type {};
template <class T>
struct IsEnum<T, std::void_t<decltype(EnumNames<T>::names)>> : std::true_type {};

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};

template <class R>
Json toJson(const R& record);
template <class R>
R fromJson(const Json& j);

template <class T>
Json writeValue(const T& v) {
  if constexpr (std::is_same_v<T, DateTime>) {
    return v.toIso();
  } else if constexpr (IsEnum<T>::value) {
    return std::string(EnumNames<T>::names[static_cast<size_t>(v)]);
  } else if constexpr (IsOptional<T>::value) {
    return v ? writeValue(*v) : Json(nullptr);
  } else if constexpr (IsVector<T>::value) {
    Json a = Json::array();
    auto& elements = a.get_ref<Json::array_t&>();
    elements.reserve(v.size());
    for (const auto& e : v) elements.push_back(writeValue(e));
    return a;
  } else if constexpr (IsRecord<T>::value) {
    return toJson(v);
  } else {
    return Json(v);
  }
}

[[noreturn]] inline void fail(const std::string& what) {
  throw RecordError(what);
}

template <class T>
T readValue(const Json& j) {
  if constexpr (std::is_same_v<T, bool>) {
    if (!j.is_boolean()) fail("expected a boolean");
    return j.get<bool>();
  } else if constexpr (std::is_same_v<T, int>) {
    if (!j.is_number()) fail("expected a number");
    if (j.is_number_float()) {
      const double t = std::trunc(j.get<double>());
      if (!(t >= std::numeric_limits<int>::min() && t <= std::numeric_limits<int>::max())) {
        fail("number out of range");
      }
      return static_cast<int>(t);
    }
    if (j.is_number_unsigned()) {
      const auto u = j.get<std::uint64_t>();
      if (u > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) {
        fail("number out of range");
      }
      return static_cast<int>(u);
    }
    const auto i = j.get<std::int64_t>();
    if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) {
      fail("number out of range");
    }
    return static_cast<int>(i);
  } else if constexpr (std::is_same_v<T, double>) {
    if (!j.is_number()) fail("expected a number");
    return j.get<double>();
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (!j.is_string()) fail("expected a string");
    return j.get<std::string>();
  } else if constexpr (std::is_same_v<T, DateTime>) {
    if (!j.is_string()) fail("expected a date-time text");
    const auto t = DateTime::parse(j.get_ref<const std::string&>());
    if (!t) fail("not a date-time: " + j.get<std::string>());
    return *t;
  } else if constexpr (IsEnum<T>::value) {
    if (!j.is_string()) fail("expected an enumeration name");
    const auto& text = j.get_ref<const std::string&>();
    const auto& names = EnumNames<T>::names;
    for (size_t i = 0; i < names.size(); ++i) {
      if (names[i] == text) return static_cast<T>(i);
    }
    fail("unknown value \"" + text + "\"");
  } else if constexpr (IsOptional<T>::value) {
    if (j.is_null()) return std::nullopt;
    return readValue<typename T::value_type>(j);
  } else if constexpr (IsVector<T>::value) {
    if (!j.is_array()) fail("expected a list");
    T out;
    out.reserve(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      try {
        out.push_back(readValue<typename T::value_type>(j[i]));
      } catch (const RecordError& e) {
        fail("[" + std::to_string(i) + "]: " + e.what());
      }
    }
    return out;
  } else {
    static_assert(IsRecord<T>::value, "no JSON form for this type");
    if (!j.is_object()) fail("expected an object");
    return fromJson<T>(j);
  }
}

template <class R, class T>
void readField(const Json& j, R& record, const Field<R, T>& f) {
  const auto it = j.find(f.key);
  const bool absent = it == j.end() || it->is_null();
  try {
    if (absent && f.onMissing) {
      record.*f.member = f.onMissing();
    } else if (absent && !IsOptional<T>::value) {
      fail("missing");
    } else {
      record.*f.member = absent ? T{} : readValue<T>(*it);
    }
  } catch (const RecordError& e) {
    fail(std::string(f.key) + ": " + e.what());
  }
}

template <class R>
Json toJson(const R& record) {
  Json j = Json::object();
  // Room for every member at once: a growing member list would copy the members written so
  // far (a key of an object's member cannot be moved), nested documents and all.
  auto& members = j.get_ref<Json::object_t&>();
  members.reserve(std::tuple_size_v<decltype(R::fields())>);
  std::apply(
      [&](const auto&... f) {
        (members.emplace_back(std::string(f.key), writeValue(record.*f.member)), ...);
      },
      R::fields());
  return j;
}

template <class R>
void writeText(const R& record, JsonTextWriter& w);

// Writes a value as `writeValue` would have it written by `jsonText`, without the JSON value.
template <class T>
void writeValueText(const T& v, JsonTextWriter& w) {
  if constexpr (std::is_same_v<T, std::string>) {
    w.text(v);
  } else if constexpr (std::is_same_v<T, DateTime>) {
    w.text(v.toIso());
  } else if constexpr (IsEnum<T>::value) {
    w.text(EnumNames<T>::names[static_cast<size_t>(v)]);
  } else if constexpr (IsOptional<T>::value) {
    if (v) {
      writeValueText(*v, w);
    } else {
      w.write(Json(nullptr));
    }
  } else if constexpr (IsVector<T>::value) {
    w.put('[');
    for (size_t i = 0; i < v.size(); ++i) {
      if (i > 0) w.put(',');
      writeValueText(v[i], w);
    }
    w.put(']');
  } else if constexpr (IsRecord<T>::value) {
    writeText(v, w);
  } else {
    w.write(Json(v));
  }
}

// Writes the record with its fields in key order; `value(field)` gives each field's value.
template <class R, class ValueOf>
void writeFieldsText(JsonTextWriter& w, const ValueOf& value) {
  w.put('{');
  bool first = true;
  std::apply(
      [&](const auto&... f) {
        (
            [&] {
              if (!first) w.put(',');
              first = false;
              w.key(f.key);
              writeValueText(value(f), w);
            }(),
            ...);
      },
      R::fields());
  w.put('}');
}

template <class R>
void writeText(const R& record, JsonTextWriter& w) {
  writeFieldsText<R>(
      w, [&](const auto& f) -> const auto& { return record.*f.member; });
}

// The record's JSON text, the same bytes as jsonText(toJson(record)).
template <class R>
std::string text(const R& record) {
  std::string out;
  JsonTextWriter w(out);
  writeText(record, w);
  return out;
}

// The record's JSON text with one member written as `replacement` (a login record with its
// secrets encrypted, say), without copying the rest of the record.
template <class R, class T>
std::string textWith(const R& record, T R::*member, const T& replacement) {
  std::string out;
  JsonTextWriter w(out);
  writeFieldsText<R>(
      w, [&](const auto& f) -> const auto& {
        using Member = std::remove_cvref_t<decltype(record.*f.member)>;
        if constexpr (std::is_same_v<Member, T>) {
          if (f.member == member) return replacement;
        }
        return record.*f.member;
      });
  return out;
}

// Reads a whole record or throws RecordError; no partly filled record ever leaves here.
template <class R>
R fromJson(const Json& j) {
  if (!j.is_object()) fail("expected an object");
  R record{};
  std::apply([&](const auto&... f) { (readField(j, record, f), ...); }, R::fields());
  return record;
}

}  // namespace json_form

// Gives a record its `toJson()` and `fromJson(json)` from its field list.
template <class R>
struct JsonRecord {
  Json toJson() const { return json_form::toJson(static_cast<const R&>(*this)); }
  std::string toJsonText() const { return json_form::text(static_cast<const R&>(*this)); }
  static R fromJson(const Json& j) { return json_form::fromJson<R>(j); }
};

// A required field.
template <class R, class T>
json_form::Field<R, T> field(std::string_view key, T R::*member) {
  return {key, member, {}};
}

// A field that reads as `onMissing()` when its key is missing or null.
template <class R, class T>
json_form::Field<R, T> fieldOr(std::string_view key, T R::*member,
                               std::type_identity_t<T> (*onMissing)()) {
  return {key, member, onMissing};
}

}  // namespace voltaro
