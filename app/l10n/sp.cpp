/*
 * Fills a QML property map with one language's text under each key, then freezes it.
 */
#include "app/l10n/sp.h"

namespace voltaro {

Sp::Sp(const AppLocalizations& texts, QObject* parent) : QQmlPropertyMap(this, parent) {
#define VOLTARO_TEXT(key) insert(QStringLiteral(#key), texts.key());
#include "app/l10n/text_keys.h"
  freeze();
}

}  // namespace voltaro
