#pragma once

#include <string>
#include <string_view>

namespace voltaro::text {

// `s` without leading and trailing white space (blank, tab, line breaks, vertical tab, form
// feed).
std::string trimmed(std::string_view s);

// Whether `bytes` are well-formed UTF-8 (no overlong forms, no surrogates, nothing above
// U+10FFFF).
bool isValidUtf8(std::string_view bytes);

// The first `count` characters (code points) of UTF-8 text, never cutting a sequence.
std::string firstCharacters(std::string_view s, size_t count);

// A real number in its shortest round-trip form with at least one decimal: 1.0, 0.3, 14.5.
std::string decimal(double value);

}  // namespace voltaro::text
