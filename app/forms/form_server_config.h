#pragma once

#include <QtQmlIntegration/qqmlintegration.h>
#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QVariantMap>
#include <memory>
#include <string>

#include "app/forms/screen_presenter.h"
#include "app/l10n/app_localizations.h"
#include "core/globals.h"

namespace voltaro {

// What the server form keeps while it is open. Its switches reach the records only through the
// saving sequence; the handlers share these items and run on when the form is left meanwhile.
struct ServerFormItems {
  std::string keyAtOpening;
  bool proxyOn = false;
  bool userCreated = false;
  std::string passwordAtOpening;
  bool deleteServerLog = false;
  bool passwordHidden = true;
  bool secondPhone = false;
  bool passwordChanged = false;
};

// The proxy server form: the proxy account of this installation (create, test, pair as a
// second device, change the password, delete), the proxy switch of the shown car, the server
// log option, the notification token reset and the API key for external charge control. The
// text fields write into the account record as the owner types; everything else is stored by
// the saving sequence when the form is left (`leave`) and after some handlers.
class FormServerConfig : public voltaro::ScreenPresenter {
  Q_OBJECT
  QML_NAMED_ELEMENT(FormServerConfigPresenter)
  // The title bar: "Proxy ist Aktiv" or "Proxy ist aus", and the proxy switch.
  Q_PROPERTY(QString titleText READ titleText NOTIFY changed)
  Q_PROPERTY(bool proxyOn READ proxyOn NOTIFY changed)
  Q_PROPERTY(bool proxySwitchEnabled READ proxySwitchEnabled NOTIFY changed)
  Q_PROPERTY(bool userCreated READ userCreated NOTIFY changed)
  Q_PROPERTY(bool deleteServerLog READ deleteServerLog WRITE setDeleteServerLog NOTIFY changed)
  Q_PROPERTY(bool secondPhone READ secondPhone WRITE setSecondPhone NOTIFY changed)
  Q_PROPERTY(bool passwordHidden READ passwordHidden NOTIFY changed)
  Q_PROPERTY(bool passwordChanged READ passwordChanged NOTIFY changed)
  Q_PROPERTY(QString loginName READ loginName WRITE setLoginName NOTIFY changed)
  Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY changed)
  Q_PROPERTY(QString address READ address WRITE setAddress NOTIFY changed)
  // The checks of the two fields: their message, empty while they pass.
  Q_PROPERTY(QString loginNameError READ loginNameError NOTIFY changed)
  Q_PROPERTY(QString passwordError READ passwordError NOTIFY changed)
  Q_PROPERTY(QString mainButtonText READ mainButtonText NOTIFY changed)
  // The API-key card: shown only while the car allows external charge control.
  Q_PROPERTY(bool apiKeyCardVisible READ apiKeyCardVisible NOTIFY changed)
  Q_PROPERTY(QString apiKey READ apiKey WRITE setApiKey NOTIFY changed)
  // The notice "API-Key wurde kopiert", shown for four seconds after a copy.
  Q_PROPERTY(bool apiKeyCopied READ apiKeyCopied NOTIFY apiKeyCopiedChanged)
  // The fixed labels of the form, by name (`labels.serverAngaben`, ...).
  Q_PROPERTY(QVariantMap labels READ labels CONSTANT)

 public:
  // How long the copy notice stays.
  static constexpr int kCopiedNoticeMs = 4000;

  // The form of the running window.
  explicit FormServerConfig(QObject* parent = nullptr);
  // The form of `state`'s shown car and proxy account, acting through `repository`.
  FormServerConfig(Globals& state, AutoProfileRepository* repository, const AppLocalizations& sp,
                   QObject* parent = nullptr);

  const ServerFormItems& items() const { return *items_; }

  QString titleText() const;
  bool proxyOn() const { return items_->proxyOn; }
  bool proxySwitchEnabled() const;
  bool userCreated() const { return items_->userCreated; }
  bool deleteServerLog() const { return items_->deleteServerLog; }
  bool secondPhone() const { return items_->secondPhone; }
  bool passwordHidden() const { return items_->passwordHidden; }
  bool passwordChanged() const { return items_->passwordChanged; }
  QString loginName() const;
  QString password() const;
  QString address() const;
  QString loginNameError() const;
  QString passwordError() const;
  QString mainButtonText() const;
  bool apiKeyCardVisible() const;
  QString apiKey() const;
  bool apiKeyCopied() const { return copiedNotice_.isActive(); }
  QVariantMap labels() const;

  // "Server Log löschen": the item only, stored at the next saving.
  void setDeleteServerLog(bool on);
  // "Zweithandy hinzufügen": on also counts the user as created, so the login name becomes
  // editable and the main button pairs.
  void setSecondPhone(bool on);
  // The fields write into the account record at once (the password also marks it changed).
  void setLoginName(const QString& text);
  void setPassword(const QString& text);
  void setAddress(const QString& text);
  void setApiKey(const QString& text);

  // The eye button of the password field.
  Q_INVOKABLE void togglePasswordHidden();
  // The proxy switch of the title bar.
  Q_INVOKABLE void toggleProxy();
  // "Datenbank-User angelegt": off also turns the proxy off; then the saving sequence.
  Q_INVOKABLE void toggleUserCreated();
  // "User Anlegen", "Zweithandy koppeln" or "Test Anmeldung", as the button reads.
  Q_INVOKABLE void pressMainButton();
  Q_INVOKABLE void changePassword();
  Q_INVOKABLE void deleteUser();
  Q_INVOKABLE void resetFcmToken();
  Q_INVOKABLE void newApiKey();
  // Puts the key on the clipboard and shows the copy notice.
  Q_INVOKABLE void copyApiKey();
  // Leaving the form: the saving sequence, which runs on after the form is gone.
  Q_INVOKABLE void leave();

 signals:
  void changed();
  void apiKeyCopiedChanged();

 private:
  ProxyServerGlobalConfig& account() const { return *state_.proxyServerGlobalConfig; }
  std::shared_ptr<AutoProfile> shown() const { return state_.anzeigeAutoProfile; }
  // A field of the account record, written as the owner types.
  void writeAccount(std::string ProxyServerGlobalConfig::*field, const QString& text);
  // Starts a handler's steps as a user action; a failure shows under the screen's name.
  void start(QCoro::Task<> steps);

  Globals& state_;
  std::shared_ptr<ServerFormItems> items_;
  QTimer copiedNotice_;
};

}  // namespace voltaro
