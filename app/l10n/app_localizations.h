#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <stdexcept>
#include <utility>

namespace voltaro {

// The translatable texts of the user interface, one member per text key. Each language is a
// concrete subclass that must override every member, so a text missing in one language stops the
// build. The member names are the keys the screens use; most are German phrases.
class AppLocalizations {
 public:
  explicit AppLocalizations(QString localeName) : localeName_(std::move(localeName)) {}
  virtual ~AppLocalizations() = default;

  // The language code this object was created for ("de", "en", ...).
  const QString& localeName() const { return localeName_; }

  // The texts without an argument: one member per key of the list.
#define VOLTARO_TEXT(key) virtual QString key() const = 0;
#include "app/l10n/text_keys.h"

  // Messages with one argument. Numbers are written in plain digits, without grouping.
  virtual QString akkuwertGeschaetzt(const QString& klimastart) const = 0;
  virtual QString bis(int percent) const = 0;
  // The question before a car and its data are deleted.
  virtual QString autoLoeschenFrage(const QString& autoName) const = 0;
  virtual QString bitte0KlzahlKleingeben(int upperBound) const = 0;
  virtual QString klimastartGesendet(int counter) const = 0;
  virtual QString ladebefehlGesendet(const QString& command) const = 0;
  virtual QString ladenStopGesendet(const QString& command) const = 0;
  virtual QString stunden(const QString& duration) const = 0;
  virtual QString uhr(const QString& clockTime) const = 0;
  virtual QString km(int kilometres) const = 0;
  // The label of the program that ends at a time after charging at once up to `percent`.
  virtual QString beendenXAm(int percent) const = 0;
  // The server contact's button that switches contact off for `hours` hours.
  virtual QString stundenAus(int hours) const = 0;

 private:
  QString localeName_;
};

// A language was asked for that has no text table.
class UnsupportedLocaleError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The language codes with a text table, in the order a requested language is matched against.
const QStringList& supportedAppLanguages();

// The current code for a deprecated language code ("mo" becomes "ro"); any other code as given.
QString canonicalLanguageCode(const QString& code);

// True when the code, after canonicalLanguageCode, has a text table. Comparison is exact: "DE"
// is not "de".
bool isSupportedAppLanguage(const QString& code);

// The language the interface shows for the requested code (a car's `sprache` setting): the
// matching supported language, or "en" when none is requested or none matches.
QString resolveAppLanguage(const QString& requested);

// The texts of one language. Throws UnsupportedLocaleError for a code without a text table.
std::unique_ptr<AppLocalizations> lookupAppLocalizations(const QString& languageCode);

}  // namespace voltaro
