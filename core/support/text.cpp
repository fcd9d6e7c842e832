/*
 * Small helpers over byte strings: trimming ASCII white space, checking UTF-8 and cutting it at
 * code-point boundaries, and printing doubles so they always read as real numbers.
 */
#include "core/support/text.h"

#include <charconv>

namespace voltaro::text {

std::string trimmed(std::string_view s) {
  constexpr std::string_view kWhite = " \t\n\r\v\f";
  const size_t first = s.find_first_not_of(kWhite);
  // An empty or all-white input returns here, before find_last_not_of would give npos.
  if (first == std::string_view::npos) return {};
  const size_t last = s.find_last_not_of(kWhite);
  return std::string(s.substr(first, last - first + 1));
}

bool isValidUtf8(std::string_view bytes) {
  size_t i = 0;
  while (i < bytes.size()) {
    const auto b0 = static_cast<unsigned char>(bytes[i]);
    if (b0 < 0x80) {
      ++i;
      continue;
    }
    size_t length;
    char32_t cp;
    // Only the 2-, 3- and 4-byte lead patterns are accepted; a stray continuation byte or a byte
    // of 0xF8 or above as a lead fails.
    if ((b0 & 0xE0) == 0xC0) {
      length = 2;
      cp = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
      length = 3;
      cp = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
      length = 4;
      cp = b0 & 0x07;
    } else {
      return false;
    }
    if (i + length > bytes.size()) return false;
    for (size_t k = 1; k < length; ++k) {
      const auto b = static_cast<unsigned char>(bytes[i + k]);
      if ((b & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (b & 0x3F);
    }
    // Indexed by sequence length, to refuse overlong forms: C0 80 decodes to 0 in two bytes, below
    // 0x80, so it is invalid.
    constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kSmallest[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += length;
  }
  return true;
}

std::string firstCharacters(std::string_view s, size_t count) {
  size_t seen = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    // Counts lead bytes: for "aéb" and count 2, 'b' at index 3 is the third start, so the result
    // is "aé".
    const bool startsCharacter = (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80;
    if (startsCharacter && seen++ == count) return std::string(s.substr(0, i));
  }
  return std::string(s);
}

std::string decimal(double value) {
  char buffer[64];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  std::string out(buffer, ec == std::errc() ? end : buffer);
  // Exponent, "inf" and "nan" forms already show they are not integers; a plain 14 becomes "14.0".
  if (out.find_first_of(".eEn") == std::string::npos) out += ".0";
  return out;
}

}  // namespace voltaro::text
