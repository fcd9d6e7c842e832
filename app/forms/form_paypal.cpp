#include "app/forms/form_paypal.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QUrlQuery>

#include "app/desktop_actions.h"
#include "core/support/settings.h"

namespace voltaro {

QUrl donationPageUrl() {
  QUrl url(QString::fromStdString(serviceSettings().donationUrl));
  QUrlQuery query(url);
  query.addQueryItem(QStringLiteral("hosted_button_id"),
                     QString::fromStdString(serviceSettings().donationButtonId));
  url.setQuery(query);
  return url;
}

QString FormPayPal::kommentar() {
  return QStringLiteral("voltaro Windows");
}

QString FormPayPal::kommentarHinweis() {
  return QStringLiteral("Gerne als Kommentar bei PayPal einfügen");
}

QString FormPayPal::donateText() {
  return QStringLiteral("Donate with Paypal");
}

void FormPayPal::copyKommentar() const {
  QGuiApplication::clipboard()->setText(kommentar());
}

void FormPayPal::donate() const {
  launchInBrowser(donationPageUrl());
}

}  // namespace voltaro
