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

  virtual QString abbrechen() const = 0;
  virtual QString abbruch() const = 0;
  virtual QString abfragezyklusInMinuten() const = 0;
  virtual QString abschaltung100PDurchApp() const = 0;
  virtual QString akkufuellstand() const = 0;
  virtual QString allesOk() const = 0;
  virtual QString an() const = 0;
  virtual QString angeschlossen() const = 0;
  virtual QString anmeldeProbleme() const = 0;
  virtual QString anzahlDerLogeintraege() const = 0;
  virtual QString aus() const = 0;
  virtual QString beenden80Am() const = 0;
  virtual QString beendenAm() const = 0;
  virtual QString befehl() const = 0;
  virtual QString beginnenAm() const = 0;
  virtual QString beschriftungAendern() const = 0;
  virtual QString bitteAnzahlDerDeltaMinutenAngeben() const = 0;
  virtual QString bitteAppBeendenUndNeuStarten() const = 0;
  virtual QString bitteDenVerbrauchAngeben() const = 0;
  virtual QString bitteEinenBenutzernamenEingeben() const = 0;
  virtual QString bitteEineZahlGr0Eingeben() const = 0;
  virtual QString bitteEinPasswortEingeben() const = 0;
  virtual QString bitteVINEingeben() const = 0;
  virtual QString cappuccino() const = 0;
  virtual QString cappuccinoUnterstuetzung() const = 0;
  virtual QString clipboard() const = 0;
  virtual QString daciaAnmeldedaten() const = 0;
  virtual QString daciaAnmeldung() const = 0;
  virtual QString damitIchWeiss() const = 0;
  virtual QString dankeFuerDenCappuccino() const = 0;
  virtual QString daten() const = 0;
  // The key "delete", a reserved word in C++.
  virtual QString deleteText() const = 0;
  virtual QString deltaMinutenBeimLaden() const = 0;
  virtual QString derButtonKopiertDieInformation() const = 0;
  virtual QString durchschnittsverbrauchInKW() const = 0;
  virtual QString einrichten() const = 0;
  virtual QString euernUsernamen() const = 0;
  virtual QString externeLadesteuerungErlauben() const = 0;
  virtual QString fehler() const = 0;
  // Invites members of the owners' forum (address from the settings) to give their forum name.
  virtual QString gerneAuchVomForum() const = 0;
  virtual QString inZwischenablage() const = 0;
  virtual QString ja() const = 0;
  virtual QString kannNichtBestimmtWerden() const = 0;
  virtual QString keinProgramm() const = 0;
  virtual QString kilometerstand() const = 0;
  virtual QString klimaanlage() const = 0;
  virtual QString klimaanlageHeizung() const = 0;
  virtual QString klimaanlageProgrammieren() const = 0;
  virtual QString klimaDatumZeit() const = 0;
  virtual QString klimastartAufgenommen() const = 0;
  virtual QString konfiguration() const = 0;
  virtual QString konfigurationProxyserver() const = 0;
  virtual QString ladebegrenzung() const = 0;
  virtual QString ladeDatumUhrzeitAnzeigen() const = 0;
  virtual QString ladegrenzeImmerAktiv() const = 0;
  virtual QString ladekonfiguration() const = 0;
  virtual QString ladenBeginntUm() const = 0;
  virtual QString ladenProgrammieren() const = 0;
  virtual QString ladenstartenImmerAktiv() const = 0;
  virtual QString ladenStartenWurdeGesendet() const = 0;
  virtual QString ladenStoppenWurdeGesendet() const = 0;
  virtual QString ladeprogramm() const = 0;
  virtual QString ladestatus() const = 0;
  virtual QString land() const = 0;
  virtual QString letzteAbfrageDS() const = 0;
  virtual QString letzteAbfrageProxy() const = 0;
  virtual QString letzteAenderung() const = 0;
  virtual QString letzterKontaktDS() const = 0;
  virtual QString log() const = 0;
  virtual QString loginName() const = 0;
  virtual QString loglevelAusfuehrlich() const = 0;
  virtual QString nein() const = 0;
  virtual QString nichtAngeschlossen() const = 0;
  virtual QString ok() const = 0;
  virtual QString passwort() const = 0;
  virtual QString programmAusOhneNeuinitInMinuten() const = 0;
  virtual QString reichweite() const = 0;
  virtual QString sofortLaden() const = 0;
  virtual QString sofortLadenButtonGedrueckt() const = 0;
  virtual QString sofortStarten() const = 0;
  virtual QString speichern() const = 0;
  virtual QString sprache() const = 0;
  virtual QString stecker() const = 0;
  virtual QString stop() const = 0;
  virtual QString stopButtonGedrueckt() const = 0;
  virtual QString testAnmeldung() const = 0;
  virtual QString unbekannt() const = 0;
  virtual QString vollIn() const = 0;
  virtual QString vordergrundButton() const = 0;
  virtual QString wiederholung() const = 0;
  virtual QString wirdGeladen() const = 0;
  virtual QString wirdNichtGeladen() const = 0;
  virtual QString woherDerappuccinoKommt() const = 0;
  virtual QString zeilen() const = 0;
  virtual QString zeitDatenabrufNachBefehlInSekunden() const = 0;
  virtual QString zeitRefreshScreenInSekunden() const = 0;

  // Messages with one argument. Numbers are written in plain digits, without grouping.
  virtual QString akkuwertGeschaetzt(const QString& klimastart) const = 0;
  virtual QString bis(int percent) const = 0;
  virtual QString bitte0KlzahlKleingeben(int upperBound) const = 0;
  virtual QString klimastartGesendet(int counter) const = 0;
  virtual QString ladebefehlGesendet(const QString& command) const = 0;
  virtual QString ladenStopGesendet(const QString& command) const = 0;
  virtual QString stunden(const QString& duration) const = 0;
  virtual QString uhr(const QString& clockTime) const = 0;
  virtual QString km(int kilometres) const = 0;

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
