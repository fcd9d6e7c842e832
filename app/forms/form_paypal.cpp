/*
 * Opens the donation page in the browser and puts a fixed comment for the donation onto the
 * clipboard.
 */
#include "app/forms/form_paypal.h"

#include <QUrlQuery>

#include "app/desktop_actions.h"
#include "app/platform_bridge.h"
#include "core/support/settings.h"

namespace voltaro {

QUrl donationPageUrl() {
  QUrl url(QString::fromStdString(serviceSettings().donationUrl));
  QUrlQuery query(url);
  // The button id is added as a query item to whatever query the configured address already
  // carries.
  query.addQueryItem(QStringLiteral("hosted_button_id"),
                     QString::fromStdString(serviceSettings().donationButtonId));
  url.setQuery(query);
  return url;
}

QString FormPayPal::kommentar() {
  return QStringLiteral("voltaro Windows");
}

void FormPayPal::copyKommentar() const {
  copyToClipboard(kommentar());
}

void FormPayPal::donate() const {
  launchInBrowser(donationPageUrl());
}

}  // namespace voltaro
