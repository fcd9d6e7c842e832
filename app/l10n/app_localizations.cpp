/*
 * Supplies the app's texts in six languages and chooses among them by language code. Each final
 * class overrides the text methods of AppLocalizations. Most return fixed literals; the rest
 * splice a number or caller-supplied text into a sentence. All numbers pass through one shared
 * decimal formatter, and every km() delegates to one shared helper, so figures look the same in
 * every language. Choosing a language always starts by mapping a deprecated code to its current
 * form. The code is then checked against the six supported codes, narrowed to one of them with
 * English as the fallback, or turned into a new table object, which throws for any code without a
 * class.
 */
#include "app/l10n/app_localizations.h"

#include <QHash>
#include <memory>
#include <string>

#include "core/support/settings.h"

namespace voltaro {

using namespace Qt::StringLiterals;

namespace {

// Integers in plain decimal digits: a minus sign when negative, no grouping.
QString number(int value) {
  // Uses QString::number, which ignores the system locale, so the digits do not follow the chosen
  // text language. For example, 12345 gives "12345" in the Polish table and in the German table
  // alike.
  return QString::number(value);
}

// Every language's km() goes through this helper, so distance texts never differ between tables:
// 250 gives "250 km", 0 gives "0 km" and -3 gives "-3 km".
QString kilometresText(int kilometres) {
  return number(kilometres) + u" km"_s;
}

// Reads the owners forum address from serviceSettings() on every call instead of keeping a copy,
// so each forum text is built from the setting's value at that moment. QString::fromStdString
// reads the std::string as UTF-8.
QString forumAddress() {
  return QString::fromStdString(serviceSettings().ownersForumUrl);
}

}  // namespace

// German.
class AppLocalizationsDe final : public AppLocalizations {
 public:
  // The German table. Only lookupAppLocalizations creates it, for the code "de", and the
  // constructor hands that code to the AppLocalizations base. The class is final and lives only in
  // this file, so callers reach it solely through the base class interface.
  AppLocalizationsDe() : AppLocalizations(u"de"_s) {}

  // abbrechen and abbruch are separate methods. This table gives them different words, while each
  // of the other five tables returns the same text for both, so callers cannot tell the two apart
  // by text outside German.
  QString abbrechen() const override { return u"Abbrechen"_s; }
  QString abbruch() const override { return u"Abbruch"_s; }
  QString abfragezyklusInMinuten() const override { return u"Abfragezyklus in Minuten"_s; }
  QString abschaltung100PDurchApp() const override { return u"100% Abschaltung durch App"_s; }
  QString adressName() const override { return u"Adress-Name"_s; }
  QString akkufuellstand() const override { return u"Akkufüllstand"_s; }
  QString akkuLadegrenzeErreicht() const override { return u"Akku Ladegrenze erreicht"_s; }
  QString alleLokalenDatenLoeschenFrage() const override {
    return u"Sind Sie sicher, dass Sie ALLE lokalen App-Profile und Daten löschen möchten?"_s;
  }
  QString allesOk() const override { return u"Alles ok"_s; }
  // These are the lowercase on/off words. kontaktAn and kontaktAus further down are a separate,
  // capitalised pair with their own translations, so the two pairs are not interchangeable.
  QString an() const override { return u"an"_s; }
  QString angeschlossen() const override { return u"Angeschlossen"_s; }
  QString anleitungZurApp() const override { return u"Anleitung zur App"_s; }
  QString anmeldeProbleme() const override { return u"Anmelde-Probleme"_s; }
  QString anzahlDerLogeintraege() const override { return u"Anzahl der Logeinträge"_s; }
  QString apiKeyFuerExterneSteuerung() const override { return u"ApiKey für externe Steuerung"_s; }
  QString apiKeyKopieren() const override { return u"API-Key kopieren"_s; }
  QString apiKeyWurdeKopiert() const override { return u"API-Key wurde kopiert"_s; }
  QString aus() const override { return u"aus"_s; }
  QString autoHinzufuegen() const override { return u"Auto Hinzufügen"_s; }
  QString autoLoeschen() const override { return u"Auto löschen"_s; }
  QString autoLoeschenBestaetigen() const override { return u"Auto löschen bestätigen"_s; }
  QString bei100PFehlerWeiterLaden() const override { return u"Bei 100%Fehler weiter laden"_s; }
  QString beiBewegung() const override { return u"Bei Bewegung"_s; }
  QString beiSendeKlimastart() const override { return u"Bei Sende Klimastart"_s; }
  QString beiSendeKlimastartError() const override { return u"Bei Sende Klimastart-Error"_s; }
  QString beiSendeLadenStart() const override { return u"Bei Sende Laden-Start"_s; }
  QString benachrichtigungen() const override { return u"Benachrichtigungen"_s; }
  QString datenbankUserAngelegt() const override { return u"Datenbank-User angelegt"_s; }
  QString datenkompression() const override { return u"Datenkompression"_s; }
  QString datum() const override { return u"Datum"_s; }
  QString donateWithPaypal() const override { return u"Donate with Paypal"_s; }
  QString gerneAlsKommentarBeiPayPal() const override {
    return u"Gerne als Kommentar bei PayPal einfügen"_s;
  }
  QString keineFahrtenVorhanden() const override { return u"Keine Fahrten vorhanden"_s; }
  QString kilometer() const override { return u"Kilometer"_s; }
  QString klimaLaeuft() const override { return u"Klima läuft"_s; }
  QString kmStand() const override { return u"kmStand"_s; }
  // The embedded line break splits the label over two lines, with the unit above the word. Every
  // table keeps the break directly after "kWh", so a layout sized for one language fits the others
  // in shape.
  QString kwhGeladen() const override { return u"kWh\nGeladen"_s; }
  QString ladenStartKommtNoch() const override { return u"Laden-Start (kommt noch)"_s; }
  QString loeschenUndBeenden() const override { return u"Löschen & Beenden"_s; }
  QString lokaleAppDatenLoeschen() const override { return u"Lokale App-Daten löschen"_s; }
  QString neuerApiKey() const override { return u"Neuer API-Key"_s; }
  QString passwortAendern() const override { return u"Passwort ändern"_s; }
  QString proxyIstAktiv() const override { return u"Proxy ist Aktiv"_s; }
  QString proxyIstAus() const override { return u"Proxy ist aus"_s; }
  QString resetFcmToken() const override { return u"Reset FCM-Token"_s; }
  QString routeZumAuto() const override { return u"Route zum Auto"_s; }
  QString serverAngaben() const override { return u"Server Angaben"_s; }
  QString serverLogLoeschen() const override { return u"Server Log löschen"_s; }
  QString standortWirdAbgerufen() const override { return u"Standort wird abgerufen..."_s; }
  // Puts the car name between straight single quotes. For example, "Mein Auto" gives "Sind Sie
  // sicher, dass Sie das Auto 'Mein Auto' löschen möchten?". The name is inserted as given, with
  // no escaping or trimming.
  QString autoLoeschenFrage(const QString& autoName) const override {
    return u"Sind Sie sicher, dass Sie das Auto '"_s + autoName + u"' löschen möchten?"_s;
  }
  // This is the same text that beendenXAm(80) builds below from "Beenden", "80" and " am", so the
  // fixed and the numeric variant agree for the value 80.
  QString beenden80Am() const override { return u"Beenden80 am"_s; }
  QString beendenAm() const override { return u"Beenden am"_s; }
  QString befehl() const override { return u"Befehl"_s; }
  QString beginnenAm() const override { return u"Beginnen am"_s; }
  QString beschriftungAendern() const override { return u"Beschriftung ändern"_s; }
  QString bitteAnzahlDerDeltaMinutenAngeben() const override {
    return u"Bitte Anzahl der Delta-Minuten angeben"_s;
  }
  QString bitteAppBeendenUndNeuStarten() const override {
    return u"Bitte App beenden und neu starten"_s;
  }
  QString bitteDenVerbrauchAngeben() const override {
    return u"Bitte den Verbrauch angeben, z.B. 14.5"_s;
  }
  QString bitteEinenBenutzernamenEingeben() const override {
    return u"Bitte einen Benutzernamen eingeben"_s;
  }
  QString bitteEineZahlGr0Eingeben() const override {
    return u"Bitte eine Zahl größer als 0 eingeben"_s;
  }
  QString bitteEinPasswortEingeben() const override { return u"Bitte ein Passwort eingeben"_s; }
  QString bitteVINEingeben() const override { return u"Bitte VIN eingeben"_s; }
  QString cappuccino() const override { return u"Cappuccino"_s; }
  QString cappuccinoUnterstuetzung() const override { return u"Cappuccino Unterstützung"_s; }
  QString clipboard() const override { return u"Zwischenablage"_s; }
  QString daciaAnmeldedaten() const override { return u"Dacia Anmeldedaten"_s; }
  QString daciaAnmeldung() const override { return u"Dacia-Anmeldung"_s; }
  QString damitIchWeiss() const override { return u"Damit ich weiss,"_s; }
  QString dankeFuerDenCappuccino() const override { return u"Danke für den Cappuccino"_s; }
  QString daten() const override { return u"Daten"_s; }
  QString deleteText() const override { return u"Löschen"_s; }
  QString deltaMinutenBeimLaden() const override { return u"Delta-Minuten beim Laden"_s; }
  QString derButtonKopiertDieInformation() const override {
    return u"Der Button kopiert die Information"_s;
  }
  QString durchschnittsverbrauchInKW() const override { return u"Durchschnittsverbrauch in KW"_s; }
  QString einrichten() const override { return u"Einrichten"_s; }
  QString euernUsernamen() const override { return u"Euern Usernamen"_s; }
  QString externeLadesteuerungErlauben() const override {
    return u"Externe Ladesteuerung Erlauben"_s;
  }
  QString fehler() const override { return u"Fehler"_s; }
  // Appends the current forum address from forumAddress() to a fixed lead-in. The text therefore
  // changes whenever the service settings change, and it is rebuilt on each call.
  QString gerneAuchVomForum() const override { return u"Gerne auch vom "_s + forumAddress(); }
  QString inZwischenablage() const override { return u"In Zwischenablage"_s; }
  QString ja() const override { return u"ja"_s; }
  QString kannNichtBestimmtWerden() const override { return u"Kann nicht bestimmt werden"_s; }
  QString keinProgramm() const override { return u"Kein Programm"_s; }
  QString kilometerstand() const override { return u"Kilometerstand"_s; }
  QString klimaanlage() const override { return u"Klimaanlage"_s; }
  QString klimaanlageHeizung() const override { return u"Klimaanlage/Heizung:"_s; }
  QString klimaanlageProgrammieren() const override { return u"Klimaanlage Programmieren"_s; }
  QString klimaDatumZeit() const override { return u"KlimaDatum/Zeit"_s; }
  QString klimastartAufgenommen() const override { return u"Klimastart aufgenommen"_s; }
  QString konfiguration() const override { return u"Konfiguration"_s; }
  QString konfigurationProxyserver() const override { return u"Konfiguration-Server"_s; }
  QString ladebegrenzung() const override { return u"Ladebegrenzung"_s; }
  QString ladeDatumUhrzeitAnzeigen() const override { return u"Lade-Datum&Uhrzeit anzeigen"_s; }
  QString ladegrenzeImmerAktiv() const override { return u"Ladegrenze immer aktiv"_s; }
  QString ladekonfiguration() const override { return u"Ladekonfiguration"_s; }
  QString ladenBeginntUm() const override { return u"Laden beginnt um"_s; }
  QString ladenProgrammieren() const override { return u"Laden Programmieren"_s; }
  QString ladenstartenImmerAktiv() const override { return u"Ladenstarten immer aktiv"_s; }
  QString ladenStartenWurdeGesendet() const override { return u"Laden Starten wurde gesendet"_s; }
  QString ladenStoppenWurdeGesendet() const override { return u"Laden Stoppen wurde gesendet"_s; }
  QString ladeprogramm() const override { return u"Ladeprogramm"_s; }
  QString ladestatus() const override { return u"Ladestatus"_s; }
  QString land() const override { return u"Land            "_s; }
  QString letzteAbfrageDS() const override { return u"Letzte Abfrage DS:"_s; }
  QString letzteAbfrageProxy() const override { return u"Letzte Abfrage Proxy:"_s; }
  QString letzteAenderung() const override { return u"Letzte Änderung"_s; }
  QString letzterKontaktDS() const override { return u"Letzter Kontakt DS:"_s; }
  QString log() const override { return u"Log"_s; }
  QString loginName() const override { return u"Login-Name"_s; }
  QString loglevelAusfuehrlich() const override { return u"Loglevel: Ausführlich"_s; }
  QString nein() const override { return u"nein"_s; }
  QString nichtAngeschlossen() const override { return u"nicht Angeschlossen"_s; }
  QString ok() const override { return u"ok"_s; }
  QString passwort() const override { return u"Passwort"_s; }
  QString programmAusOhneNeuinitInMinuten() const override {
    return u"Programm aus ohne Neuinitialisierung in Minuten"_s;
  }
  QString reichweite() const override { return u"Reichweite"_s; }
  QString sofortLaden() const override { return u"Sofort Laden"_s; }
  QString sofortLadenButtonGedrueckt() const override { return u"Sofort Laden Button gedrückt"_s; }
  QString sofortStarten() const override { return u"Sofort Starten"_s; }
  QString speichern() const override { return u"Speichern"_s; }
  QString sprache() const override { return u"Sprache"_s; }
  QString statistikeintraege() const override { return u"Statistikeinträge"_s; }
  QString stecker() const override { return u"Stecker:"_s; }
  QString stop() const override { return u"Stopp"_s; }
  QString stopButtonGedrueckt() const override { return u"Stopp-Button gedrückt"_s; }
  QString testAnmeldung() const override { return u"Test Anmeldung"_s; }
  QString testnachrichtenSenden() const override { return u"Testnachrichten senden"_s; }
  QString unbekannt() const override { return u"Unbekannt"_s; }
  QString userAnlegen() const override { return u"User Anlegen"_s; }
  QString userLoeschen() const override { return u"User Löschen"_s; }
  QString vollIn() const override { return u"Voll in"_s; }
  QString vordergrundButton() const override { return u"Vordergrund-Button gedrückt"_s; }
  // The warning sign is part of the returned text itself, so every table carries the symbol before
  // its own word.
  QString warnung() const override { return u"⚠️ Warnung"_s; }
  QString wiederholung() const override { return u"Wiederholung:"_s; }
  QString wirdGeladen() const override { return u"wird geladen"_s; }
  QString wirdNichtGeladen() const override { return u"wird nicht geladen"_s; }
  QString woherDerappuccinoKommt() const override { return u"woher der Cappuccino kommt :)"_s; }
  QString zeilen() const override { return u"Zeilen"_s; }
  QString zeitDatenabrufNachBefehlInSekunden() const override {
    return u"Zeit Datenabruf nach Befehl in Sekunden"_s;
  }
  QString zeitRefreshScreenInSekunden() const override {
    return u"Zeit Refresh Screen in Sekunden"_s;
  }
  // Ends in a colon and a space, so a count concatenated onto it reads as "Anzahl Klimastarts: 3"
  // without extra spacing.
  QString anzahlKlimastarts() const override { return u"Anzahl Klimastarts: "_s; }
  QString ausgeschaltetBis() const override { return u"Ausgeschaltet bis:"_s; }
  QString benachrichtigungAkkuVoll() const override { return u"Benachrichtigung Akku voll"_s; }
  QString daciaServerKontakt() const override { return u"Dacia-Server Kontakt"_s; }
  QString einmalig() const override { return u"Einmalig"_s; }
  QString konfigurieren() const override { return u"Konfigurieren"_s; }
  QString kontaktAn() const override { return u"An"_s; }
  QString kontaktAus() const override { return u"Aus"_s; }
  QString ladeDatumZeit() const override { return u"Lade-Datum/Zeit"_s; }
  QString ladenAb() const override { return u"Laden ab"_s; }
  QString langDrueckenZumBearbeiten() const override { return u"Lang drücken zum Bearbeiten"_s; }
  // Like anzahlKlimastarts, this keeps a trailing space after the colon so the program name can be
  // appended directly.
  QString programm() const override { return u"Programm: "_s; }
  QString prozentEingabe() const override { return u"Prozent (0-100)"_s; }
  QString prozentwertEingeben() const override { return u"Prozentwert eingeben"_s; }
  QString serverabfrageUnterbrechung() const override { return u"Serverabfrage-Unterbrechung"_s; }
  QString stundenEingeben() const override { return u"Stunden eingeben"_s; }
  QString wiederholungWahl() const override { return u"Wiederholung"_s; }
  QString akkustandLetzteLadung() const override { return u"Akkustand letzte Ladung"_s; }
  QString benachrichtigung() const override { return u"Benachrichtigung"_s; }
  QString gefahreneKm() const override { return u"Gefahrene km"_s; }
  QString hilfe() const override { return u"Hilfe"_s; }
  QString karte() const override { return u"Karte"_s; }
  QString kmStandLetzteLadung() const override { return u"KmStand letzte Ladung"_s; }
  QString kwhPro100km() const override { return u"kwh/100km"_s; }
  QString nachrichtBewegung() const override { return u"Nachricht Bewegung"_s; }
  QString naechsteAbfrageDS() const override { return u"Nächste Abfrage DS:"_s; }
  QString seitLetzterLadungVom() const override { return u"Seit letzter Ladung vom"_s; }
  QString statistik() const override { return u"Statistik"_s; }
  QString unterbrechung() const override { return u"Unterbrechung"_s; }
  QString zweithandyHinzufuegen() const override { return u"Zweithandy hinzufügen"_s; }
  QString zweithandyKoppeln() const override { return u"Zweithandy koppeln"_s; }
  QString verbrauchInKw() const override { return u"Verbrauch in KW:"_s; }
  // Leaving a form whose input does not pass its checks.
  QString aenderungenVerwerfen() const override { return u"Änderungen verwerfen?"_s; }
  QString eingabenNichtGueltig() const override {
    return u"Nicht alle Eingaben sind gültig, so können die Änderungen nicht gespeichert werden."_s;
  }
  QString verwerfen() const override { return u"Verwerfen"_s; }
  QString weiterBearbeiten() const override { return u"Weiter bearbeiten"_s; }

