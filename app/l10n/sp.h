#pragma once

#include <QQmlPropertyMap>

#include "app/l10n/app_localizations.h"

namespace voltaro {

// The texts of the current language for QML, the singleton `Sp`: `Sp.daten`, `Sp.abbrechen`, ...
// (every text of app/l10n/text_keys.h, under its key; "delete" is `Sp.deleteText`).
class Sp : public QQmlPropertyMap {
  Q_OBJECT

 public:
  explicit Sp(const AppLocalizations& texts, QObject* parent = nullptr);
};

}  // namespace voltaro
