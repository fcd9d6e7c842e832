#include "core/records/json_form.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace voltaro {
namespace {

// The shortest plain decimal text that reads back as `v`, with at least one decimal.
// JSON has no form for NaN and the infinities: they are written as null.
std::string plainDecimal(double v) {
  if (!std::isfinite(v)) return "null";
  char buffer[400];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed);
  std::string text(buffer, ec == std::errc() ? end : buffer);
  if (text.find('.') == std::string::npos) text += ".0";
  return text;
}

// Text that JSON writes as it is: printable ASCII without a quote or a backslash. Record
// keys and most values are such text; anything else goes through the library's escaping.
bool writtenAsIs(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return c >= 0x20 && c < 0x7f && c != '"' && c != '\\'; });
}

// Writes one document into `out`. The library's serializer, made once per document and
// appending to `out`, writes the strings that need escaping and the other plain values.
class Writer {
 public:
  explicit Writer(std::string& out)
      : out_(out),
        library_(nlohmann::detail::output_adapter<char>(out), ' ', Json::error_handler_t::replace) {
  }

  void write(const Json& j) {
    switch (j.type()) {
      case Json::value_t::object:
        writeObject(j.get_ref<const Json::object_t&>());
        break;
      case Json::value_t::array:
        writeArray(j.get_ref<const Json::array_t&>());
        break;
      case Json::value_t::string:
        writeString(j.get_ref<const std::string&>(), j);
        break;
      case Json::value_t::number_float:
        out_ += plainDecimal(j.get<double>());
        break;
      default:
        library_.dump(j, false, false, 0);
    }
  }

 private:
  void writeObject(const Json::object_t& members) {
    out_ += '{';
    bool first = true;
    for (const auto& [key, value] : members) {
      if (!first) out_ += ',';
      first = false;
      if (writtenAsIs(key)) {
        quoted(key);
      } else {
        library_.dump(Json(key), false, false, 0);
      }
      out_ += ':';
      write(value);
    }
    out_ += '}';
  }

  void writeArray(const Json::array_t& elements) {
    out_ += '[';
    bool first = true;
    for (const Json& element : elements) {
      if (!first) out_ += ',';
      first = false;
      write(element);
    }
    out_ += ']';
  }

  void writeString(const std::string& text, const Json& j) {
    if (writtenAsIs(text)) {
      quoted(text);
    } else {
      library_.dump(j, false, false, 0);
    }
  }

  void quoted(std::string_view text) {
    out_ += '"';
    out_ += text;
    out_ += '"';
  }

  std::string& out_;
  nlohmann::detail::serializer<Json> library_;
};

}  // namespace

std::string jsonText(const Json& j) {
  std::string out;
  Writer(out).write(j);
  return out;
}

}  // namespace voltaro