  // The start time arrives already formatted and is appended after the colon-space unchanged. For
  // example, "08:15" gives "Akkuwert geschätzt. Klimastart: 08:15".
  QString akkuwertGeschaetzt(const QString& klimastart) const override {
    return u"Akkuwert geschätzt. Klimastart: "_s + klimastart;
  }
  // For 80 this gives "Bis 80%". The percent sign follows the digits with no space between them.
  QString bis(int percent) const override { return u"Bis "_s + number(percent) + u'%'; }
  // The upper bound goes between the fixed prefix and " eingeben" through the shared number
  // formatter. A bound of 100 therefore ends the text in "100 eingeben".
  QString bitte0KlzahlKleingeben(int upperBound) const override {
    return u"Bitte 0 < Zhal > "_s + number(upperBound) + u" eingeben"_s;
  }
  // The counter is appended after one space, so 3 gives "Klimastart gesendet 3". Negative counters
  // keep their minus sign from number().
  QString klimastartGesendet(int counter) const override {
    return u"Klimastart gesendet "_s + number(counter);
  }
  // The command text goes after a colon and a space, so "Start" gives "Ladebefehl Gesendet:
  // Start". Every table joins this text with a colon, unlike ladenStopGesendet.
  QString ladebefehlGesendet(const QString& command) const override {
    return u"Ladebefehl Gesendet: "_s + command;
  }
  // Unlike ladebefehlGesendet, this joins the command with a plain space and no colon, so "X"
  // gives "Laden-Stop Gesendet X". The same difference holds in every table here.
  QString ladenStopGesendet(const QString& command) const override {
    return u"Laden-Stop Gesendet "_s + command;
  }
  // The duration arrives as finished text, so its decimal separator is whatever the caller chose:
  // "2,5" gives "2,5 Stunden".
  QString stunden(const QString& duration) const override { return duration + u" Stunden"_s; }
  // Appends the clock-time word to caller-formatted text, so "07:30" gives "07:30 Uhr".
  QString uhr(const QString& clockTime) const override { return clockTime + u" Uhr"_s; }
  // Delegates to the shared helper, so 1200 gives "1200 km" exactly as in every other table.
  QString km(int kilometres) const override { return kilometresText(kilometres); }
  // Joins the word and the number with no space and keeps " am" after it, so 80 gives "Beenden80
  // am", the same text as beenden80Am, and 100 gives "Beenden100 am".
  QString beendenXAm(int percent) const override {
    return u"Beenden"_s + number(percent) + u" am"_s;
  }
  // The hour count comes first, through number(), so 12 gives "12 Std. Aus".
  QString stundenAus(int hours) const override { return number(hours) + u" Std. Aus"_s; }
};

// English.
class AppLocalizationsEn final : public AppLocalizations {
 public:
  // The English table, made by lookupAppLocalizations for "en". That code is also what
  // resolveAppLanguage falls back to, so this table is what an unsupported request ends up with
  // when the request is resolved first.
  AppLocalizationsEn() : AppLocalizations(u"en"_s) {}

