/*
 * Maps the six charge-limit preset fields of Config through member pointers, so a button index
 * selects a field. Every function takes and returns Config by value, so the caller's settings stay
 * untouched until it adopts the result.
 */
#include "app/cards/card_ladebegrenzung.h"

#include <array>

namespace voltaro {
namespace {

constexpr std::array<int Config::*, 6> kPresets{
    &Config::ladebegrenzungB1, &Config::ladebegrenzungB2, &Config::ladebegrenzungB3,
    &Config::ladebegrenzungB4, &Config::ladebegrenzungB5, &Config::ladebegrenzungB6};

bool isPresetIndex(int index) {
  return index >= 0 && index < static_cast<int>(kPresets.size());
}

}  // namespace

const std::array<int Config::*, 6>& ladebegrenzungPresets() {
  return kPresets;
}

int selectedLadebegrenzung(const Config& config) {
  for (int i = 0; i < static_cast<int>(kPresets.size()); ++i) {
    // Equal presets resolve to the lowest index; for example, presets 80, 90, 80 with a limit of
    // 80 select 0.
    if (config.*kPresets[i] == config.ladebegrenzung) return i;
  }
  return -1;
}

Config ladebegrenzungGewaehlt(Config config, int index) {
  // An index outside 0 to 5 returns the copy unchanged.
  if (isPresetIndex(index)) config.ladebegrenzung = config.*kPresets[index];
  return config;
}

std::optional<Config> begrenzungSchreiben(Config config, int index, const QString& text) {
  bool isNumber = false;
  const int value = text.toInt(&isNumber);
  if (!isNumber || !isPresetIndex(index)) return std::nullopt;
  // The selection is read before the preset is overwritten. With button 1 at 90 selected and "85"
  // typed, reading it afterwards would find no match and leave the limit at 90.
  const bool selected = index == selectedLadebegrenzung(config);
  config.*kPresets[index] = value;
  if (selected) config.ladebegrenzung = value;
  return config;
}

}  // namespace voltaro
