#pragma once

#include <string>
#include <vector>

namespace voltaro::win32 {

// The arguments the program hands on: the split command line without its first element (the
// program's path), each in UTF-8; an argument with invalid UTF-16 becomes the empty string.
std::vector<std::string> argumentsFromSplit(const std::vector<std::u16string>& split);

#ifdef _WIN32
// Splits `commandLine` as the shell does (quotes, backslashes) and hands on the arguments as
// above; an empty list when the line cannot be split.
std::vector<std::string> commandLineArguments(const wchar_t* commandLine);
#endif

}  // namespace voltaro::win32