  // Both cancel methods return the same word here, so a screen using either one shows identical
  // text.
  QString abbrechen() const override { return u"Cancel"_s; }
  QString abbruch() const override { return u"Cancel"_s; }
  QString abfragezyklusInMinuten() const override { return u"Polling interval in minutes"_s; }
  QString abschaltung100PDurchApp() const override { return u"100% Shutdown by App"_s; }
  QString adressName() const override { return u"Address"_s; }
  QString akkufuellstand() const override { return u"Battery level"_s; }
  QString akkuLadegrenzeErreicht() const override { return u"Battery charge limit reached"_s; }
  QString alleLokalenDatenLoeschenFrage() const override {
    return u"Are you sure you want to delete ALL local app profiles and data?"_s;
  }
  QString allesOk() const override { return u"Everything OK"_s; }
  QString an() const override { return u"on"_s; }
  QString angeschlossen() const override { return u"Connected"_s; }
  QString anleitungZurApp() const override { return u"App manual"_s; }
  QString anmeldeProbleme() const override { return u"Login Issues"_s; }
  QString anzahlDerLogeintraege() const override { return u"Number of log entries"_s; }
  QString apiKeyFuerExterneSteuerung() const override { return u"API key for external control"_s; }
  QString apiKeyKopieren() const override { return u"Copy API key"_s; }
  QString apiKeyWurdeKopiert() const override { return u"API key copied"_s; }
  QString aus() const override { return u"off"_s; }
  QString autoHinzufuegen() const override { return u"Add car"_s; }
  QString autoLoeschen() const override { return u"Delete car"_s; }
  QString autoLoeschenBestaetigen() const override { return u"Confirm deleting the car"_s; }
  QString bei100PFehlerWeiterLaden() const override {
    return u"Keep charging after a 100% error"_s;
  }
  QString beiBewegung() const override { return u"On movement"_s; }
  QString beiSendeKlimastart() const override { return u"On sending climate start"_s; }
  QString beiSendeKlimastartError() const override { return u"On climate start error"_s; }
  QString beiSendeLadenStart() const override { return u"On sending charge start"_s; }
  QString benachrichtigungen() const override { return u"Notifications"_s; }
  QString datenbankUserAngelegt() const override { return u"Database user created"_s; }
  QString datenkompression() const override { return u"Data compression"_s; }
  QString datum() const override { return u"Date"_s; }
  QString donateWithPaypal() const override { return u"Donate with PayPal"_s; }
  QString gerneAlsKommentarBeiPayPal() const override {
    return u"Feel free to paste it as a comment on PayPal"_s;
  }
  QString keineFahrtenVorhanden() const override { return u"No trips yet"_s; }
  QString kilometer() const override { return u"Distance"_s; }
  QString klimaLaeuft() const override { return u"Climate running"_s; }
  QString kmStand() const override { return u"Odometer"_s; }
  QString kwhGeladen() const override { return u"kWh\ncharged"_s; }
  QString ladenStartKommtNoch() const override { return u"Charge start (coming soon)"_s; }
  QString loeschenUndBeenden() const override { return u"Delete & quit"_s; }
  QString lokaleAppDatenLoeschen() const override { return u"Delete local app data"_s; }
  QString neuerApiKey() const override { return u"New API key"_s; }
  QString passwortAendern() const override { return u"Change password"_s; }
  QString proxyIstAktiv() const override { return u"Proxy is active"_s; }
  QString proxyIstAus() const override { return u"Proxy is off"_s; }
  QString resetFcmToken() const override { return u"Reset FCM token"_s; }
  QString routeZumAuto() const override { return u"Route to the car"_s; }
  QString serverAngaben() const override { return u"Server details"_s; }
  QString serverLogLoeschen() const override { return u"Delete server log"_s; }
  QString standortWirdAbgerufen() const override { return u"Getting the location..."_s; }
  // Wraps the name in straight single quotes and closes with a question mark, so "Blue" gives "Are
  // you sure you want to delete the car 'Blue'?".
  QString autoLoeschenFrage(const QString& autoName) const override {
    return u"Are you sure you want to delete the car '"_s + autoName + u"'?"_s;
  }
  // This matches what beendenXAm(80) builds below, "End" + "80" + " at", so both paths give "End80
  // at".
  QString beenden80Am() const override { return u"End80 at"_s; }
  QString beendenAm() const override { return u"End at"_s; }
  QString befehl() const override { return u"Command"_s; }
  QString beginnenAm() const override { return u"Start at"_s; }
  QString beschriftungAendern() const override { return u"Change label"_s; }
  QString bitteAnzahlDerDeltaMinutenAngeben() const override {
    return u"Please enter the number of delta minutes"_s;
  }
  QString bitteAppBeendenUndNeuStarten() const override {
    return u"Please close and restart the app"_s;
  }
  QString bitteDenVerbrauchAngeben() const override {
    return u"Please enter the consumption, e.g., 14.5"_s;
  }
  QString bitteEinenBenutzernamenEingeben() const override { return u"Please enter a username"_s; }
  QString bitteEineZahlGr0Eingeben() const override {
    return u"Please enter a number greater than 0"_s;
  }
  QString bitteEinPasswortEingeben() const override { return u"Please enter a password"_s; }
  QString bitteVINEingeben() const override { return u"Please enter VIN"_s; }
  QString cappuccino() const override { return u"Cappuccino"_s; }
  QString cappuccinoUnterstuetzung() const override { return u"Cappuccino Support"_s; }
  QString clipboard() const override { return u"Clipboard"_s; }
  QString daciaAnmeldedaten() const override { return u"Dacia Login Data"_s; }
  QString daciaAnmeldung() const override { return u"Dacia Login"_s; }
  QString damitIchWeiss() const override { return u"so that I know"_s; }
  QString dankeFuerDenCappuccino() const override { return u"Thanks for the cappuccino"_s; }
  QString daten() const override { return u"Data"_s; }
  QString deleteText() const override { return u"Delete"_s; }
  QString deltaMinutenBeimLaden() const override { return u"Delta minutes when charging"_s; }
  QString derButtonKopiertDieInformation() const override {
    return u"The button copies the information"_s;
  }
  QString durchschnittsverbrauchInKW() const override { return u"Average consumption in kWh"_s; }
  QString einrichten() const override { return u"Set up"_s; }
  QString euernUsernamen() const override { return u"your username"_s; }
  QString externeLadesteuerungErlauben() const override {
    return u"Allow external charge control"_s;
  }
  QString fehler() const override { return u"Error"_s; }
  // The forum address from the current service settings follows "Also from ", read again on every
  // call.
  QString gerneAuchVomForum() const override { return u"Also from "_s + forumAddress(); }
  QString inZwischenablage() const override { return u"Copy to clipboard"_s; }
  QString ja() const override { return u"yes"_s; }
  QString kannNichtBestimmtWerden() const override { return u"Cannot be determined"_s; }
  QString keinProgramm() const override { return u"No Program"_s; }
  QString kilometerstand() const override { return u"Mileage"_s; }
  QString klimaanlage() const override { return u"Air conditioning"_s; }
  QString klimaanlageHeizung() const override { return u"Air conditioning/heating:"_s; }
  QString klimaanlageProgrammieren() const override { return u"Schedule air conditioning"_s; }
  QString klimaDatumZeit() const override { return u"Climate date/time"_s; }
  QString klimastartAufgenommen() const override { return u"Climate Start Recorded"_s; }
  QString konfiguration() const override { return u"Configuration"_s; }
  QString konfigurationProxyserver() const override { return u"Server Configuration"_s; }
  QString ladebegrenzung() const override { return u"Charge limit"_s; }
  QString ladeDatumUhrzeitAnzeigen() const override { return u"Show charge date & time"_s; }
  QString ladegrenzeImmerAktiv() const override { return u"Charge limit always active"_s; }
  QString ladekonfiguration() const override { return u"Charge Configuration"_s; }
  QString ladenBeginntUm() const override { return u"Charging starts at"_s; }
  QString ladenProgrammieren() const override { return u"Schedule charging"_s; }
  QString ladenstartenImmerAktiv() const override { return u"Charge start always active"_s; }
  QString ladenStartenWurdeGesendet() const override { return u"Charge Start Sent"_s; }
  QString ladenStoppenWurdeGesendet() const override { return u"Charge Stop Sent"_s; }
  QString ladeprogramm() const override { return u"Charge program"_s; }
  QString ladestatus() const override { return u"Charge status"_s; }
  QString land() const override { return u"Country"_s; }
  QString letzteAbfrageDS() const override { return u"Last query DS:"_s; }
  QString letzteAbfrageProxy() const override { return u"Last query proxy:"_s; }
  QString letzteAenderung() const override { return u"Last change"_s; }
  QString letzterKontaktDS() const override { return u"Last contact DS:"_s; }
  QString log() const override { return u"Log"_s; }
  QString loginName() const override { return u"Login name"_s; }
  QString loglevelAusfuehrlich() const override { return u"Log level: verbose"_s; }
  QString nein() const override { return u"no"_s; }
  QString nichtAngeschlossen() const override { return u"Not Connected"_s; }
  QString ok() const override { return u"OK"_s; }
  QString passwort() const override { return u"Password"_s; }
  QString programmAusOhneNeuinitInMinuten() const override {
    return u"Program off without reinitialization, in minutes"_s;
  }
  QString reichweite() const override { return u"Range"_s; }
  QString sofortLaden() const override { return u"Charge now"_s; }
  QString sofortLadenButtonGedrueckt() const override {
    return u"Charge Immediately Button Pressed"_s;
  }
  QString sofortStarten() const override { return u"Start now"_s; }
  QString speichern() const override { return u"Save"_s; }
  QString sprache() const override { return u"Language"_s; }
  QString statistikeintraege() const override { return u"Statistics entries"_s; }
  QString stecker() const override { return u"Plug:"_s; }
  QString stop() const override { return u"Stop"_s; }
  QString stopButtonGedrueckt() const override { return u"Stop Button Pressed"_s; }
  QString testAnmeldung() const override { return u"Test login"_s; }
  QString testnachrichtenSenden() const override { return u"Send test messages"_s; }
  QString unbekannt() const override { return u"Unknown"_s; }
  QString userAnlegen() const override { return u"Create user"_s; }
  QString userLoeschen() const override { return u"Delete user"_s; }
  QString vollIn() const override { return u"Full in"_s; }
  QString vordergrundButton() const override { return u"Foreground button pressed"_s; }
  QString warnung() const override { return u"⚠️ Warning"_s; }
  QString wiederholung() const override { return u"Repeat:"_s; }
  QString wirdGeladen() const override { return u"is charging"_s; }
  QString wirdNichtGeladen() const override { return u"is not charging"_s; }
  QString woherDerappuccinoKommt() const override {
    return u"where the cappuccino comes from :)"_s;
  }
  QString zeilen() const override { return u"Lines"_s; }
  QString zeitDatenabrufNachBefehlInSekunden() const override {
    return u"Data fetch delay after a command, in seconds"_s;
  }
  QString zeitRefreshScreenInSekunden() const override {
    return u"Screen refresh time in seconds"_s;
  }
  // Keeps the trailing space after the colon, like the German text, so an appended count reads
  // "Number of climate starts: 4".
  QString anzahlKlimastarts() const override { return u"Number of climate starts: "_s; }
  QString ausgeschaltetBis() const override { return u"Switched off until:"_s; }
  QString benachrichtigungAkkuVoll() const override { return u"Notify when battery is full"_s; }
  QString daciaServerKontakt() const override { return u"Dacia server contact"_s; }
  QString einmalig() const override { return u"Once"_s; }
  QString konfigurieren() const override { return u"Configure"_s; }
  QString kontaktAn() const override { return u"On"_s; }
  QString kontaktAus() const override { return u"Off"_s; }
  QString ladeDatumZeit() const override { return u"Charge date/time"_s; }
  QString ladenAb() const override { return u"Charge from"_s; }
  QString langDrueckenZumBearbeiten() const override { return u"Long press to edit"_s; }
  QString programm() const override { return u"Program: "_s; }
  QString prozentEingabe() const override { return u"Percent (0-100)"_s; }
  QString prozentwertEingeben() const override { return u"Enter percentage"_s; }
  QString serverabfrageUnterbrechung() const override { return u"Server query pause"_s; }
  QString stundenEingeben() const override { return u"Enter hours"_s; }
  QString wiederholungWahl() const override { return u"Repeat"_s; }
  QString akkustandLetzteLadung() const override { return u"Battery at last charge"_s; }
  QString benachrichtigung() const override { return u"Notification"_s; }
  QString gefahreneKm() const override { return u"Kilometres driven"_s; }
  QString hilfe() const override { return u"Help"_s; }
  QString karte() const override { return u"Map"_s; }
  QString kmStandLetzteLadung() const override { return u"Mileage at last charge"_s; }
  QString kwhPro100km() const override { return u"kWh/100 km"_s; }
  QString nachrichtBewegung() const override { return u"Message on movement"_s; }
  QString naechsteAbfrageDS() const override { return u"Next query DS:"_s; }
  QString seitLetzterLadungVom() const override { return u"Since the last charge on"_s; }
  QString statistik() const override { return u"Statistics"_s; }
  QString unterbrechung() const override { return u"Pause"_s; }
  QString zweithandyHinzufuegen() const override { return u"Add second phone"_s; }
  QString zweithandyKoppeln() const override { return u"Pair second phone"_s; }
  QString verbrauchInKw() const override { return u"Consumption in kW:"_s; }
  // Leaving a form whose input does not pass its checks.
  QString aenderungenVerwerfen() const override { return u"Discard changes?"_s; }
  QString eingabenNichtGueltig() const override {
    return u"Not all entries are valid, so the changes cannot be saved."_s;
  }
  QString verwerfen() const override { return u"Discard"_s; }
  QString weiterBearbeiten() const override { return u"Keep editing"_s; }

  // The climate start text is appended unchanged after the colon-space, so "08:15" gives "Battery
  // value estimated. Climate start: 08:15".
  QString akkuwertGeschaetzt(const QString& klimastart) const override {
    return u"Battery value estimated. Climate start: "_s + klimastart;
  }
  // For 80 this gives "Up to 80%", with no space before the percent sign.
  QString bis(int percent) const override { return u"Up to "_s + number(percent) + u'%'; }
  // Unlike the German wording, the bound ends the sentence here, so 100 gives "Please enter a
  // number between 0 and 100".
  QString bitte0KlzahlKleingeben(int upperBound) const override {
    return u"Please enter a number between 0 and "_s + number(upperBound);
  }
  // The counter is appended after a space, so 2 gives "Climate Start Sent 2".
  QString klimastartGesendet(int counter) const override {
    return u"Climate Start Sent "_s + number(counter);
  }
  // Colon-space join, so "Start" gives "Charge Command Sent: Start".
  QString ladebefehlGesendet(const QString& command) const override {
    return u"Charge Command Sent: "_s + command;
  }
  // Space-only join with no colon, so "X" gives "Charge-Stop Sent X".
  QString ladenStopGesendet(const QString& command) const override {
    return u"Charge-Stop Sent "_s + command;
  }
  // Caller-formatted duration plus the unit, so "1.5" gives "1.5 Hours".
  QString stunden(const QString& duration) const override { return duration + u" Hours"_s; }
  // Caller-formatted time plus the word, so "07:30" gives "07:30 o'clock".
  QString uhr(const QString& clockTime) const override { return clockTime + u" o'clock"_s; }
  // Shared helper, so 42 gives "42 km".
  QString km(int kilometres) const override { return kilometresText(kilometres); }
  // Word and number with no space between them, so 80 gives "End80 at", which matches beenden80Am.
  QString beendenXAm(int percent) const override { return u"End"_s + number(percent) + u" at"_s; }
  // The count comes first with the unit after it, so 3 gives "3 h off".
  QString stundenAus(int hours) const override { return number(hours) + u" h off"_s; }
};

// Spanish.
class AppLocalizationsEs final : public AppLocalizations {
 public:
  // The Spanish table, made by lookupAppLocalizations for "es". The constructor passes that code
  // to the AppLocalizations base, like every table here.
  AppLocalizationsEs() : AppLocalizations(u"es"_s) {}

