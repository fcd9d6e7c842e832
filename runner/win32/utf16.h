#pragma once

#include <string>
#include <string_view>

namespace voltaro::win32 {

// The UTF-8 form of a UTF-16 text; the empty string when the text holds invalid UTF-16
// (a lone or reversed surrogate), so a broken argument never reaches the program half-read.
std::string utf8FromUtf16(std::u16string_view text);

}  // namespace voltaro::win32
