#pragma once

#include <QtQmlIntegration/qqmlintegration.h>
#include <QObject>
#include <QString>

#include "app/l10n/app_localizations.h"
#include "core/repository/auto_profile_repository.h"

namespace voltaro {

// The home screen's map card: the button that opens the map and the switch for the push
// message the proxy server sends when the car has moved. Its only state is that switch, which
// lives in the device record.
class CardOsm : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(CardOsmPresenter)
  QML_UNCREATABLE("Made by the home screen.")
  Q_PROPERTY(QString buttonText READ buttonText CONSTANT)
  Q_PROPERTY(QString switchText READ switchText CONSTANT)
  Q_PROPERTY(bool benachrichtigeBeiBewegung READ benachrichtigeBeiBewegung NOTIFY changed)

 public:
  // Saves and uploads through `repository`; without one the switch only changes in memory.
  CardOsm(AutoProfileRepository* repository, const AppLocalizations& sp, QObject* parent = nullptr);

  QString buttonText() const;
  QString switchText() const;
  bool benachrichtigeBeiBewegung() const;

  // Sets the field and redraws at once, then saves the device record and uploads the
  // notification settings to the proxy server (when one is in use). The upload's outcome is
  // ignored: the switch stays as set.
  Q_INVOKABLE void setBenachrichtigeBeiBewegung(bool value);

 public slots:
  void refresh();

 signals:
  void changed();

 private:
  AutoProfileRepository* repository_;
  const AppLocalizations& sp_;
};

}  // namespace voltaro