  // Both cancel methods share one word in this table.
  QString abbrechen() const override { return u"Cancelar"_s; }
  QString abbruch() const override { return u"Cancelar"_s; }
  QString abfragezyklusInMinuten() const override { return u"Intervalo de consulta en minutos"_s; }
  QString abschaltung100PDurchApp() const override { return u"Corte al 100 % por la app"_s; }
  QString adressName() const override { return u"Dirección"_s; }
  QString akkufuellstand() const override { return u"Nivel de batería"_s; }
  QString akkuLadegrenzeErreicht() const override { return u"Límite de carga alcanzado"_s; }
  QString alleLokalenDatenLoeschenFrage() const override {
    return u"¿Seguro que quiere borrar TODOS los perfiles y datos locales de la app?"_s;
  }
  QString allesOk() const override { return u"Todo correcto"_s; }
  // The on/off words here are full adjectives rather than short tokens. They are longer than their
  // German and English counterparts, so a layout must allow for the extra width.
  QString an() const override { return u"encendido"_s; }
  QString angeschlossen() const override { return u"Conectado"_s; }
  QString anleitungZurApp() const override { return u"Manual de la app"_s; }
  QString anmeldeProbleme() const override { return u"Problemas de inicio de sesión"_s; }
  QString anzahlDerLogeintraege() const override { return u"Número de entradas del registro"_s; }
  QString apiKeyFuerExterneSteuerung() const override {
    return u"Clave API para control externo"_s;
  }
  QString apiKeyKopieren() const override { return u"Copiar clave API"_s; }
  QString apiKeyWurdeKopiert() const override { return u"Clave API copiada"_s; }
  QString aus() const override { return u"apagado"_s; }
  QString autoHinzufuegen() const override { return u"Añadir coche"_s; }
  QString autoLoeschen() const override { return u"Borrar coche"_s; }
  QString autoLoeschenBestaetigen() const override { return u"Confirmar borrado del coche"_s; }
  QString bei100PFehlerWeiterLaden() const override {
    return u"Seguir cargando tras un error al 100%"_s;
  }
  QString beiBewegung() const override { return u"Al moverse"_s; }
  QString beiSendeKlimastart() const override { return u"Al enviar el arranque del clima"_s; }
  QString beiSendeKlimastartError() const override {
    return u"Error al enviar el arranque del clima"_s;
  }
  QString beiSendeLadenStart() const override { return u"Al enviar el inicio de carga"_s; }
  QString benachrichtigungen() const override { return u"Notificaciones"_s; }
  QString datenbankUserAngelegt() const override { return u"Usuario de la base de datos creado"_s; }
  QString datenkompression() const override { return u"Compresión de datos"_s; }
  QString datum() const override { return u"Fecha"_s; }
  QString donateWithPaypal() const override { return u"Donar con PayPal"_s; }
  QString gerneAlsKommentarBeiPayPal() const override {
    return u"Puede pegarlo como comentario en PayPal"_s;
  }
  QString keineFahrtenVorhanden() const override { return u"No hay viajes"_s; }
  QString kilometer() const override { return u"Distancia"_s; }
  QString klimaLaeuft() const override { return u"Climatización en marcha"_s; }
  QString kmStand() const override { return u"Cuentakilómetros"_s; }
  QString kwhGeladen() const override { return u"kWh\ncargados"_s; }
  QString ladenStartKommtNoch() const override { return u"Inicio de carga (próximamente)"_s; }
  QString loeschenUndBeenden() const override { return u"Borrar y salir"_s; }
  QString lokaleAppDatenLoeschen() const override { return u"Borrar datos locales de la app"_s; }
  QString neuerApiKey() const override { return u"Nueva clave API"_s; }
  QString passwortAendern() const override { return u"Cambiar contraseña"_s; }
  QString proxyIstAktiv() const override { return u"Proxy activo"_s; }
  QString proxyIstAus() const override { return u"Proxy desactivado"_s; }
  QString resetFcmToken() const override { return u"Restablecer token FCM"_s; }
  QString routeZumAuto() const override { return u"Ruta hasta el coche"_s; }
  QString serverAngaben() const override { return u"Datos del servidor"_s; }
  QString serverLogLoeschen() const override { return u"Borrar registro del servidor"_s; }
  QString standortWirdAbgerufen() const override { return u"Obteniendo la ubicación..."_s; }
  // Straight single quotes around the name, so "Azul" gives "¿Seguro que quiere borrar el coche
  // 'Azul'?". The opening inverted question mark is part of the fixed prefix.
  QString autoLoeschenFrage(const QString& autoName) const override {
    return u"¿Seguro que quiere borrar el coche '"_s + autoName + u"'?"_s;
  }
  // This matches beendenXAm(80) below, "Terminar (" + "80" + " %) el", including the space before
  // the percent sign.
  QString beenden80Am() const override { return u"Terminar (80 %) el"_s; }
  QString beendenAm() const override { return u"Terminar el"_s; }
  QString befehl() const override { return u"Orden"_s; }
  QString beginnenAm() const override { return u"Empezar el"_s; }
  QString beschriftungAendern() const override { return u"Cambiar etiqueta"_s; }
  QString bitteAnzahlDerDeltaMinutenAngeben() const override {
    return u"Indique el número de minutos delta"_s;
  }
  QString bitteAppBeendenUndNeuStarten() const override {
    return u"Cierre la aplicación y vuelva a abrirla"_s;
  }
  QString bitteDenVerbrauchAngeben() const override { return u"Indique el consumo, p. ej. 14.5"_s; }
  QString bitteEinenBenutzernamenEingeben() const override {
    return u"Introduzca un nombre de usuario"_s;
  }
  QString bitteEineZahlGr0Eingeben() const override {
    return u"Introduzca un número mayor que 0"_s;
  }
  QString bitteEinPasswortEingeben() const override { return u"Introduzca una contraseña"_s; }
  QString bitteVINEingeben() const override { return u"Introduzca el VIN"_s; }
  QString cappuccino() const override { return u"Capuchino"_s; }
  QString cappuccinoUnterstuetzung() const override { return u"Invítame a un capuchino"_s; }
  QString clipboard() const override { return u"Portapapeles"_s; }
  QString daciaAnmeldedaten() const override { return u"Datos de acceso de Dacia"_s; }
  QString daciaAnmeldung() const override { return u"Inicio de sesión en Dacia"_s; }
  QString damitIchWeiss() const override { return u"para saber"_s; }
  QString dankeFuerDenCappuccino() const override { return u"Gracias por el capuchino"_s; }
  QString daten() const override { return u"Datos"_s; }
  QString deleteText() const override { return u"Borrar"_s; }
  QString deltaMinutenBeimLaden() const override { return u"Minutos delta al cargar"_s; }
  QString derButtonKopiertDieInformation() const override {
    return u"El botón copia la información"_s;
  }
  QString durchschnittsverbrauchInKW() const override { return u"Consumo medio en kWh"_s; }
  QString einrichten() const override { return u"Configurar"_s; }
  QString euernUsernamen() const override { return u"vuestro nombre de usuario"_s; }
  QString externeLadesteuerungErlauben() const override {
    return u"Permitir el control de carga externo"_s;
  }
  QString fehler() const override { return u"Error"_s; }
  // The forum address from the current service settings is appended after a fixed phrase that ends
  // in a space.
  QString gerneAuchVomForum() const override {
    return u"Con gusto también desde el foro "_s + forumAddress();
  }
  QString inZwischenablage() const override { return u"Copiar al portapapeles"_s; }
  QString ja() const override { return u"sí"_s; }
  QString kannNichtBestimmtWerden() const override { return u"No se puede determinar"_s; }
  QString keinProgramm() const override { return u"Sin programa"_s; }
  QString kilometerstand() const override { return u"Kilometraje"_s; }
  QString klimaanlage() const override { return u"Climatización"_s; }
  QString klimaanlageHeizung() const override { return u"Climatización/calefacción:"_s; }
  QString klimaanlageProgrammieren() const override { return u"Programar la climatización"_s; }
  QString klimaDatumZeit() const override { return u"Fecha/hora de climatización"_s; }
  QString klimastartAufgenommen() const override { return u"Inicio de climatización registrado"_s; }
  QString konfiguration() const override { return u"Configuración"_s; }
  QString konfigurationProxyserver() const override { return u"Configuración del servidor"_s; }
  QString ladebegrenzung() const override { return u"Límite de carga"_s; }
  QString ladeDatumUhrzeitAnzeigen() const override { return u"Mostrar fecha y hora de carga"_s; }
  QString ladegrenzeImmerAktiv() const override { return u"Límite de carga siempre activo"_s; }
  QString ladekonfiguration() const override { return u"Configuración de carga"_s; }
  QString ladenBeginntUm() const override { return u"La carga empieza a las"_s; }
  QString ladenProgrammieren() const override { return u"Programar la carga"_s; }
  QString ladenstartenImmerAktiv() const override { return u"Inicio de carga siempre activo"_s; }
  QString ladenStartenWurdeGesendet() const override {
    return u"Se ha enviado el inicio de carga"_s;
  }
  QString ladenStoppenWurdeGesendet() const override {
    return u"Se ha enviado la parada de carga"_s;
  }
  QString ladeprogramm() const override { return u"Programa de carga"_s; }
  QString ladestatus() const override { return u"Estado de carga"_s; }
  QString land() const override { return u"País"_s; }
  QString letzteAbfrageDS() const override { return u"Última consulta DS:"_s; }
  QString letzteAbfrageProxy() const override { return u"Última consulta proxy:"_s; }
  QString letzteAenderung() const override { return u"Último cambio"_s; }
  QString letzterKontaktDS() const override { return u"Último contacto DS:"_s; }
  QString log() const override { return u"Registro"_s; }
  QString loginName() const override { return u"Nombre de usuario"_s; }
  QString loglevelAusfuehrlich() const override { return u"Nivel de registro: detallado"_s; }
  QString nein() const override { return u"no"_s; }
  QString nichtAngeschlossen() const override { return u"No conectado"_s; }
  QString ok() const override { return u"Aceptar"_s; }
  QString passwort() const override { return u"Contraseña"_s; }
  QString programmAusOhneNeuinitInMinuten() const override {
    return u"Programa apagado sin reinicialización, en minutos"_s;
  }
  QString reichweite() const override { return u"Autonomía"_s; }
  QString sofortLaden() const override { return u"Cargar ahora"_s; }
  QString sofortLadenButtonGedrueckt() const override { return u"Botón Cargar ahora pulsado"_s; }
  QString sofortStarten() const override { return u"Iniciar ahora"_s; }
  QString speichern() const override { return u"Guardar"_s; }
  QString sprache() const override { return u"Idioma"_s; }
  QString statistikeintraege() const override { return u"Entradas de estadística"_s; }
  QString stecker() const override { return u"Conector:"_s; }
  QString stop() const override { return u"Detener"_s; }
  QString stopButtonGedrueckt() const override { return u"Botón Detener pulsado"_s; }
  QString testAnmeldung() const override { return u"Probar inicio de sesión"_s; }
  QString testnachrichtenSenden() const override { return u"Enviar mensajes de prueba"_s; }
  QString unbekannt() const override { return u"Desconocido"_s; }
  QString userAnlegen() const override { return u"Crear usuario"_s; }
  QString userLoeschen() const override { return u"Borrar usuario"_s; }
  QString vollIn() const override { return u"Lleno en"_s; }
  QString vordergrundButton() const override { return u"Botón de primer plano pulsado"_s; }
  QString warnung() const override { return u"⚠️ Advertencia"_s; }
  QString wiederholung() const override { return u"Repetición:"_s; }
  QString wirdGeladen() const override { return u"cargando"_s; }
  QString wirdNichtGeladen() const override { return u"no está cargando"_s; }
  QString woherDerappuccinoKommt() const override { return u"de dónde viene el capuchino :)"_s; }
  QString zeilen() const override { return u"Líneas"_s; }
  QString zeitDatenabrufNachBefehlInSekunden() const override {
    return u"Espera de la consulta de datos tras una orden, en segundos"_s;
  }
  QString zeitRefreshScreenInSekunden() const override {
    return u"Tiempo de actualización de la pantalla en segundos"_s;
  }
  QString anzahlKlimastarts() const override { return u"Número de arranques del clima: "_s; }
  QString ausgeschaltetBis() const override { return u"Desactivado hasta:"_s; }
  QString benachrichtigungAkkuVoll() const override { return u"Aviso de batería llena"_s; }
  QString daciaServerKontakt() const override { return u"Contacto con el servidor Dacia"_s; }
  QString einmalig() const override { return u"Una vez"_s; }
  QString konfigurieren() const override { return u"Configurar"_s; }
  QString kontaktAn() const override { return u"Activado"_s; }
  QString kontaktAus() const override { return u"Desactivado"_s; }
  QString ladeDatumZeit() const override { return u"Fecha/hora de carga"_s; }
  QString ladenAb() const override { return u"Cargar desde"_s; }
  QString langDrueckenZumBearbeiten() const override { return u"Mantener pulsado para editar"_s; }
  QString programm() const override { return u"Programa: "_s; }
  QString prozentEingabe() const override { return u"Porcentaje (0-100)"_s; }
  QString prozentwertEingeben() const override { return u"Introducir porcentaje"_s; }
  QString serverabfrageUnterbrechung() const override {
    return u"Pausa de consultas al servidor"_s;
  }
  QString stundenEingeben() const override { return u"Introducir horas"_s; }
  QString wiederholungWahl() const override { return u"Repetición"_s; }
  QString akkustandLetzteLadung() const override { return u"Batería en la última carga"_s; }
  QString benachrichtigung() const override { return u"Notificación"_s; }
  QString gefahreneKm() const override { return u"Kilómetros recorridos"_s; }
  QString hilfe() const override { return u"Ayuda"_s; }
  QString karte() const override { return u"Mapa"_s; }
  QString kmStandLetzteLadung() const override { return u"Kilometraje en la última carga"_s; }
  QString kwhPro100km() const override { return u"kWh/100 km"_s; }
  QString nachrichtBewegung() const override { return u"Aviso de movimiento"_s; }
  QString naechsteAbfrageDS() const override { return u"Próxima consulta DS:"_s; }
  QString seitLetzterLadungVom() const override { return u"Desde la última carga del"_s; }
  QString statistik() const override { return u"Estadísticas"_s; }
  QString unterbrechung() const override { return u"Pausa"_s; }
  QString zweithandyHinzufuegen() const override { return u"Añadir segundo móvil"_s; }
  QString zweithandyKoppeln() const override { return u"Vincular segundo móvil"_s; }
  QString verbrauchInKw() const override { return u"Consumo en kW:"_s; }
  // Leaving a form whose input does not pass its checks.
  QString aenderungenVerwerfen() const override { return u"¿Descartar los cambios?"_s; }
  QString eingabenNichtGueltig() const override {
    return u"No todas las entradas son válidas, así que los cambios no se pueden guardar."_s;
  }
  QString verwerfen() const override { return u"Descartar"_s; }
  QString weiterBearbeiten() const override { return u"Seguir editando"_s; }

  // The climate start text follows the colon-space unchanged, so "08:15" gives "Valor de batería
  // estimado. Inicio de climatización: 08:15".
  QString akkuwertGeschaetzt(const QString& klimastart) const override {
    return u"Valor de batería estimado. Inicio de climatización: "_s + klimastart;
  }
  // For 80 this gives "Hasta 80%". There is no space before the sign here, although beendenXAm in
  // this table puts one there.
  QString bis(int percent) const override { return u"Hasta "_s + number(percent) + u'%'; }
  // The bound ends the sentence, so 100 gives "Introduzca un número entre 0 y 100".
  QString bitte0KlzahlKleingeben(int upperBound) const override {
    return u"Introduzca un número entre 0 y "_s + number(upperBound);
  }
  // The counter is appended after a space, so 5 gives "Inicio de climatización enviado 5".
  QString klimastartGesendet(int counter) const override {
    return u"Inicio de climatización enviado "_s + number(counter);
  }
  // Colon-space join, so "Start" gives "Orden de carga enviada: Start".
  QString ladebefehlGesendet(const QString& command) const override {
    return u"Orden de carga enviada: "_s + command;
  }
  // Space-only join, so "X" gives "Parada de carga enviada X".
  QString ladenStopGesendet(const QString& command) const override {
    return u"Parada de carga enviada "_s + command;
  }
  // Caller-formatted duration plus the unit, so "2" gives "2 horas".
  QString stunden(const QString& duration) const override { return duration + u" horas"_s; }
  // Appends " h" instead of a word, so "07:30" gives "07:30 h".
  QString uhr(const QString& clockTime) const override { return clockTime + u" h"_s; }
  // Shared helper, so 7 gives "7 km".
  QString km(int kilometres) const override { return kilometresText(kilometres); }
  // The number sits inside parentheses with a space before the percent sign, so 80 gives "Terminar
  // (80 %) el", the same as beenden80Am.
  QString beendenXAm(int percent) const override {
    return u"Terminar ("_s + number(percent) + u" %) el"_s;
  }
  // 6 gives "6 h desactivado".
  QString stundenAus(int hours) const override { return number(hours) + u" h desactivado"_s; }
};

// French.
class AppLocalizationsFr final : public AppLocalizations {
 public:
  // The French table, made by lookupAppLocalizations for "fr". Several texts here put a space
  // before a colon or question mark, so appended values come after " : ".
  AppLocalizationsFr() : AppLocalizations(u"fr"_s) {}

