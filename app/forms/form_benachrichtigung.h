#pragma once

#include <QtQmlIntegration/qqmlintegration.h>
#include <QList>
#include <QObject>
#include <QStringList>

#include "app/forms/screen_presenter.h"
#include "app/l10n/app_localizations.h"
#include "core/records/lokaledaten.h"

namespace voltaro {

// The notification form: which events the proxy server reports to the owner's phones, as seven
// switches on a copy of the device's settings taken when it opens. Leaving stores and uploads
// the settings only when a switch differs from them.
class FormBenachrichtigung : public voltaro::ScreenPresenter {
  Q_OBJECT
  QML_NAMED_ELEMENT(FormBenachrichtigungPresenter)
  Q_PROPERTY(QString titleText READ titleText CONSTANT)
  // The seven rows: their labels and the copy's flags, in the same order.
  Q_PROPERTY(QStringList labels READ labels CONSTANT)
  Q_PROPERTY(QList<bool> flags READ flags NOTIFY changed)
  Q_PROPERTY(QString testButtonText READ testButtonText CONSTANT)

 public:
  // The form of the running window.
  explicit FormBenachrichtigung(QObject* parent = nullptr);
  // The form of the device record `device`, stored through `repository`.
  FormBenachrichtigung(std::shared_ptr<LokaleDaten> device, AutoProfileRepository* repository,
                       const AppLocalizations& sp, QObject* parent = nullptr);

  const BenachrichtigungConfig& copy() const { return copy_; }

  QString titleText() const;
  QStringList labels() const;
  QList<bool> flags() const;
  QString testButtonText() const;

  // A switch: the copy's flag of row `index`.
  Q_INVOKABLE void setFlag(int index, bool on);
  // "Testnachrichten senden": this program sends no push message itself, and says so.
  Q_INVOKABLE void sendTestMessages();
  // Leaving the form: the flags that differ are stored and uploaded, on after the form is gone.
  Q_INVOKABLE void leave();

 signals:
  void changed();

 private:
  std::shared_ptr<LokaleDaten> device_;
  BenachrichtigungConfig copy_;
};

}  // namespace voltaro
