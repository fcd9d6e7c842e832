#pragma once

// Helpers of the fuzz targets: an input read as a choice byte and a text, a property check
// that stops the run, and the Qt application the coroutine-based services need.
#include <QCoreApplication>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace voltaro::fuzz {

// The first byte picks a variant (record type, content type, ...); the rest is the text.
struct Input {
  std::uint8_t choice = 0;
  std::string text;
};

inline Input split(const std::string& bytes) {
  if (bytes.empty()) return {};
  return {static_cast<std::uint8_t>(bytes[0]), bytes.substr(1)};
}

inline Input split(const std::uint8_t* data, std::size_t size) {
  return split(std::string(reinterpret_cast<const char*>(data), size));
}

// A property that must hold for every input; a broken one ends the run as a finding.
inline void require(bool holds, const char* property) {
  if (holds) return;
  std::fprintf(stderr, "fuzz property broken: %s\n", property);
  std::abort();
}

// The event loop that blockOn runs needs an application object; one for the whole run.
inline void ensureApplication() {
  static int argc = 1;
  static char name[] = "voltaro-fuzz";
  static char* argv[] = {name, nullptr};
  static QCoreApplication* app =
      QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
  (void)app;
}

}  // namespace voltaro::fuzz
