/*
 * Converts UTF-16 to UTF-8 one code point at a time and gives up on the whole text at the first
 * invalid unit instead of substituting a replacement character.
 */
#include "runner/win32/utf16.h"

#include <cstdint>
#include <optional>

namespace voltaro::win32 {
namespace {

bool isHighSurrogate(char16_t unit) {
  return unit >= 0xD800 && unit <= 0xDBFF;
}
bool isLowSurrogate(char16_t unit) {
  return unit >= 0xDC00 && unit <= 0xDFFF;
}

// The code point that starts at `at`, advancing `at` past it; none for invalid UTF-16.
std::optional<char32_t> nextCodePoint(std::u16string_view text, std::size_t& at) {
  const char16_t unit = text[at++];
  // A low surrogate with no high surrogate before it is invalid.
  if (isLowSurrogate(unit)) return std::nullopt;
  if (!isHighSurrogate(unit)) return unit;
  // A high surrogate at the end of the text, or one followed by anything other than a low
  // surrogate, is invalid.
  if (at == text.size() || !isLowSurrogate(text[at])) return std::nullopt;
  const char16_t low = text[at++];
  // Combines the two 10-bit halves: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
  return 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (char32_t(low) - 0xDC00);
}

void appendUtf8(std::string& out, char32_t c) {
  const auto byte = [&out](std::uint32_t value) { out.push_back(static_cast<char>(value)); };
  // The code point's range sets the byte count: below 0x80 one byte, below 0x800 two, below
  // 0x10000 three, otherwise four.
  if (c < 0x80) {
    byte(c);
  } else if (c < 0x800) {
    byte(0xC0 | (c >> 6));
    byte(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    byte(0xE0 | (c >> 12));
    byte(0x80 | ((c >> 6) & 0x3F));
    byte(0x80 | (c & 0x3F));
  } else {
    byte(0xF0 | (c >> 18));
    byte(0x80 | ((c >> 12) & 0x3F));
    byte(0x80 | ((c >> 6) & 0x3F));
    byte(0x80 | (c & 0x3F));
  }
}

}  // namespace

std::string utf8FromUtf16(std::u16string_view text) {
  std::string out;
  // The reservation fits ASCII exactly; other text grows the string as it goes.
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const std::optional<char32_t> c = nextCodePoint(text, at);
    // Partial output is discarded, so an argument with a bad unit becomes the empty string.
    if (!c) return {};
    appendUtf8(out, *c);
  }
  return out;
}

}  // namespace voltaro::win32
