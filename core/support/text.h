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

}  // namespace voltaro::text
