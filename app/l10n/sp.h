#pragma once

#include <QQmlPropertyMap>

#include "app/l10n/app_localizations.h"

namespace voltaro {

// The texts of the current language for QML: `sp.daten`, `sp.abbrechen`, ... (every text
// without an argument, under its key; "delete" is `sp.deleteText`).
class Sp : public QQmlPropertyMap {
  Q_OBJECT

 public:
  explicit Sp(const AppLocalizations& texts, QObject* parent = nullptr);
};

}  // namespace voltaro
