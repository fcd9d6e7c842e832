#include "core/records/json_form.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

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

// A byte of printable ASCII other than a quote and a backslash.
bool plainByte(char c) {
  return c >= 0x20 && c < 0x7f && c != '"' && c != '\\';
}

// Whether the eight bytes of `word` are all plain bytes, tested together: the high bit of a
// byte of `zeroIn(v)` is set for each zero byte of v (none is missed; a byte after a zero byte
// may be marked too, which does not change whether any is).
bool plainWord(std::uint64_t word) {
  constexpr std::uint64_t ones = 0x0101010101010101;
  constexpr std::uint64_t highs = ones * 0x80;
  const auto zeroIn = [](std::uint64_t v) { return (v - ones) & ~v & highs; };
  const std::uint64_t belowSpace = (word - ones * 0x20) & ~word & highs;
  const std::uint64_t special =
      zeroIn(word ^ (ones * 0x7f)) | zeroIn(word ^ (ones * '"')) | zeroIn(word ^ (ones * '\\'));
  return ((word & highs) | belowSpace | special) == 0;
}

// Text that JSON writes as it is: printable ASCII without a quote or a backslash. Record
// keys and most values are such text; anything else goes through the library's escaping.
// Every document's text passes here, eight bytes at a time.
bool writtenAsIs(std::string_view text) {
  size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    std::uint64_t word;
    std::memcpy(&word, text.data() + i, sizeof word);
    if (!plainWord(word)) return false;
  }
  return std::all_of(text.begin() + static_cast<std::ptrdiff_t>(i), text.end(), plainByte);
}

}  // namespace

JsonTextWriter::JsonTextWriter(std::string& out)
    : out_(out),
      library_(nlohmann::detail::output_adapter<char>(out), ' ', Json::error_handler_t::replace) {}

// Objects, arrays, texts and real numbers are written here; the library's serializer, made once
// per document and appending to the same text, writes the texts that need escaping and the
// other plain values.
void JsonTextWriter::write(const Json& j) {
  switch (j.type()) {
    case Json::value_t::object: {
      put('{');
      bool first = true;
      for (const auto& [name, value] : j.get_ref<const Json::object_t&>()) {
        if (!first) put(',');
        first = false;
        key(name);
        write(value);
      }
      put('}');
      break;
    }
    case Json::value_t::array: {
      put('[');
      bool first = true;
      for (const Json& element : j.get_ref<const Json::array_t&>()) {
        if (!first) put(',');
        first = false;
        write(element);
      }
      put(']');
      break;
    }
    case Json::value_t::string:
      text(j.get_ref<const std::string&>());
      break;
    case Json::value_t::number_float:
      out_ += plainDecimal(j.get<double>());
      break;
    default:
      library_.dump(j, false, false, 0);
  }
}

void JsonTextWriter::text(std::string_view value) {
  if (writtenAsIs(value)) {
    quoted(value);
  } else {
    library_.dump(Json(value), false, false, 0);
  }
}

void JsonTextWriter::key(std::string_view name) {
  text(name);
  put(':');
}

void JsonTextWriter::quoted(std::string_view value) {
  out_ += '"';
  out_ += value;
  out_ += '"';
}

std::string jsonText(const Json& j) {
  std::string out;
  JsonTextWriter(out).write(j);
  return out;
}

}  // namespace voltaro
