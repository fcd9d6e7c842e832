/*
 * Turns the process's wide command line into UTF-8 arguments without the program path. Splitting
 * it is Windows-only, while converting an already split list builds on every platform.
 */
#include "runner/win32/command_line.h"

#include "runner/win32/utf16.h"

#ifdef _WIN32
#include <windows.h>

#include <shellapi.h>
#endif

namespace voltaro::win32 {

std::vector<std::string> argumentsFromSplit(const std::vector<std::u16string>& split) {
  std::vector<std::string> arguments;
  // Starting at 1 drops the program path; an empty split gives an empty list.
  for (std::size_t i = 1; i < split.size(); ++i) arguments.push_back(utf8FromUtf16(split[i]));
  return arguments;
}

#ifdef _WIN32
std::vector<std::string> commandLineArguments(const wchar_t* commandLine) {
  int count = 0;
  wchar_t** argv = CommandLineToArgvW(commandLine, &count);
  if (!argv) return {};
  std::vector<std::u16string> split;
  for (int i = 0; i < count; ++i) split.emplace_back(reinterpret_cast<const char16_t*>(argv[i]));
  // Freed only after every string is copied, because all of them point into this one block.
  LocalFree(argv);
  return argumentsFromSplit(split);
}
#endif

}  // namespace voltaro::win32
