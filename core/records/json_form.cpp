#include "core/records/json_form.h"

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

void write(const Json& j, std::string& out) {
  switch (j.type()) {
    case Json::value_t::object: {
      out += '{';
      bool first = true;
      for (const auto& [key, value] : j.items()) {
        if (!first) out += ',';
        first = false;
        out += Json(key).dump(-1, ' ', false, Json::error_handler_t::replace);
        out += ':';
        write(value, out);
      }
      out += '}';
      break;
    }
    case Json::value_t::array: {
      out += '[';
      for (size_t i = 0; i < j.size(); ++i) {
        if (i > 0) out += ',';
        write(j[i], out);
      }
      out += ']';
      break;
    }
    case Json::value_t::number_float:
      out += plainDecimal(j.get<double>());
      break;
    default:
      out += j.dump(-1, ' ', false, Json::error_handler_t::replace);
  }
}

}  // namespace

std::string jsonText(const Json& j) {
  std::string out;
  write(j, out);
  return out;
}

}  // namespace voltaro
