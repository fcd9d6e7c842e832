#pragma once

#include <array>
#include <string_view>

#include "core/records/json_form.h"

namespace voltaro {

// The active charge program.
enum class LadeProgrammArt { Kein_Programm, Beginnen_am, Beenden_am, Beenden80_am };

// The active climate program.
enum class KlimaProgramm { Kein_Programm, Beginnen_am, Wiederholung, Einmalig };

// Whether the program may contact the car's cloud: on, off, or off until a given time.
enum class DaciaKontaktMode { An, Aus, Stunden };

template <>
struct EnumNames<LadeProgrammArt> {
  static constexpr std::array<std::string_view, 4> names{"Kein_Programm", "Beginnen_am",
                                                         "Beenden_am", "Beenden80_am"};
};

template <>
struct EnumNames<KlimaProgramm> {
  static constexpr std::array<std::string_view, 4> names{"Kein_Programm", "Beginnen_am",
                                                         "Wiederholung", "Einmalig"};
};

template <>
struct EnumNames<DaciaKontaktMode> {
  static constexpr std::array<std::string_view, 3> names{"An", "Aus", "Stunden"};
};

// The JSON name of an enumeration value.
template <class E>
std::string_view enumName(E value) {
  return EnumNames<E>::names[static_cast<size_t>(value)];
}

}  // namespace voltaro
