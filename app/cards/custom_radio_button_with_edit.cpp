#include "app/cards/custom_radio_button_with_edit.h"

namespace voltaro {

// Its order must match `LadeProgrammArt`, because the form maps an option index to a program kind.
QStringList ladeprogrammOptionen(const Config& config, const AppLocalizations& sp) {
  return {sp.keinProgramm(), sp.ladenAb(), sp.beendenAm(), sp.beendenXAm(config.beendenXAm)};
}

std::optional<int> prozentwert(const QString& text) {
  bool isNumber = false;
  const int value = text.toInt(&isNumber);
  // For example, "85" gives 85, while "101", "-1" and "8.5" all give none.
  if (!isNumber || value < 0 || value > 100) return std::nullopt;
  return value;
}

}  // namespace voltaro
