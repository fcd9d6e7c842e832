#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "app/l10n/app_localizations.h"
#include "core/records/config.h"

namespace voltaro {

// The charge-program chooser of the charge-program form: four options, one per kind of
// program, in the order of `LadeProgrammArt`; the last names its percentage and is edited by a
// long press.

// The four options' labels: no program, start at, end at, and end at after charging at once up
// to `config.beendenXAm`.
QStringList ladeprogrammOptionen(const Config& config, const AppLocalizations& sp);

// The percentage typed into the last option's dialog: a whole number from 0 to 100, else none
// (the dialog stays open).
std::optional<int> prozentwert(const QString& text);

}  // namespace voltaro
