#pragma once

// The German texts, which the screens' tests compare with.
#include "app/l10n/app_localizations.h"

namespace voltaro::testing {

inline const AppLocalizations& de() {
  static const auto texts = lookupAppLocalizations(QStringLiteral("de"));
  return *texts;
}

}  // namespace voltaro::testing
