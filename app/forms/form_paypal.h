#pragma once

#include <QtQmlIntegration/qqmlintegration.h>
#include <QObject>
#include <QUrl>

namespace voltaro {

// The donation page with the donation button's id, as the settings give them.
QUrl donationPageUrl();

// The thank-you page: a comment to copy for the donation, and the donation button.
class FormPayPal : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(FormPayPalPresenter)
  // The comment the donation should carry, "voltaro Windows".
  Q_PROPERTY(QString kommentar READ kommentar CONSTANT)

 public:
  using QObject::QObject;

  static QString kommentar();

  // "In Zwischenablage": the comment onto the clipboard.
  Q_INVOKABLE void copyKommentar() const;
  // "Donate with Paypal": the donation page in the browser.
  Q_INVOKABLE void donate() const;
};

}  // namespace voltaro