  // Both cancel methods share one word in this table.
  QString abbrechen() const override { return u"Annuler"_s; }
  QString abbruch() const override { return u"Annuler"_s; }
  QString abfragezyklusInMinuten() const override {
    return u"Intervalle d'interrogation en minutes"_s;
  }
  QString abschaltung100PDurchApp() const override { return u"Arrêt à 100 % par l'app"_s; }
  QString adressName() const override { return u"Adresse"_s; }
  QString akkufuellstand() const override { return u"Niveau de batterie"_s; }
  QString akkuLadegrenzeErreicht() const override { return u"Limite de charge atteinte"_s; }
  QString alleLokalenDatenLoeschenFrage() const override {
    return u"Voulez-vous vraiment supprimer TOUS les profils et données locales de l'app ?"_s;
  }
  QString allesOk() const override { return u"Tout est en ordre"_s; }
  QString an() const override { return u"allumé"_s; }
  QString angeschlossen() const override { return u"Branché"_s; }
  QString anleitungZurApp() const override { return u"Mode d'emploi de l'app"_s; }
  QString anmeldeProbleme() const override { return u"Problèmes de connexion"_s; }
  QString anzahlDerLogeintraege() const override { return u"Nombre d'entrées du journal"_s; }
  QString apiKeyFuerExterneSteuerung() const override {
    return u"Clé API pour le pilotage externe"_s;
  }
  QString apiKeyKopieren() const override { return u"Copier la clé API"_s; }
  QString apiKeyWurdeKopiert() const override { return u"Clé API copiée"_s; }
  QString aus() const override { return u"éteint"_s; }
  QString autoHinzufuegen() const override { return u"Ajouter une voiture"_s; }
  QString autoLoeschen() const override { return u"Supprimer la voiture"_s; }
  QString autoLoeschenBestaetigen() const override {
    return u"Confirmer la suppression de la voiture"_s;
  }
  QString bei100PFehlerWeiterLaden() const override {
    return u"Continuer la charge après une erreur à 100 %"_s;
  }
  QString beiBewegung() const override { return u"En cas de mouvement"_s; }
  QString beiSendeKlimastart() const override {
    return u"À l'envoi du démarrage de la climatisation"_s;
  }
  QString beiSendeKlimastartError() const override {
    return u"Erreur d'envoi du démarrage de la climatisation"_s;
  }
  QString beiSendeLadenStart() const override { return u"À l'envoi du début de charge"_s; }
  QString benachrichtigungen() const override { return u"Notifications"_s; }
  QString datenbankUserAngelegt() const override { return u"Utilisateur de la base créé"_s; }
  QString datenkompression() const override { return u"Compression des données"_s; }
  QString datum() const override { return u"Date"_s; }
  QString donateWithPaypal() const override { return u"Faire un don avec PayPal"_s; }
  QString gerneAlsKommentarBeiPayPal() const override {
    return u"À coller en commentaire sur PayPal"_s;
  }
  QString keineFahrtenVorhanden() const override { return u"Aucun trajet"_s; }
  QString kilometer() const override { return u"Distance"_s; }
  QString klimaLaeuft() const override { return u"Climatisation en marche"_s; }
  QString kmStand() const override { return u"Compteur"_s; }
  QString kwhGeladen() const override { return u"kWh\nchargés"_s; }
  QString ladenStartKommtNoch() const override { return u"Début de charge (bientôt)"_s; }
  QString loeschenUndBeenden() const override { return u"Supprimer et quitter"_s; }
  QString lokaleAppDatenLoeschen() const override { return u"Supprimer les données locales"_s; }
  QString neuerApiKey() const override { return u"Nouvelle clé API"_s; }
  QString passwortAendern() const override { return u"Changer le mot de passe"_s; }
  QString proxyIstAktiv() const override { return u"Proxy actif"_s; }
  QString proxyIstAus() const override { return u"Proxy désactivé"_s; }
  QString resetFcmToken() const override { return u"Réinitialiser le jeton FCM"_s; }
  QString routeZumAuto() const override { return u"Itinéraire vers la voiture"_s; }
  QString serverAngaben() const override { return u"Données du serveur"_s; }
  QString serverLogLoeschen() const override { return u"Effacer le journal du serveur"_s; }
  QString standortWirdAbgerufen() const override { return u"Localisation en cours..."_s; }
  // Uses guillemets with a space inside each one, so "Bleue" gives "Voulez-vous vraiment supprimer
  // la voiture « Bleue » ?".
  QString autoLoeschenFrage(const QString& autoName) const override {
    return u"Voulez-vous vraiment supprimer la voiture « "_s + autoName + u" » ?"_s;
  }
  // This matches beendenXAm(80), "Terminer (" + "80" + " %) le".
  QString beenden80Am() const override { return u"Terminer (80 %) le"_s; }
  QString beendenAm() const override { return u"Terminer le"_s; }
  QString befehl() const override { return u"Commande"_s; }
  QString beginnenAm() const override { return u"Commencer le"_s; }
  QString beschriftungAendern() const override { return u"Modifier le libellé"_s; }
  QString bitteAnzahlDerDeltaMinutenAngeben() const override {
    return u"Veuillez indiquer le nombre de minutes delta"_s;
  }
  QString bitteAppBeendenUndNeuStarten() const override {
    return u"Veuillez fermer puis redémarrer l'application"_s;
  }
  QString bitteDenVerbrauchAngeben() const override {
    return u"Veuillez indiquer la consommation, p. ex. 14.5"_s;
  }
  QString bitteEinenBenutzernamenEingeben() const override {
    return u"Veuillez saisir un nom d'utilisateur"_s;
  }
  QString bitteEineZahlGr0Eingeben() const override {
    return u"Veuillez saisir un nombre supérieur à 0"_s;
  }
  QString bitteEinPasswortEingeben() const override { return u"Veuillez saisir un mot de passe"_s; }
  QString bitteVINEingeben() const override { return u"Veuillez saisir le VIN"_s; }
  QString cappuccino() const override { return u"Cappuccino"_s; }
  QString cappuccinoUnterstuetzung() const override { return u"Offrez-moi un cappuccino"_s; }
  QString clipboard() const override { return u"Presse-papiers"_s; }
  QString daciaAnmeldedaten() const override { return u"Identifiants Dacia"_s; }
  QString daciaAnmeldung() const override { return u"Connexion Dacia"_s; }
  QString damitIchWeiss() const override { return u"pour que je sache"_s; }
  QString dankeFuerDenCappuccino() const override { return u"Merci pour le cappuccino"_s; }
  QString daten() const override { return u"Données"_s; }
  QString deleteText() const override { return u"Supprimer"_s; }
  QString deltaMinutenBeimLaden() const override { return u"Minutes delta pendant la charge"_s; }
  QString derButtonKopiertDieInformation() const override {
    return u"Le bouton copie l'information"_s;
  }
  QString durchschnittsverbrauchInKW() const override { return u"Consommation moyenne en kWh"_s; }
  QString einrichten() const override { return u"Configurer"_s; }
  QString euernUsernamen() const override { return u"votre nom d'utilisateur"_s; }
  QString externeLadesteuerungErlauben() const override {
    return u"Autoriser le pilotage externe de la charge"_s;
  }
  QString fehler() const override { return u"Erreur"_s; }
  // The forum address from the current service settings follows the fixed phrase and its trailing
  // space.
  QString gerneAuchVomForum() const override {
    return u"Volontiers aussi depuis le forum "_s + forumAddress();
  }
  QString inZwischenablage() const override { return u"Copier dans le presse-papiers"_s; }
  QString ja() const override { return u"oui"_s; }
  QString kannNichtBestimmtWerden() const override { return u"Impossible à déterminer"_s; }
  QString keinProgramm() const override { return u"Aucun programme"_s; }
  QString kilometerstand() const override { return u"Kilométrage"_s; }
  QString klimaanlage() const override { return u"Climatisation"_s; }
  QString klimaanlageHeizung() const override { return u"Climatisation/chauffage :"_s; }
  QString klimaanlageProgrammieren() const override { return u"Programmer la climatisation"_s; }
  QString klimaDatumZeit() const override { return u"Date/heure de climatisation"_s; }
  QString klimastartAufgenommen() const override {
    return u"Démarrage de la climatisation enregistré"_s;
  }
  QString konfiguration() const override { return u"Paramètres"_s; }
  QString konfigurationProxyserver() const override { return u"Configuration du serveur"_s; }
  QString ladebegrenzung() const override { return u"Limite de charge"_s; }
  QString ladeDatumUhrzeitAnzeigen() const override {
    return u"Afficher la date et l'heure de charge"_s;
  }
  QString ladegrenzeImmerAktiv() const override { return u"Limite de charge toujours active"_s; }
  QString ladekonfiguration() const override { return u"Configuration de la charge"_s; }
  QString ladenBeginntUm() const override { return u"La charge commence à"_s; }
  QString ladenProgrammieren() const override { return u"Programmer la charge"_s; }
  QString ladenstartenImmerAktiv() const override {
    return u"Démarrage de la charge toujours actif"_s;
  }
  QString ladenStartenWurdeGesendet() const override { return u"Démarrage de la charge envoyé"_s; }
  QString ladenStoppenWurdeGesendet() const override { return u"Arrêt de la charge envoyé"_s; }
  QString ladeprogramm() const override { return u"Programme de charge"_s; }
  QString ladestatus() const override { return u"État de charge"_s; }
  QString land() const override { return u"Pays"_s; }
  // The space before the colon is part of the literal. Labels in this table therefore read "… DS
  // :" while the other tables read "… DS:".
  QString letzteAbfrageDS() const override { return u"Dernière requête DS :"_s; }
  QString letzteAbfrageProxy() const override { return u"Dernière requête proxy :"_s; }
  QString letzteAenderung() const override { return u"Dernière modification"_s; }
  QString letzterKontaktDS() const override { return u"Dernier contact DS :"_s; }
  QString log() const override { return u"Journal"_s; }
  QString loginName() const override { return u"Identifiant"_s; }
  QString loglevelAusfuehrlich() const override { return u"Niveau de journal : détaillé"_s; }
  QString nein() const override { return u"non"_s; }
  QString nichtAngeschlossen() const override { return u"Non branché"_s; }
  QString ok() const override { return u"OK"_s; }
  QString passwort() const override { return u"Mot de passe"_s; }
  QString programmAusOhneNeuinitInMinuten() const override {
    return u"Programme arrêté sans réinitialisation, en minutes"_s;
  }
  QString reichweite() const override { return u"Autonomie"_s; }
  QString sofortLaden() const override { return u"Charger maintenant"_s; }
  QString sofortLadenButtonGedrueckt() const override {
    return u"Bouton Charger maintenant appuyé"_s;
  }
  QString sofortStarten() const override { return u"Démarrer maintenant"_s; }
  QString speichern() const override { return u"Enregistrer"_s; }
  QString sprache() const override { return u"Langue"_s; }
  QString statistikeintraege() const override { return u"Entrées de statistiques"_s; }
  QString stecker() const override { return u"Prise :"_s; }
  QString stop() const override { return u"Arrêter"_s; }
  QString stopButtonGedrueckt() const override { return u"Bouton Arrêter appuyé"_s; }
  QString testAnmeldung() const override { return u"Tester la connexion"_s; }
  QString testnachrichtenSenden() const override { return u"Envoyer des messages de test"_s; }
  QString unbekannt() const override { return u"Inconnu"_s; }
  QString userAnlegen() const override { return u"Créer l'utilisateur"_s; }
  QString userLoeschen() const override { return u"Supprimer l'utilisateur"_s; }
  QString vollIn() const override { return u"Pleine dans"_s; }
  QString vordergrundButton() const override { return u"Bouton de premier plan appuyé"_s; }
  QString warnung() const override { return u"⚠️ Avertissement"_s; }
  QString wiederholung() const override { return u"Répétition :"_s; }
  QString wirdGeladen() const override { return u"en charge"_s; }
  QString wirdNichtGeladen() const override { return u"pas en charge"_s; }
  QString woherDerappuccinoKommt() const override { return u"d'où vient le cappuccino :)"_s; }
  QString zeilen() const override { return u"Lignes"_s; }
  QString zeitDatenabrufNachBefehlInSekunden() const override {
    return u"Délai de récupération des données après une commande, en secondes"_s;
  }
  QString zeitRefreshScreenInSekunden() const override {
    return u"Délai d'actualisation de l'écran en secondes"_s;
  }
  QString anzahlKlimastarts() const override {
    return u"Nombre de démarrages de la climatisation : "_s;
  }
  QString ausgeschaltetBis() const override { return u"Désactivé jusqu'au :"_s; }
  QString benachrichtigungAkkuVoll() const override { return u"Notification batterie pleine"_s; }
  QString daciaServerKontakt() const override { return u"Contact avec le serveur Dacia"_s; }
  QString einmalig() const override { return u"Une fois"_s; }
  QString konfigurieren() const override { return u"Configurer"_s; }
  QString kontaktAn() const override { return u"Activé"_s; }
  QString kontaktAus() const override { return u"Désactivé"_s; }
  QString ladeDatumZeit() const override { return u"Date/heure de charge"_s; }
  QString ladenAb() const override { return u"Charger à partir de"_s; }
  QString langDrueckenZumBearbeiten() const override { return u"Appui long pour modifier"_s; }
  QString programm() const override { return u"Programme : "_s; }
  QString prozentEingabe() const override { return u"Pourcentage (0-100)"_s; }
  QString prozentwertEingeben() const override { return u"Saisir le pourcentage"_s; }
  QString serverabfrageUnterbrechung() const override { return u"Pause des requêtes au serveur"_s; }
  QString stundenEingeben() const override { return u"Saisir les heures"_s; }
  QString wiederholungWahl() const override { return u"Répétition"_s; }
  QString akkustandLetzteLadung() const override { return u"Batterie à la dernière charge"_s; }
  QString benachrichtigung() const override { return u"Notifications"_s; }
  QString gefahreneKm() const override { return u"Kilomètres parcourus"_s; }
  QString hilfe() const override { return u"Aide"_s; }
  QString karte() const override { return u"Carte"_s; }
  QString kmStandLetzteLadung() const override { return u"Kilométrage à la dernière charge"_s; }
  QString kwhPro100km() const override { return u"kWh/100 km"_s; }
  QString nachrichtBewegung() const override { return u"Message de déplacement"_s; }
  QString naechsteAbfrageDS() const override { return u"Prochaine requête DS :"_s; }
  QString seitLetzterLadungVom() const override { return u"Depuis la dernière charge du"_s; }
  QString statistik() const override { return u"Statistiques"_s; }
  QString unterbrechung() const override { return u"Interruption"_s; }
  QString zweithandyHinzufuegen() const override { return u"Ajouter un second téléphone"_s; }
  QString zweithandyKoppeln() const override { return u"Associer le second téléphone"_s; }
  QString verbrauchInKw() const override { return u"Consommation en kW :"_s; }
  // Leaving a form whose input does not pass its checks.
  QString aenderungenVerwerfen() const override { return u"Abandonner les modifications ?"_s; }
  QString eingabenNichtGueltig() const override {
    return u"Certaines saisies ne sont pas valides, les modifications ne peuvent donc pas être enregistrées."_s;
  }
  QString verwerfen() const override { return u"Abandonner"_s; }
  QString weiterBearbeiten() const override { return u"Continuer la saisie"_s; }

