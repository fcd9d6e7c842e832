#pragma once

#include <QtQmlIntegration/qqmlintegration.h>
#include <QCoro/QCoroTask>
#include <QObject>
#include <QStringList>
#include <QVariantMap>
#include <memory>

#include "app/forms/screen_presenter.h"
#include "app/l10n/app_localizations.h"
#include "core/records/autoprofile.h"
#include "core/repository/dacia_anmeldedaten_form.h"

namespace voltaro {

class AppShell;

// The localized message of a failed login-data check; empty when it passed.
QString anmeldedatenMessage(AnmeldedatenFehler fehler, const AppLocalizations& sp);

// The login data screen of the shown car: its name and its sign-in data at the car maker's
// cloud, with a sign-in test. It edits a copy (DaciaAnmeldedatenForm) and stores it when it is
// left. Leaving with a failed check asks first whether the typed input may be dropped.
class FormDaciaAnmeldedaten : public voltaro::ScreenPresenter {
  Q_OBJECT
  QML_NAMED_ELEMENT(FormDaciaAnmeldedatenPresenter)
  Q_PROPERTY(QString autoName READ autoName WRITE setAutoName NOTIFY changed)
  Q_PROPERTY(QString daciaName READ daciaName WRITE setDaciaName NOTIFY changed)
  Q_PROPERTY(QString daciaPasswort READ daciaPasswort WRITE setDaciaPasswort NOTIFY changed)
  Q_PROPERTY(QString vin READ vin WRITE setVin NOTIFY changed)
  Q_PROPERTY(QString country READ country WRITE setCountry NOTIFY changed)
  Q_PROPERTY(QStringList countries READ countries CONSTANT)
  // The screen's own labels: "Autoname", "VIN", the two cards' titles and their choices.
  Q_PROPERTY(QVariantMap labels READ labels CONSTANT)
  // 0 automatic, 1 server 1, 2 server 2.
  Q_PROPERTY(
      int loginServerAuswahl READ loginServerAuswahl WRITE setLoginServerAuswahl NOTIFY changed)
  // 1 every 12 hours, 2 after each query cycle, 3 at every action.
  Q_PROPERTY(int tokenModeAuswahl READ tokenModeAuswahl WRITE setTokenModeAuswahl NOTIFY changed)
  Q_PROPERTY(
      bool passwortVersteckt READ passwortVersteckt WRITE setPasswortVersteckt NOTIFY changed)
  // The checked fields' messages: empty until the field is edited and while its check passes.
  Q_PROPERTY(QString autoNameMessage READ autoNameMessage NOTIFY changed)
  Q_PROPERTY(QString daciaNameMessage READ daciaNameMessage NOTIFY changed)
  Q_PROPERTY(QString daciaPasswortMessage READ daciaPasswortMessage NOTIFY changed)
  Q_PROPERTY(QString vinMessage READ vinMessage NOTIFY changed)

 public:
  // The screen of the running window's shown car.
  explicit FormDaciaAnmeldedaten(QObject* parent = nullptr);
  // The screen of `shown` in the window of `shell`.
  FormDaciaAnmeldedaten(std::shared_ptr<AutoProfile> shown, AppShell& shell,
                        QObject* parent = nullptr);

  QString autoName() const;
  QString daciaName() const;
  QString daciaPasswort() const;
  QString vin() const;
  QString country() const;
  static QStringList countries();
  static QVariantMap labels();
  int loginServerAuswahl() const;
  int tokenModeAuswahl() const;
  bool passwortVersteckt() const { return passwortVersteckt_; }

  void setAutoName(const QString& text);
  void setDaciaName(const QString& text);
  void setDaciaPasswort(const QString& text);
  void setVin(const QString& text);
  void setCountry(const QString& code);
  void setLoginServerAuswahl(int server);
  void setTokenModeAuswahl(int mode);
  void setPasswortVersteckt(bool hidden);

  QString autoNameMessage() const;
  QString daciaNameMessage() const;
  QString daciaPasswortMessage() const;
  QString vinMessage() const;

  // "Test Anmeldung": signs in with the typed data under the busy overlay, then shows the result
  // in a dialog.
  Q_INVOKABLE void testAnmeldung();
  QCoro::Task<> testAnmeldungTask();

  // The back action: stores the data and answers `left`; with a failed check, drops the changes
  // and answers `left` once the user agreed to drop them (at once when nothing was typed).
  Q_INVOKABLE void leave();
  QCoro::Task<> leaveTask();

 signals:
  void changed();
  // The screen may close now.
  void left();

 private:
  enum Checked { AutoName, DaciaName, DaciaPasswort, Vin, kCheckedCount };

  void editText(std::string DaciaAnmeldedaten::*field, const QString& text, Checked checked);
  template <typename T>
  void editChoice(T DaciaAnmeldedaten::*field, T value) {
    if (!form_) return;
    form_->copy.*field = value;
    emit changed();
  }
  QString message(Checked checked, AnmeldedatenFehler fehler) const;
  QString copyText(std::string DaciaAnmeldedaten::*field) const;
  QCoro::Task<> storeAndLeave(std::shared_ptr<DaciaAnmeldedatenForm> form);

  AppShell& shell_;
  std::shared_ptr<DaciaAnmeldedatenForm> form_;
  bool passwortVersteckt_ = true;
  bool edited_[kCheckedCount] = {};
  bool busy_ = false;
};

}  // namespace voltaro
