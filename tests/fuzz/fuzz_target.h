#pragma once

// One entry function per fuzz target, compiled two ways: with clang for libFuzzer
// (VOLTARO_LIBFUZZER, scripts/fuzz.sh) it is the fuzzer's `LLVMFuzzerTestOneInput`; with the
// normal compiler it registers under its name, and `fuzz_replay` feeds it the target's corpus,
// so that every input once found stays in the suite.
#include <cstddef>
#include <cstdint>
#include <string_view>

#ifdef VOLTARO_LIBFUZZER

#define VOLTARO_FUZZ_TARGET(name) \
  extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)

#else

namespace voltaro::fuzz {
using Entry = int (*)(const std::uint8_t*, std::size_t);
bool registerTarget(std::string_view name, Entry entry);
Entry findTarget(std::string_view name);
}  // namespace voltaro::fuzz

#define VOLTARO_FUZZ_TARGET(name)                                          \
  static int fuzzEntry_##name(const std::uint8_t* data, std::size_t size); \
  [[maybe_unused]] static const bool fuzzRegistered_##name =               \
      voltaro::fuzz::registerTarget(#name, &fuzzEntry_##name);             \
  static int fuzzEntry_##name(const std::uint8_t* data, std::size_t size)

#endif