  // The climate start text is appended after " : ", so "08:15" gives "… climatisation : 08:15".
  QString akkuwertGeschaetzt(const QString& klimastart) const override {
    return u"Valeur de batterie estimée. Démarrage de la climatisation : "_s + klimastart;
  }
  // For 80 this gives "Jusqu'à 80%", with no space before the sign, unlike beendenXAm in this
  // table.
  QString bis(int percent) const override { return u"Jusqu'à "_s + number(percent) + u'%'; }
  // The bound ends the sentence, so 100 gives "Veuillez saisir un nombre entre 0 et 100".
  QString bitte0KlzahlKleingeben(int upperBound) const override {
    return u"Veuillez saisir un nombre entre 0 et "_s + number(upperBound);
  }
  // 1 gives "Démarrage de la climatisation envoyé 1".
  QString klimastartGesendet(int counter) const override {
    return u"Démarrage de la climatisation envoyé "_s + number(counter);
  }
  // Joined with a spaced colon, so "Start" gives "Commande de charge envoyée : Start".
  QString ladebefehlGesendet(const QString& command) const override {
    return u"Commande de charge envoyée : "_s + command;
  }
  // Space-only join, so "X" gives "Arrêt de la charge envoyé X".
  QString ladenStopGesendet(const QString& command) const override {
    return u"Arrêt de la charge envoyé "_s + command;
  }
  // "3" gives "3 heures".
  QString stunden(const QString& duration) const override { return duration + u" heures"_s; }
  // Appends " h", so "07:30" gives "07:30 h".
  QString uhr(const QString& clockTime) const override { return clockTime + u" h"_s; }
  // Shared helper, so 15 gives "15 km".
  QString km(int kilometres) const override { return kilometresText(kilometres); }
  // The space before the percent sign sits inside the parentheses, so 80 gives "Terminer (80 %)
  // le".
  QString beendenXAm(int percent) const override {
    return u"Terminer ("_s + number(percent) + u" %) le"_s;
  }
  // 2 gives "2 h désactivé".
  QString stundenAus(int hours) const override { return number(hours) + u" h désactivé"_s; }
};

// Polish.
class AppLocalizationsPl final : public AppLocalizations {
 public:
  // The Polish table, made by lookupAppLocalizations for "pl". Its end-time texts have no trailing
  // preposition, so a value placed after them reads as a plain label.
  AppLocalizationsPl() : AppLocalizations(u"pl"_s) {}

  // Both cancel methods share one word in this table.
  QString abbrechen() const override { return u"Anuluj"_s; }
  QString abbruch() const override { return u"Anuluj"_s; }
  QString abfragezyklusInMinuten() const override { return u"Interwał odpytywania w minutach"_s; }
  QString abschaltung100PDurchApp() const override {
    return u"Wyłączenie przy 100% przez aplikację"_s;
  }
  QString adressName() const override { return u"Adres"_s; }
  QString akkufuellstand() const override { return u"Poziom naładowania akumulatora"_s; }
  QString akkuLadegrenzeErreicht() const override { return u"Osiągnięto limit ładowania"_s; }
  QString alleLokalenDatenLoeschenFrage() const override {
    return u"Czy na pewno chcesz usunąć WSZYSTKIE lokalne profile i dane aplikacji?"_s;
  }
  QString allesOk() const override { return u"Wszystko w porządku"_s; }
  QString an() const override { return u"włączony"_s; }
  QString angeschlossen() const override { return u"Podłączony"_s; }
  QString anleitungZurApp() const override { return u"Instrukcja aplikacji"_s; }
  QString anmeldeProbleme() const override { return u"Problemy z logowaniem"_s; }
  QString anzahlDerLogeintraege() const override { return u"Liczba wpisów w dzienniku"_s; }
  QString apiKeyFuerExterneSteuerung() const override {
    return u"Klucz API do sterowania zewnętrznego"_s;
  }
  QString apiKeyKopieren() const override { return u"Kopiuj klucz API"_s; }
  QString apiKeyWurdeKopiert() const override { return u"Klucz API skopiowany"_s; }
  QString aus() const override { return u"wyłączony"_s; }
  QString autoHinzufuegen() const override { return u"Dodaj samochód"_s; }
  QString autoLoeschen() const override { return u"Usuń samochód"_s; }
  QString autoLoeschenBestaetigen() const override { return u"Potwierdź usunięcie samochodu"_s; }
  QString bei100PFehlerWeiterLaden() const override { return u"Ładuj dalej po błędzie 100%"_s; }
  QString beiBewegung() const override { return u"Przy ruchu"_s; }
  QString beiSendeKlimastart() const override { return u"Przy wysłaniu startu klimatyzacji"_s; }
  QString beiSendeKlimastartError() const override {
    return u"Błąd wysłania startu klimatyzacji"_s;
  }
  QString beiSendeLadenStart() const override { return u"Przy wysłaniu startu ładowania"_s; }
  QString benachrichtigungen() const override { return u"Powiadomienia"_s; }
  QString datenbankUserAngelegt() const override { return u"Użytkownik bazy danych utworzony"_s; }
  QString datenkompression() const override { return u"Kompresja danych"_s; }
  QString datum() const override { return u"Data"_s; }
  QString donateWithPaypal() const override { return u"Wesprzyj przez PayPal"_s; }
  QString gerneAlsKommentarBeiPayPal() const override {
    return u"Możesz wkleić jako komentarz w PayPal"_s;
  }
  QString keineFahrtenVorhanden() const override { return u"Brak przejazdów"_s; }
  QString kilometer() const override { return u"Dystans"_s; }
  QString klimaLaeuft() const override { return u"Klimatyzacja działa"_s; }
  QString kmStand() const override { return u"Przebieg"_s; }
  QString kwhGeladen() const override { return u"kWh\nnaładowane"_s; }
  QString ladenStartKommtNoch() const override { return u"Start ładowania (wkrótce)"_s; }
  QString loeschenUndBeenden() const override { return u"Usuń i zakończ"_s; }
  QString lokaleAppDatenLoeschen() const override { return u"Usuń lokalne dane aplikacji"_s; }
  QString neuerApiKey() const override { return u"Nowy klucz API"_s; }
  QString passwortAendern() const override { return u"Zmień hasło"_s; }
  QString proxyIstAktiv() const override { return u"Proxy aktywny"_s; }
  QString proxyIstAus() const override { return u"Proxy wyłączony"_s; }
  QString resetFcmToken() const override { return u"Resetuj token FCM"_s; }
  QString routeZumAuto() const override { return u"Trasa do samochodu"_s; }
  QString serverAngaben() const override { return u"Dane serwera"_s; }
  QString serverLogLoeschen() const override { return u"Usuń dziennik serwera"_s; }
  QString standortWirdAbgerufen() const override { return u"Pobieranie lokalizacji..."_s; }
  // Uses Polish low-high quotation marks around the name, so "Niebieski" gives "Czy na pewno
  // chcesz usunąć samochód „Niebieski”?".
  QString autoLoeschenFrage(const QString& autoName) const override {
    return u"Czy na pewno chcesz usunąć samochód „"_s + autoName + u"”?"_s;
  }
  // Like beendenAm below, this has no word after the label. It matches beendenXAm(80),
  // "Zakończenie (80%)".
  QString beenden80Am() const override { return u"Zakończenie (80%)"_s; }
  QString beendenAm() const override { return u"Zakończenie"_s; }
  QString befehl() const override { return u"Polecenie"_s; }
  QString beginnenAm() const override { return u"Rozpoczęcie"_s; }
  QString beschriftungAendern() const override { return u"Zmień etykietę"_s; }
  QString bitteAnzahlDerDeltaMinutenAngeben() const override {
    return u"Podaj liczbę minut delta"_s;
  }
  QString bitteAppBeendenUndNeuStarten() const override {
    return u"Zamknij aplikację i uruchom ją ponownie"_s;
  }
  QString bitteDenVerbrauchAngeben() const override { return u"Podaj zużycie, np. 14.5"_s; }
  QString bitteEinenBenutzernamenEingeben() const override {
    return u"Wprowadź nazwę użytkownika"_s;
  }
  QString bitteEineZahlGr0Eingeben() const override { return u"Wprowadź liczbę większą od 0"_s; }
  QString bitteEinPasswortEingeben() const override { return u"Wprowadź hasło"_s; }
  QString bitteVINEingeben() const override { return u"Wprowadź numer VIN"_s; }
  QString cappuccino() const override { return u"Cappuccino"_s; }
  QString cappuccinoUnterstuetzung() const override { return u"Postaw mi cappuccino"_s; }
  QString clipboard() const override { return u"Schowek"_s; }
  QString daciaAnmeldedaten() const override { return u"Dane logowania Dacia"_s; }
  QString daciaAnmeldung() const override { return u"Logowanie Dacia"_s; }
  QString damitIchWeiss() const override { return u"żebym wiedział,"_s; }
  QString dankeFuerDenCappuccino() const override { return u"Dziękuję za cappuccino"_s; }
  QString daten() const override { return u"Dane"_s; }
  QString deleteText() const override { return u"Usuń"_s; }
  QString deltaMinutenBeimLaden() const override { return u"Minuty delta podczas ładowania"_s; }
  QString derButtonKopiertDieInformation() const override {
    return u"Przycisk kopiuje tę informację"_s;
  }
  QString durchschnittsverbrauchInKW() const override { return u"Średnie zużycie w kWh"_s; }
  QString einrichten() const override { return u"Ustaw"_s; }
  QString euernUsernamen() const override { return u"waszą nazwę użytkownika"_s; }
  QString externeLadesteuerungErlauben() const override {
    return u"Zezwól na zewnętrzne sterowanie ładowaniem"_s;
  }
  QString fehler() const override { return u"Błąd"_s; }
  // The forum address from the current service settings follows "Chętnie też z forum ".
  QString gerneAuchVomForum() const override { return u"Chętnie też z forum "_s + forumAddress(); }
  QString inZwischenablage() const override { return u"Kopiuj do schowka"_s; }
  QString ja() const override { return u"tak"_s; }
  QString kannNichtBestimmtWerden() const override { return u"Nie można określić"_s; }
  QString keinProgramm() const override { return u"Brak programu"_s; }
  QString kilometerstand() const override { return u"Przebieg"_s; }
  QString klimaanlage() const override { return u"Klimatyzacja"_s; }
  QString klimaanlageHeizung() const override { return u"Klimatyzacja/ogrzewanie:"_s; }
  QString klimaanlageProgrammieren() const override { return u"Zaprogramuj klimatyzację"_s; }
  QString klimaDatumZeit() const override { return u"Data/godzina klimatyzacji"_s; }
  QString klimastartAufgenommen() const override { return u"Zapisano start klimatyzacji"_s; }
  QString konfiguration() const override { return u"Konfiguracja"_s; }
  QString konfigurationProxyserver() const override { return u"Konfiguracja serwera"_s; }
  QString ladebegrenzung() const override { return u"Limit ładowania"_s; }
  QString ladeDatumUhrzeitAnzeigen() const override { return u"Pokaż datę i godzinę ładowania"_s; }
  QString ladegrenzeImmerAktiv() const override { return u"Limit ładowania zawsze aktywny"_s; }
  QString ladekonfiguration() const override { return u"Konfiguracja ładowania"_s; }
  QString ladenBeginntUm() const override { return u"Ładowanie zaczyna się o"_s; }
  QString ladenProgrammieren() const override { return u"Zaprogramuj ładowanie"_s; }
  QString ladenstartenImmerAktiv() const override { return u"Start ładowania zawsze aktywny"_s; }
  QString ladenStartenWurdeGesendet() const override {
    return u"Wysłano polecenie rozpoczęcia ładowania"_s;
  }
  QString ladenStoppenWurdeGesendet() const override {
    return u"Wysłano polecenie zatrzymania ładowania"_s;
  }
  QString ladeprogramm() const override { return u"Program ładowania"_s; }
  QString ladestatus() const override { return u"Stan ładowania"_s; }
  QString land() const override { return u"Kraj"_s; }
  QString letzteAbfrageDS() const override { return u"Ostatnie zapytanie DS:"_s; }
  QString letzteAbfrageProxy() const override { return u"Ostatnie zapytanie proxy:"_s; }
  QString letzteAenderung() const override { return u"Ostatnia zmiana"_s; }
  QString letzterKontaktDS() const override { return u"Ostatni kontakt DS:"_s; }
  QString log() const override { return u"Dziennik"_s; }
  QString loginName() const override { return u"Nazwa użytkownika"_s; }
  QString loglevelAusfuehrlich() const override { return u"Poziom logowania: szczegółowy"_s; }
  QString nein() const override { return u"nie"_s; }
  QString nichtAngeschlossen() const override { return u"Niepodłączony"_s; }
  QString ok() const override { return u"OK"_s; }
  QString passwort() const override { return u"Hasło"_s; }
  QString programmAusOhneNeuinitInMinuten() const override {
    return u"Program wyłączony bez ponownej inicjalizacji, w minutach"_s;
  }
  QString reichweite() const override { return u"Zasięg"_s; }
  QString sofortLaden() const override { return u"Ładuj teraz"_s; }
  QString sofortLadenButtonGedrueckt() const override {
    return u"Naciśnięto przycisk Ładuj teraz"_s;
  }
  QString sofortStarten() const override { return u"Uruchom teraz"_s; }
  QString speichern() const override { return u"Zapisz"_s; }
  QString sprache() const override { return u"Język"_s; }
  QString statistikeintraege() const override { return u"Wpisy statystyki"_s; }
  QString stecker() const override { return u"Wtyczka:"_s; }
  QString stop() const override { return u"Zatrzymaj"_s; }
  QString stopButtonGedrueckt() const override { return u"Naciśnięto przycisk Zatrzymaj"_s; }
  QString testAnmeldung() const override { return u"Testuj logowanie"_s; }
  QString testnachrichtenSenden() const override { return u"Wyślij wiadomości testowe"_s; }
  QString unbekannt() const override { return u"Nieznany"_s; }
  QString userAnlegen() const override { return u"Utwórz użytkownika"_s; }
  QString userLoeschen() const override { return u"Usuń użytkownika"_s; }
  QString vollIn() const override { return u"Pełny za"_s; }
  QString vordergrundButton() const override { return u"Naciśnięto przycisk pierwszego planu"_s; }
  QString warnung() const override { return u"⚠️ Ostrzeżenie"_s; }
  QString wiederholung() const override { return u"Powtarzanie:"_s; }
  QString wirdGeladen() const override { return u"ładuje się"_s; }
  QString wirdNichtGeladen() const override { return u"nie ładuje się"_s; }
  QString woherDerappuccinoKommt() const override { return u"skąd pochodzi cappuccino :)"_s; }
  QString zeilen() const override { return u"Wiersze"_s; }
  QString zeitDatenabrufNachBefehlInSekunden() const override {
    return u"Opóźnienie pobrania danych po poleceniu, w sekundach"_s;
  }
  QString zeitRefreshScreenInSekunden() const override {
    return u"Czas odświeżania ekranu w sekundach"_s;
  }
  QString anzahlKlimastarts() const override { return u"Liczba uruchomień klimatyzacji: "_s; }
  QString ausgeschaltetBis() const override { return u"Wyłączone do:"_s; }
  QString benachrichtigungAkkuVoll() const override {
    return u"Powiadomienie o pełnym akumulatorze"_s;
  }
  QString daciaServerKontakt() const override { return u"Kontakt z serwerem Dacia"_s; }
  QString einmalig() const override { return u"Jednorazowo"_s; }
  QString konfigurieren() const override { return u"Konfiguruj"_s; }
  QString kontaktAn() const override { return u"Wł."_s; }
  QString kontaktAus() const override { return u"Wył."_s; }
  QString ladeDatumZeit() const override { return u"Data/godzina ładowania"_s; }
  QString ladenAb() const override { return u"Ładuj od"_s; }
  QString langDrueckenZumBearbeiten() const override { return u"Przytrzymaj, aby edytować"_s; }
  QString programm() const override { return u"Program: "_s; }
  QString prozentEingabe() const override { return u"Procent (0-100)"_s; }
  QString prozentwertEingeben() const override { return u"Wprowadź wartość procentową"_s; }
  QString serverabfrageUnterbrechung() const override { return u"Przerwa w odpytywaniu serwera"_s; }
  QString stundenEingeben() const override { return u"Wprowadź godziny"_s; }
  QString wiederholungWahl() const override { return u"Powtarzanie"_s; }
  QString akkustandLetzteLadung() const override { return u"Akumulator przy ostatnim ładowaniu"_s; }
  QString benachrichtigung() const override { return u"Powiadomienia"_s; }
  QString gefahreneKm() const override { return u"Przejechane km"_s; }
  QString hilfe() const override { return u"Pomoc"_s; }
  QString karte() const override { return u"Mapa"_s; }
  QString kmStandLetzteLadung() const override { return u"Przebieg przy ostatnim ładowaniu"_s; }
  QString kwhPro100km() const override { return u"kWh/100 km"_s; }
  QString nachrichtBewegung() const override { return u"Powiadomienie o ruchu"_s; }
  QString naechsteAbfrageDS() const override { return u"Następne zapytanie DS:"_s; }
  QString seitLetzterLadungVom() const override { return u"Od ostatniego ładowania z dnia"_s; }
  QString statistik() const override { return u"Statystyki"_s; }
  QString unterbrechung() const override { return u"Przerwa"_s; }
  QString zweithandyHinzufuegen() const override { return u"Dodaj drugi telefon"_s; }
  QString zweithandyKoppeln() const override { return u"Sparuj drugi telefon"_s; }
  QString verbrauchInKw() const override { return u"Zużycie w kW:"_s; }
  // Leaving a form whose input does not pass its checks.
  QString aenderungenVerwerfen() const override { return u"Odrzucić zmiany?"_s; }
  QString eingabenNichtGueltig() const override {
    return u"Nie wszystkie wpisy są poprawne, więc zmian nie można zapisać."_s;
  }
  QString verwerfen() const override { return u"Odrzuć"_s; }
  QString weiterBearbeiten() const override { return u"Edytuj dalej"_s; }

  // The climate start text follows the colon-space unchanged, so "08:15" gives "… Start
  // klimatyzacji: 08:15".
  QString akkuwertGeschaetzt(const QString& klimastart) const override {
    return u"Szacowany poziom akumulatora. Start klimatyzacji: "_s + klimastart;
  }
  // For 80 this gives "Do 80%".
  QString bis(int percent) const override { return u"Do "_s + number(percent) + u'%'; }
  // The bound ends the sentence, so 100 gives "Wprowadź liczbę od 0 do 100".
  QString bitte0KlzahlKleingeben(int upperBound) const override {
    return u"Wprowadź liczbę od 0 do "_s + number(upperBound);
  }
  // 4 gives "Wysłano start klimatyzacji 4".
  QString klimastartGesendet(int counter) const override {
    return u"Wysłano start klimatyzacji "_s + number(counter);
  }
  // Colon-space join, so "Start" gives "Wysłano polecenie ładowania: Start".
  QString ladebefehlGesendet(const QString& command) const override {
    return u"Wysłano polecenie ładowania: "_s + command;
  }
  // Space-only join, so "X" gives "Wysłano zatrzymanie ładowania X".
  QString ladenStopGesendet(const QString& command) const override {
    return u"Wysłano zatrzymanie ładowania "_s + command;
  }
  // Uses the abbreviated unit, so "2" gives "2 godz.". uhr below deliberately omits this unit.
  QString stunden(const QString& duration) const override { return duration + u" godz."_s; }
  // A clock time is written plainly; "godz." after it would read as a duration.
  QString uhr(const QString& clockTime) const override { return clockTime; }
  // Shared helper, so 300 gives "300 km".
  QString km(int kilometres) const override { return kilometresText(kilometres); }
  // The number goes in parentheses with no space before the sign and nothing after, so 80 gives
  // "Zakończenie (80%)".
  QString beendenXAm(int percent) const override {
    return u"Zakończenie ("_s + number(percent) + u"%)"_s;
  }
  // 5 gives "5 godz. wył.".
  QString stundenAus(int hours) const override { return number(hours) + u" godz. wył."_s; }
};

// Romanian.
class AppLocalizationsRo final : public AppLocalizations {
 public:
  // The Romanian table, made by lookupAppLocalizations for "ro". Because "mo" is canonicalised to
  // "ro", requests for that deprecated code also get this table.
  AppLocalizationsRo() : AppLocalizations(u"ro"_s) {}

  // Both cancel methods share one word in this table.
  QString abbrechen() const override { return u"Anulează"_s; }
  QString abbruch() const override { return u"Anulează"_s; }
  QString abfragezyklusInMinuten() const override { return u"Interval de interogare în minute"_s; }
  QString abschaltung100PDurchApp() const override {
    return u"Oprire la 100% de către aplicație"_s;
  }
  QString adressName() const override { return u"Adresă"_s; }
  QString akkufuellstand() const override { return u"Nivelul bateriei"_s; }
  QString akkuLadegrenzeErreicht() const override { return u"Limita de încărcare atinsă"_s; }
  QString alleLokalenDatenLoeschenFrage() const override {
    return u"Sigur doriți să ștergeți TOATE profilurile și datele locale ale aplicației?"_s;
  }
  QString allesOk() const override { return u"Totul este în regulă"_s; }
  QString an() const override { return u"pornit"_s; }
  QString angeschlossen() const override { return u"Conectat"_s; }
  QString anleitungZurApp() const override { return u"Manualul aplicației"_s; }
  QString anmeldeProbleme() const override { return u"Probleme la autentificare"_s; }
  QString anzahlDerLogeintraege() const override { return u"Numărul de intrări din jurnal"_s; }
  QString apiKeyFuerExterneSteuerung() const override {
    return u"Cheie API pentru control extern"_s;
  }
  QString apiKeyKopieren() const override { return u"Copiază cheia API"_s; }
  QString apiKeyWurdeKopiert() const override { return u"Cheia API a fost copiată"_s; }
  QString aus() const override { return u"oprit"_s; }
  QString autoHinzufuegen() const override { return u"Adaugă mașină"_s; }
  QString autoLoeschen() const override { return u"Șterge mașina"_s; }
  QString autoLoeschenBestaetigen() const override { return u"Confirmă ștergerea mașinii"_s; }
  QString bei100PFehlerWeiterLaden() const override {
    return u"Continuă încărcarea după eroare la 100%"_s;
  }
  QString beiBewegung() const override { return u"La deplasare"_s; }
  QString beiSendeKlimastart() const override { return u"La trimiterea pornirii climatizării"_s; }
  QString beiSendeKlimastartError() const override {
    return u"Eroare la trimiterea pornirii climatizării"_s;
  }
  QString beiSendeLadenStart() const override { return u"La trimiterea pornirii încărcării"_s; }
  QString benachrichtigungen() const override { return u"Notificări"_s; }
  QString datenbankUserAngelegt() const override { return u"Utilizator bază de date creat"_s; }
  QString datenkompression() const override { return u"Compresie date"_s; }
  QString datum() const override { return u"Data"_s; }
  QString donateWithPaypal() const override { return u"Donează prin PayPal"_s; }
  QString gerneAlsKommentarBeiPayPal() const override {
    return u"Îl puteți lipi ca și comentariu în PayPal"_s;
  }
  QString keineFahrtenVorhanden() const override { return u"Nicio călătorie"_s; }
  QString kilometer() const override { return u"Distanță"_s; }
  QString klimaLaeuft() const override { return u"Climatizarea pornită"_s; }
  QString kmStand() const override { return u"Kilometraj"_s; }
  QString kwhGeladen() const override { return u"kWh\nîncărcați"_s; }
  QString ladenStartKommtNoch() const override { return u"Pornire încărcare (în curând)"_s; }
  QString loeschenUndBeenden() const override { return u"Șterge și ieși"_s; }
  QString lokaleAppDatenLoeschen() const override {
    return u"Șterge datele locale ale aplicației"_s;
  }
  QString neuerApiKey() const override { return u"Cheie API nouă"_s; }
  QString passwortAendern() const override { return u"Schimbă parola"_s; }
  QString proxyIstAktiv() const override { return u"Proxy activ"_s; }
  QString proxyIstAus() const override { return u"Proxy oprit"_s; }
  QString resetFcmToken() const override { return u"Resetează tokenul FCM"_s; }
  QString routeZumAuto() const override { return u"Traseu până la mașină"_s; }
  QString serverAngaben() const override { return u"Date server"_s; }
  QString serverLogLoeschen() const override { return u"Șterge jurnalul serverului"_s; }
  QString standortWirdAbgerufen() const override { return u"Se obține locația..."_s; }
  // Uses low-high quotation marks, so "Albastră" gives "Sigur doriți să ștergeți mașina
  // „Albastră”?".
  QString autoLoeschenFrage(const QString& autoName) const override {
    return u"Sigur doriți să ștergeți mașina „"_s + autoName + u"”?"_s;
  }
  // This matches beendenXAm(80), "Finalizare (80%) la".
  QString beenden80Am() const override { return u"Finalizare (80%) la"_s; }
  QString beendenAm() const override { return u"Finalizare la"_s; }
  QString befehl() const override { return u"Comandă"_s; }
  QString beginnenAm() const override { return u"Începere la"_s; }
  QString beschriftungAendern() const override { return u"Schimbă eticheta"_s; }
  QString bitteAnzahlDerDeltaMinutenAngeben() const override {
    return u"Vă rugăm să indicați numărul de minute delta"_s;
  }
  QString bitteAppBeendenUndNeuStarten() const override {
    return u"Vă rugăm să închideți și să reporniți aplicația"_s;
  }
  QString bitteDenVerbrauchAngeben() const override {
    return u"Vă rugăm să indicați consumul, de ex. 14.5"_s;
  }
  QString bitteEinenBenutzernamenEingeben() const override {
    return u"Vă rugăm să introduceți un nume de utilizator"_s;
  }
  QString bitteEineZahlGr0Eingeben() const override {
    return u"Vă rugăm să introduceți un număr mai mare decât 0"_s;
  }
  QString bitteEinPasswortEingeben() const override {
    return u"Vă rugăm să introduceți o parolă"_s;
  }
  QString bitteVINEingeben() const override { return u"Vă rugăm să introduceți seria VIN"_s; }
  QString cappuccino() const override { return u"Cappuccino"_s; }
  QString cappuccinoUnterstuetzung() const override { return u"Fă-mi cinste cu un cappuccino"_s; }
  QString clipboard() const override { return u"Memorie temporară"_s; }
  QString daciaAnmeldedaten() const override { return u"Date de autentificare Dacia"_s; }
  QString daciaAnmeldung() const override { return u"Autentificare Dacia"_s; }
  QString damitIchWeiss() const override { return u"ca să știu"_s; }
  QString dankeFuerDenCappuccino() const override { return u"Mulțumesc pentru cappuccino"_s; }
  QString daten() const override { return u"Date"_s; }
  QString deleteText() const override { return u"Șterge"_s; }
  QString deltaMinutenBeimLaden() const override { return u"Minute delta la încărcare"_s; }
  QString derButtonKopiertDieInformation() const override {
    return u"Butonul copiază informația"_s;
  }
  QString durchschnittsverbrauchInKW() const override { return u"Consum mediu în kWh"_s; }
  QString einrichten() const override { return u"Configurează"_s; }
  QString euernUsernamen() const override { return u"numele vostru de utilizator"_s; }
  QString externeLadesteuerungErlauben() const override {
    return u"Permite controlul extern al încărcării"_s;
  }
  QString fehler() const override { return u"Eroare"_s; }
  // The forum address from the current service settings follows "Cu plăcere și de pe forumul ".
  QString gerneAuchVomForum() const override {
    return u"Cu plăcere și de pe forumul "_s + forumAddress();
  }
  QString inZwischenablage() const override { return u"Copiază în memoria temporară"_s; }
  QString ja() const override { return u"da"_s; }
  QString kannNichtBestimmtWerden() const override { return u"Nu poate fi determinat"_s; }
  QString keinProgramm() const override { return u"Niciun program"_s; }
  QString kilometerstand() const override { return u"Kilometraj"_s; }
  QString klimaanlage() const override { return u"Climatizare"_s; }
  QString klimaanlageHeizung() const override { return u"Climatizare/încălzire:"_s; }
  QString klimaanlageProgrammieren() const override { return u"Programează climatizarea"_s; }
  QString klimaDatumZeit() const override { return u"Data/ora climatizării"_s; }
  QString klimastartAufgenommen() const override {
    return u"Pornirea climatizării a fost înregistrată"_s;
  }
  QString konfiguration() const override { return u"Configurare"_s; }
  QString konfigurationProxyserver() const override { return u"Configurare server"_s; }
  QString ladebegrenzung() const override { return u"Limită de încărcare"_s; }
  QString ladeDatumUhrzeitAnzeigen() const override { return u"Afișează data și ora încărcării"_s; }
  QString ladegrenzeImmerAktiv() const override { return u"Limita de încărcare mereu activă"_s; }
  QString ladekonfiguration() const override { return u"Configurarea încărcării"_s; }
  QString ladenBeginntUm() const override { return u"Încărcarea începe la"_s; }
  QString ladenProgrammieren() const override { return u"Programează încărcarea"_s; }
  QString ladenstartenImmerAktiv() const override { return u"Pornirea încărcării mereu activă"_s; }
  QString ladenStartenWurdeGesendet() const override {
    return u"Comanda de pornire a încărcării a fost trimisă"_s;
  }
  QString ladenStoppenWurdeGesendet() const override {
    return u"Comanda de oprire a încărcării a fost trimisă"_s;
  }
  QString ladeprogramm() const override { return u"Program de încărcare"_s; }
  QString ladestatus() const override { return u"Starea încărcării"_s; }
  QString land() const override { return u"Țară"_s; }
  QString letzteAbfrageDS() const override { return u"Ultima interogare DS:"_s; }
  QString letzteAbfrageProxy() const override { return u"Ultima interogare proxy:"_s; }
  QString letzteAenderung() const override { return u"Ultima modificare"_s; }
  QString letzterKontaktDS() const override { return u"Ultimul contact DS:"_s; }
  QString log() const override { return u"Jurnal"_s; }
  QString loginName() const override { return u"Nume de utilizator"_s; }
  QString loglevelAusfuehrlich() const override { return u"Nivel jurnal: detaliat"_s; }
  QString nein() const override { return u"nu"_s; }
  QString nichtAngeschlossen() const override { return u"Neconectat"_s; }
  QString ok() const override { return u"OK"_s; }
  QString passwort() const override { return u"Parolă"_s; }
  QString programmAusOhneNeuinitInMinuten() const override {
    return u"Program oprit fără reinițializare, în minute"_s;
  }
  QString reichweite() const override { return u"Autonomie"_s; }
  QString sofortLaden() const override { return u"Încarcă acum"_s; }
  QString sofortLadenButtonGedrueckt() const override {
    return u"Butonul Încarcă acum a fost apăsat"_s;
  }
  QString sofortStarten() const override { return u"Pornește acum"_s; }
  QString speichern() const override { return u"Salvează"_s; }
  QString sprache() const override { return u"Limbă"_s; }
  QString statistikeintraege() const override { return u"Intrări statistici"_s; }
  QString stecker() const override { return u"Conector:"_s; }
  QString stop() const override { return u"Oprește"_s; }
  QString stopButtonGedrueckt() const override { return u"Butonul Oprește a fost apăsat"_s; }
  QString testAnmeldung() const override { return u"Testează autentificarea"_s; }
  QString testnachrichtenSenden() const override { return u"Trimite mesaje de test"_s; }
  QString unbekannt() const override { return u"Necunoscut"_s; }
  QString userAnlegen() const override { return u"Creează utilizator"_s; }
  QString userLoeschen() const override { return u"Șterge utilizatorul"_s; }
  QString vollIn() const override { return u"Plin în"_s; }
  QString vordergrundButton() const override { return u"Butonul de prim-plan a fost apăsat"_s; }
  QString warnung() const override { return u"⚠️ Avertisment"_s; }
  QString wiederholung() const override { return u"Repetare:"_s; }
  QString wirdGeladen() const override { return u"se încarcă"_s; }
  QString wirdNichtGeladen() const override { return u"nu se încarcă"_s; }
  QString woherDerappuccinoKommt() const override { return u"de unde vine cappuccino-ul :)"_s; }
  QString zeilen() const override { return u"Linii"_s; }
  QString zeitDatenabrufNachBefehlInSekunden() const override {
    return u"Întârzierea preluării datelor după o comandă, în secunde"_s;
  }
  QString zeitRefreshScreenInSekunden() const override {
    return u"Timp de reîmprospătare a ecranului în secunde"_s;
  }
  QString anzahlKlimastarts() const override { return u"Număr de porniri ale climatizării: "_s; }
  QString ausgeschaltetBis() const override { return u"Oprit până la:"_s; }
  QString benachrichtigungAkkuVoll() const override { return u"Notificare baterie plină"_s; }
  QString daciaServerKontakt() const override { return u"Contact cu serverul Dacia"_s; }
  QString einmalig() const override { return u"O singură dată"_s; }
  QString konfigurieren() const override { return u"Configurare"_s; }
  QString kontaktAn() const override { return u"Pornit"_s; }
  QString kontaktAus() const override { return u"Oprit"_s; }
  QString ladeDatumZeit() const override { return u"Data/ora încărcării"_s; }
  QString ladenAb() const override { return u"Încarcă de la"_s; }
  QString langDrueckenZumBearbeiten() const override { return u"Apăsați lung pentru a edita"_s; }
  QString programm() const override { return u"Program: "_s; }
  QString prozentEingabe() const override { return u"Procent (0-100)"_s; }
  QString prozentwertEingeben() const override { return u"Introduceți procentul"_s; }
  QString serverabfrageUnterbrechung() const override {
    return u"Pauză a interogării serverului"_s;
  }
  QString stundenEingeben() const override { return u"Introduceți orele"_s; }
  QString wiederholungWahl() const override { return u"Repetare"_s; }
  QString akkustandLetzteLadung() const override { return u"Baterie la ultima încărcare"_s; }
  QString benachrichtigung() const override { return u"Notificare"_s; }
  QString gefahreneKm() const override { return u"Kilometri parcurși"_s; }
  QString hilfe() const override { return u"Ajutor"_s; }
  QString karte() const override { return u"Hartă"_s; }
  QString kmStandLetzteLadung() const override { return u"Kilometraj la ultima încărcare"_s; }
  QString kwhPro100km() const override { return u"kWh/100 km"_s; }
  QString nachrichtBewegung() const override { return u"Mesaj la mișcare"_s; }
  QString naechsteAbfrageDS() const override { return u"Următoarea interogare DS:"_s; }
  QString seitLetzterLadungVom() const override { return u"De la ultima încărcare din"_s; }
  QString statistik() const override { return u"Statistici"_s; }
  QString unterbrechung() const override { return u"Pauză"_s; }
  QString zweithandyHinzufuegen() const override { return u"Adaugă al doilea telefon"_s; }
  QString zweithandyKoppeln() const override { return u"Asociază al doilea telefon"_s; }
  QString verbrauchInKw() const override { return u"Consum în kW:"_s; }
  // Leaving a form whose input does not pass its checks.
  QString aenderungenVerwerfen() const override { return u"Renunțați la modificări?"_s; }
  QString eingabenNichtGueltig() const override {
    return u"Nu toate datele introduse sunt valide, deci modificările nu pot fi salvate."_s;
  }
  QString verwerfen() const override { return u"Renunță"_s; }
  QString weiterBearbeiten() const override { return u"Continuă editarea"_s; }

  // The climate start text follows the colon-space, so "08:15" gives "… Pornire climatizare:
  // 08:15".
  QString akkuwertGeschaetzt(const QString& klimastart) const override {
    return u"Valoarea bateriei este estimată. Pornire climatizare: "_s + klimastart;
  }
  // For 80 this gives "Până la 80%".
  QString bis(int percent) const override { return u"Până la "_s + number(percent) + u'%'; }
  // The bound ends the sentence, so 100 gives "… un număr între 0 și 100".
  QString bitte0KlzahlKleingeben(int upperBound) const override {
    return u"Vă rugăm să introduceți un număr între 0 și "_s + number(upperBound);
  }
  // 2 gives "Pornire climatizare trimisă 2".
  QString klimastartGesendet(int counter) const override {
    return u"Pornire climatizare trimisă "_s + number(counter);
  }
  // Colon-space join, so "Start" gives "Comandă de încărcare trimisă: Start".
  QString ladebefehlGesendet(const QString& command) const override {
    return u"Comandă de încărcare trimisă: "_s + command;
  }
  // Space-only join, so "X" gives "Oprire încărcare trimisă X".
  QString ladenStopGesendet(const QString& command) const override {
    return u"Oprire încărcare trimisă "_s + command;
  }
  // "4" gives "4 ore".
  QString stunden(const QString& duration) const override { return duration + u" ore"_s; }
  // Appends " h", so "07:30" gives "07:30 h".
  QString uhr(const QString& clockTime) const override { return clockTime + u" h"_s; }
  // Shared helper, so 90 gives "90 km".
  QString km(int kilometres) const override { return kilometresText(kilometres); }
  // No space before the sign, so 80 gives "Finalizare (80%) la".
  QString beendenXAm(int percent) const override {
    return u"Finalizare ("_s + number(percent) + u"%) la"_s;
  }
  // 8 gives "8 h oprit".
  QString stundenAus(int hours) const override { return number(hours) + u" h oprit"_s; }
};

namespace {

// Deprecated language codes and the codes that replaced them.
const QHash<QString, QString>& replacedLanguageCodes() {
  // This is a function-local static, so it is built once on first use; C++ runs that
  // initialisation once even with concurrent callers, and later calls return the same map by
  // reference. Keys match exactly, so variants such as "MO" or "mo_MD" are not mapped.
  static const QHash<QString, QString> codes{
      {u"in"_s, u"id"_s}, {u"iw"_s, u"he"_s}, {u"ji"_s, u"yi"_s},
      {u"jw"_s, u"jv"_s}, {u"mo"_s, u"ro"_s},
  };
  // Only five deprecated codes are mapped. Of their replacements, only "ro" is one of the
  // supported codes.
  return codes;
}

}  // namespace

// These are the six codes that have a class in this file, and each entry has a matching branch in
// lookupAppLocalizations. Adding a code here without both a class and a branch would make lookup
// throw for a code that resolveAppLanguage now returns.
const QStringList& supportedAppLanguages() {
  // The list keeps the order pl, en, de, fr, es, ro for anyone iterating it. resolveAppLanguage
  // compares exactly, so this order does not change which code it returns.
  static const QStringList codes{u"pl"_s, u"en"_s, u"de"_s, u"fr"_s, u"es"_s, u"ro"_s};
  return codes;
}

// Returns the replacement for a deprecated code and otherwise the input unchanged, because value()
// falls back to its second argument: "iw" gives "he", "de" gives "de", and "de_DE" stays "de_DE".
QString canonicalLanguageCode(const QString& code) {
  return replacedLanguageCodes().value(code, code);
}

// This is true only after canonicalisation. "mo" passes because it becomes "ro". "in" fails
// because its replacement "id" has no table. "de_DE" fails because region suffixes are never
// stripped.
bool isSupportedAppLanguage(const QString& code) {
  return supportedAppLanguages().contains(canonicalLanguageCode(code));
}

// Always returns one of the six supported codes, so its result can go straight to
// lookupAppLocalizations without reaching the exception. Any other input falls back to English.
QString resolveAppLanguage(const QString& requested) {
  const QString code = canonicalLanguageCode(requested);
  // Each comparison is exact and case-sensitive. For example, "mo" becomes "ro" and matches the
  // sixth entry, while "iw" becomes "he", matches none and falls through.
  for (const QString& supported : supportedAppLanguages()) {
    if (supported == code) return supported;
  }
  // This is the fallback for empty, unknown, region-qualified or differently cased codes. "PL"
  // ends here as "en", not as Polish.
  return u"en"_s;
}

// Creates a fresh table object on each call and gives ownership to the caller through the
// unique_ptr. The code is canonicalised first, so "mo" yields the Romanian table. Unlike
// resolveAppLanguage, it has no fallback.
std::unique_ptr<AppLocalizations> lookupAppLocalizations(const QString& languageCode) {
  const QString code = canonicalLanguageCode(languageCode);
  // Each branch compares the canonical code exactly. The six branches correspond one for one to
  // the six entries of supportedAppLanguages.
  if (code == u"de") return std::make_unique<AppLocalizationsDe>();
  if (code == u"en") return std::make_unique<AppLocalizationsEn>();
  if (code == u"es") return std::make_unique<AppLocalizationsEs>();
  if (code == u"fr") return std::make_unique<AppLocalizationsFr>();
  if (code == u"pl") return std::make_unique<AppLocalizationsPl>();
  if (code == u"ro") return std::make_unique<AppLocalizationsRo>();
  // Any code not matched above ends here with UnsupportedLocaleError, including an empty one,
  // "de_DE", "en-US" or "PL". The message names the canonical code, converted by toStdString,
  // rather than the code as passed in. Callers that must not throw pass the code through
  // resolveAppLanguage first.
  throw UnsupportedLocaleError(
      "AppLocalizations.delegate failed to load unsupported locale \"" + code.toStdString() +
      "\". The generator of the text tables most likely left this language out of the build. "
      "Please report this problem to the developers, naming the language that was asked for.");
}

}  // namespace voltaro
