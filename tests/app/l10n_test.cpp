/*
 * Checks the app's text tables by language code. One test pins exact German and English wording
 * for a sample of keys, including messages that take an argument. Other tests check how a
 * requested code resolves to a table and that an unsupported code throws with its canonical code
 * in the message. Sweeps over every key check that each text is non-empty and trimmed, and that
 * translations differ from English except for listed pairs. `allKeys()` is the one key table those
 * sweeps share, and the forum fixture reinstalls the saved service settings after its test.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QString>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/l10n/app_localizations.h"
#include "core/support/settings.h"

namespace voltaro {
namespace {

using namespace Qt::StringLiterals;
using ::testing::EndsWith;
using ::testing::StartsWith;

using Text = std::function<QString(const AppLocalizations&)>;

// The six codes the sweeps treat as supported; the resolution test expects each of them to resolve
// to itself.
const std::vector<QString> kLanguages{u"de"_s, u"en"_s, u"es"_s, u"fr"_s, u"pl"_s, u"ro"_s};

// Looks up the table anew on each call and applies the accessor to it, converting to UTF-8 so
// results compare directly with literals such as "Akkufüllstand". The looked-up pointer is
// dereferenced at once, so the code must be a supported one: an unsupported code throws before any
// text is read.
std::string inLanguage(const QString& code, const Text& text) {
  return text(*lookupAppLocalizations(code)).toStdString();
}

// Messages with an argument are called through lambdas with a fixed sample, which shows where the
// argument lands. For example, `bis(80)` gives "Bis 80%", `klimastartGesendet(1234567)` prints the
// digits without grouping separators in both languages, and `km(-7)` keeps the minus sign.
TEST(L10nTexts, GermanAndEnglishTextsAreExact) {
  // The key is only a label for the failure trace; `text` accepts either a member pointer or a
  // lambda, since both convert to `Text`.
  struct Case {
    const char* key;
    Text text;
    const char* de;
    const char* en;
  };
  const std::vector<Case> cases{
      {"ladenStartenWurdeGesendet", &AppLocalizations::ladenStartenWurdeGesendet,
       "Laden Starten wurde gesendet", "Charge Start Sent"},
      {"stopButtonGedrueckt", &AppLocalizations::stopButtonGedrueckt, "Stopp-Button gedrückt",
       "Stop Button Pressed"},
      {"nichtAngeschlossen", &AppLocalizations::nichtAngeschlossen, "nicht Angeschlossen",
       "Not Connected"},
      {"anmeldeProbleme", &AppLocalizations::anmeldeProbleme, "Anmelde-Probleme", "Login Issues"},
      {"bitteEineZahlGr0Eingeben", &AppLocalizations::bitteEineZahlGr0Eingeben,
       "Bitte eine Zahl größer als 0 eingeben", "Please enter a number greater than 0"},
      {"bitteDenVerbrauchAngeben", &AppLocalizations::bitteDenVerbrauchAngeben,
       "Bitte den Verbrauch angeben, z.B. 14.5", "Please enter the consumption, e.g., 14.5"},
      {"abschaltung100PDurchApp", &AppLocalizations::abschaltung100PDurchApp,
       "100% Abschaltung durch App", "100% Shutdown by App"},
      {"beenden80Am", &AppLocalizations::beenden80Am, "Beenden80 am", "End80 at"},
      {"an", &AppLocalizations::an, "an", "on"},
      {"akkufuellstand", &AppLocalizations::akkufuellstand, "Akkufüllstand", "Battery level"},
      {"land", &AppLocalizations::land, "Land            ", "Country"},
      {"woherDerappuccinoKommt", &AppLocalizations::woherDerappuccinoKommt,
       "woher der Cappuccino kommt :)", "where the cappuccino comes from :)"},
      {"bis(80)", [](const AppLocalizations& l) { return l.bis(80); }, "Bis 80%", "Up to 80%"},
      {"bitte0KlzahlKleingeben(500)",
       [](const AppLocalizations& l) { return l.bitte0KlzahlKleingeben(500); },
       "Bitte 0 < Zhal > 500 eingeben", "Please enter a number between 0 and 500"},
      {"uhr(14:30)", [](const AppLocalizations& l) { return l.uhr(u"14:30"_s); }, "14:30 Uhr",
       "14:30 o'clock"},
      {"stunden(3:20)", [](const AppLocalizations& l) { return l.stunden(u"3:20"_s); },
       "3:20 Stunden", "3:20 Hours"},
      {"klimastartGesendet(1234567), no grouping",
       [](const AppLocalizations& l) { return l.klimastartGesendet(1234567); },
       "Klimastart gesendet 1234567", "Climate Start Sent 1234567"},
      {"ladebefehlGesendet", [](const AppLocalizations& l) { return l.ladebefehlGesendet(u"2"_s); },
       "Ladebefehl Gesendet: 2", "Charge Command Sent: 2"},
      {"ladenStopGesendet", [](const AppLocalizations& l) { return l.ladenStopGesendet(u"3"_s); },
       "Laden-Stop Gesendet 3", "Charge-Stop Sent 3"},
      {"akkuwertGeschaetzt",
       [](const AppLocalizations& l) { return l.akkuwertGeschaetzt(u"ja"_s); },
       "Akkuwert geschätzt. Klimastart: ja", "Battery value estimated. Climate start: ja"},
      {"km(12345)", [](const AppLocalizations& l) { return l.km(12345); }, "12345 km", "12345 km"},
      {"km(-7)", [](const AppLocalizations& l) { return l.km(-7); }, "-7 km", "-7 km"},
  };
  for (const Case& c : cases) {
    // Names the failing entry, because every case runs inside one loop in one test.
    SCOPED_TRACE(c.key);
    EXPECT_EQ(inLanguage(u"de"_s, c.text), c.de);
    EXPECT_EQ(inLanguage(u"en"_s, c.text), c.en);
  }
}

// Matching is exact and case sensitive: "DE" and "Ro" count as unsupported and fall back to "en",
// and so do "", "it" and the region form "de_DE". "mo" is reported as supported but resolves to
// the "ro" table. The resolved table must report the resolved code as its locale name and its own
// word for `sprache`.
TEST(L10nLanguage, RequestedCodeResolvesToATextTable) {
  struct Case {
    QString requested;
    bool supported;
    QString resolved;
    const char* sprache;  // the text of `sprache` in the resolved table
  };
  const std::vector<Case> cases{
      {u"de"_s, true, u"de"_s, "Sprache"},      {u"en"_s, true, u"en"_s, "Language"},
      {u"es"_s, true, u"es"_s, "Idioma"},       {u"fr"_s, true, u"fr"_s, "Langue"},
      {u"pl"_s, true, u"pl"_s, "Język"},        {u"ro"_s, true, u"ro"_s, "Limbă"},
      {u"mo"_s, true, u"ro"_s, "Limbă"},        {u"DE"_s, false, u"en"_s, "Language"},
      {u"Ro"_s, false, u"en"_s, "Language"},    {u""_s, false, u"en"_s, "Language"},
      {u"xx"_s, false, u"en"_s, "Language"},    {u"it"_s, false, u"en"_s, "Language"},
      {u"de_DE"_s, false, u"en"_s, "Language"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.requested.toStdString());
    EXPECT_EQ(isSupportedAppLanguage(c.requested), c.supported);
    const QString resolved = resolveAppLanguage(c.requested);
    EXPECT_EQ(resolved.toStdString(), c.resolved.toStdString());
    // Looks up the resolved code, never the requested one, so unsupported requests still reach a
    // table here.
    const auto texts = lookupAppLocalizations(resolved);
    EXPECT_EQ(texts->localeName().toStdString(), c.resolved.toStdString());
    EXPECT_EQ(texts->sprache().toStdString(), c.sprache);
    // Only supported codes are looked up directly, because an unsupported code throws. For "mo",
    // this shows that the direct lookup also yields the "ro" table.
    if (c.supported) {
      EXPECT_EQ(lookupAppLocalizations(c.requested)->localeName().toStdString(),
                c.resolved.toStdString());
    }
  }
}

// Each case pairs a requested code with the code the message must quote. "iw" is shown as "he",
// while "xx", "DE" and the empty code appear unchanged.
TEST(L10nLookup, UnsupportedCodeFailsWithItsCanonicalCodeInTheMessage) {
  const std::vector<std::pair<QString, std::string>> cases{
      {u"xx"_s, "xx"}, {u"DE"_s, "DE"}, {u""_s, ""}, {u"iw"_s, "he"}};
  for (const auto& [code, shown] : cases) {
    SCOPED_TRACE(code.toStdString());
    try {
      lookupAppLocalizations(code);
      // Reached only when the lookup returned instead of throwing.
      ADD_FAILURE() << "no error";
    } catch (const UnsupportedLocaleError& error) {
      const std::string message = error.what();
      const std::string first =
          "AppLocalizations.delegate failed to load unsupported locale \"" + shown + "\".";
      // The quoted first sentence must be followed by a space and further text.
      EXPECT_THAT(message, StartsWith(first + " "));
      // Requires more than 20 characters beyond the first sentence, so a message made of the first
      // sentence alone fails.
      EXPECT_GT(message.size(), first.size() + 20);
    }
  }
}

// Every key once; messages with an argument get a sample argument.
const std::vector<std::pair<std::string, Text>>& allKeys() {
  using L = AppLocalizations;
  // Built once on first call and shared by the sweeps below. Each pair is the name used in traces
  // and in the `alike` set, plus an accessor; "delete" maps to `deleteText`. Messages that need an
  // argument are wrapped in lambdas with fixed samples, so every entry can be called with the
  // table alone.
  static const std::vector<std::pair<std::string, Text>> keys{
      {"abbrechen", &L::abbrechen},
      {"abbruch", &L::abbruch},
      {"abfragezyklusInMinuten", &L::abfragezyklusInMinuten},
      {"abschaltung100PDurchApp", &L::abschaltung100PDurchApp},
      {"akkufuellstand", &L::akkufuellstand},
      {"allesOk", &L::allesOk},
      {"an", &L::an},
      {"angeschlossen", &L::angeschlossen},
      {"anmeldeProbleme", &L::anmeldeProbleme},
      {"anzahlDerLogeintraege", &L::anzahlDerLogeintraege},
      {"aus", &L::aus},
      {"beenden80Am", &L::beenden80Am},
      {"beendenAm", &L::beendenAm},
      {"befehl", &L::befehl},
      {"beginnenAm", &L::beginnenAm},
      {"beschriftungAendern", &L::beschriftungAendern},
      {"bitteAnzahlDerDeltaMinutenAngeben", &L::bitteAnzahlDerDeltaMinutenAngeben},
      {"bitteAppBeendenUndNeuStarten", &L::bitteAppBeendenUndNeuStarten},
      {"bitteDenVerbrauchAngeben", &L::bitteDenVerbrauchAngeben},
      {"bitteEinenBenutzernamenEingeben", &L::bitteEinenBenutzernamenEingeben},
      {"bitteEineZahlGr0Eingeben", &L::bitteEineZahlGr0Eingeben},
      {"bitteEinPasswortEingeben", &L::bitteEinPasswortEingeben},
      {"bitteVINEingeben", &L::bitteVINEingeben},
      {"cappuccino", &L::cappuccino},
      {"cappuccinoUnterstuetzung", &L::cappuccinoUnterstuetzung},
      {"clipboard", &L::clipboard},
      {"daciaAnmeldedaten", &L::daciaAnmeldedaten},
      {"daciaAnmeldung", &L::daciaAnmeldung},
      {"damitIchWeiss", &L::damitIchWeiss},
      {"dankeFuerDenCappuccino", &L::dankeFuerDenCappuccino},
      {"daten", &L::daten},
      {"delete", &L::deleteText},
      {"deltaMinutenBeimLaden", &L::deltaMinutenBeimLaden},
      {"derButtonKopiertDieInformation", &L::derButtonKopiertDieInformation},
      {"durchschnittsverbrauchInKW", &L::durchschnittsverbrauchInKW},
      {"einrichten", &L::einrichten},
      {"euernUsernamen", &L::euernUsernamen},
      {"externeLadesteuerungErlauben", &L::externeLadesteuerungErlauben},
      {"fehler", &L::fehler},
      {"gerneAuchVomForum", &L::gerneAuchVomForum},
      {"inZwischenablage", &L::inZwischenablage},
      {"ja", &L::ja},
      {"kannNichtBestimmtWerden", &L::kannNichtBestimmtWerden},
      {"keinProgramm", &L::keinProgramm},
      {"kilometerstand", &L::kilometerstand},
      {"klimaanlage", &L::klimaanlage},
      {"klimaanlageHeizung", &L::klimaanlageHeizung},
      {"klimaanlageProgrammieren", &L::klimaanlageProgrammieren},
      {"klimaDatumZeit", &L::klimaDatumZeit},
      {"klimastartAufgenommen", &L::klimastartAufgenommen},
      {"konfiguration", &L::konfiguration},
      {"konfigurationProxyserver", &L::konfigurationProxyserver},
      {"ladebegrenzung", &L::ladebegrenzung},
      {"ladeDatumUhrzeitAnzeigen", &L::ladeDatumUhrzeitAnzeigen},
      {"ladegrenzeImmerAktiv", &L::ladegrenzeImmerAktiv},
      {"ladekonfiguration", &L::ladekonfiguration},
      {"ladenBeginntUm", &L::ladenBeginntUm},
      {"ladenProgrammieren", &L::ladenProgrammieren},
      {"ladenstartenImmerAktiv", &L::ladenstartenImmerAktiv},
      {"ladenStartenWurdeGesendet", &L::ladenStartenWurdeGesendet},
      {"ladenStoppenWurdeGesendet", &L::ladenStoppenWurdeGesendet},
      {"ladeprogramm", &L::ladeprogramm},
      {"ladestatus", &L::ladestatus},
      {"land", &L::land},
      {"letzteAbfrageDS", &L::letzteAbfrageDS},
      {"letzteAbfrageProxy", &L::letzteAbfrageProxy},
      {"letzteAenderung", &L::letzteAenderung},
      {"letzterKontaktDS", &L::letzterKontaktDS},
      {"log", &L::log},
      {"loginName", &L::loginName},
      {"loglevelAusfuehrlich", &L::loglevelAusfuehrlich},
      {"nein", &L::nein},
      {"nichtAngeschlossen", &L::nichtAngeschlossen},
      {"ok", &L::ok},
      {"passwort", &L::passwort},
      {"programmAusOhneNeuinitInMinuten", &L::programmAusOhneNeuinitInMinuten},
      {"reichweite", &L::reichweite},
      {"sofortLaden", &L::sofortLaden},
      {"sofortLadenButtonGedrueckt", &L::sofortLadenButtonGedrueckt},
      {"sofortStarten", &L::sofortStarten},
      {"speichern", &L::speichern},
      {"sprache", &L::sprache},
      {"stecker", &L::stecker},
      {"stop", &L::stop},
      {"stopButtonGedrueckt", &L::stopButtonGedrueckt},
      {"testAnmeldung", &L::testAnmeldung},
      {"unbekannt", &L::unbekannt},
      {"vollIn", &L::vollIn},
      {"vordergrundButton", &L::vordergrundButton},
      {"wiederholung", &L::wiederholung},
      {"wirdGeladen", &L::wirdGeladen},
      {"wirdNichtGeladen", &L::wirdNichtGeladen},
      {"woherDerappuccinoKommt", &L::woherDerappuccinoKommt},
      {"zeilen", &L::zeilen},
      {"zeitDatenabrufNachBefehlInSekunden", &L::zeitDatenabrufNachBefehlInSekunden},
      {"zeitRefreshScreenInSekunden", &L::zeitRefreshScreenInSekunden},
      {"anzahlKlimastarts", &L::anzahlKlimastarts},
      {"ausgeschaltetBis", &L::ausgeschaltetBis},
      {"benachrichtigungAkkuVoll", &L::benachrichtigungAkkuVoll},
      {"daciaServerKontakt", &L::daciaServerKontakt},
      {"einmalig", &L::einmalig},
      {"konfigurieren", &L::konfigurieren},
      {"kontaktAn", &L::kontaktAn},
      {"kontaktAus", &L::kontaktAus},
      {"ladeDatumZeit", &L::ladeDatumZeit},
      {"ladenAb", &L::ladenAb},
      {"langDrueckenZumBearbeiten", &L::langDrueckenZumBearbeiten},
      {"programm", &L::programm},
      {"prozentEingabe", &L::prozentEingabe},
      {"prozentwertEingeben", &L::prozentwertEingeben},
      {"serverabfrageUnterbrechung", &L::serverabfrageUnterbrechung},
      {"stundenEingeben", &L::stundenEingeben},
      {"wiederholungWahl", &L::wiederholungWahl},
      {"akkustandLetzteLadung", &L::akkustandLetzteLadung},
      {"benachrichtigung", &L::benachrichtigung},
      {"gefahreneKm", &L::gefahreneKm},
      {"hilfe", &L::hilfe},
      {"karte", &L::karte},
      {"kmStandLetzteLadung", &L::kmStandLetzteLadung},
      {"kwhPro100km", &L::kwhPro100km},
      {"nachrichtBewegung", &L::nachrichtBewegung},
      {"naechsteAbfrageDS", &L::naechsteAbfrageDS},
      {"seitLetzterLadungVom", &L::seitLetzterLadungVom},
      {"statistik", &L::statistik},
      {"unterbrechung", &L::unterbrechung},
      {"verbrauchInKw", &L::verbrauchInKw},
      {"akkuwertGeschaetzt", [](const L& l) { return l.akkuwertGeschaetzt(u"ja"_s); }},
      {"bis", [](const L& l) { return l.bis(80); }},
      {"bitte0KlzahlKleingeben", [](const L& l) { return l.bitte0KlzahlKleingeben(500); }},
      {"klimastartGesendet", [](const L& l) { return l.klimastartGesendet(2); }},
      {"ladebefehlGesendet", [](const L& l) { return l.ladebefehlGesendet(u"1"_s); }},
      {"ladenStopGesendet", [](const L& l) { return l.ladenStopGesendet(u"1"_s); }},
      {"stunden", [](const L& l) { return l.stunden(u"3:20"_s); }},
      {"uhr", [](const L& l) { return l.uhr(u"14:30"_s); }},
      {"km", [](const L& l) { return l.km(42); }},
      {"beendenXAm", [](const L& l) { return l.beendenXAm(65); }},
      {"stundenAus", [](const L& l) { return l.stundenAus(2); }},
  };
  // Returns the static table by reference, so each sweep walks the same entries in the same order.
  return keys;
}

// For each of the six languages and each key, the text must be non-empty and equal to its
// `trimmed()` form, meaning no leading or trailing whitespace.
TEST(L10nTexts, EveryKeyHasATrimmedTextInEveryLanguage) {
  for (const QString& code : kLanguages) {
    const auto texts = lookupAppLocalizations(code);
    for (const auto& [key, text] : allKeys()) {
      SCOPED_TRACE(code.toStdString() + "." + key);
      const QString value = text(*texts);
      EXPECT_FALSE(value.isEmpty());
      // The German country label is padded on purpose, and the climate form's two labels end
      // in a space as they are written; no other text has outer spaces.
      const bool padded =
          (code == u"de" && key == "land") || key == "anzahlKlimastarts" || key == "programm";
      // The exemption for "land" holds only in German; "anzahlKlimastarts" and "programm" are
      // exempt in every language.
      if (!padded) {
        EXPECT_EQ(value.toStdString(), value.trimmed().toStdString());
      }
    }
  }
}

// Covers the four languages other than German and English. Argument messages use the same sample
// on both sides, so the whole rendered string is compared. A pair listed in `alike` as "code.key"
// is skipped.
TEST(L10nTexts, TranslationsAreNotTheEnglishTexts) {
  // Texts that are rightly the same as in English: the unit, international words, and words
  // spelt alike.
  const std::set<std::string> alike{
      "es.km",
      "fr.km",
      "pl.km",
      "ro.km",
      "es.fehler",
      "es.nein",
      "fr.cappuccino",
      "pl.cappuccino",
      "ro.cappuccino",
      "fr.ok",
      "pl.ok",
      "ro.ok",
      "pl.programm",
      "ro.programm",
      "es.kwhPro100km",
      "fr.kwhPro100km",
      "pl.kwhPro100km",
      "ro.kwhPro100km",
      "fr.benachrichtigungen",
      "fr.datum",
      "fr.kilometer",
  };
  // The English table is fetched once and reused as the reference for each language.
  const auto english = lookupAppLocalizations(u"en"_s);
  for (const QString& code : {u"es"_s, u"fr"_s, u"pl"_s, u"ro"_s}) {
    const auto texts = lookupAppLocalizations(code);
    for (const auto& [key, text] : allKeys()) {
      const std::string where = code.toStdString() + "." + key;
      // Skips before the trace is set, so a listed pair leaves no trace and runs no check.
      if (alike.contains(where)) continue;
      SCOPED_TRACE(where);
      EXPECT_NE(text(*texts).toStdString(), text(*english).toStdString());
    }
  }
}

// For the same "12:41", the clock text must differ from the duration text and must contain the
// time. The Polish clock text is the bare time, so in Polish only the duration adds words.
TEST(L10nTexts, AClockTimeReadsUnlikeADuration) {
  for (const QString& code : kLanguages) {
    SCOPED_TRACE(code.toStdString());
    const auto texts = lookupAppLocalizations(code);
    EXPECT_NE(texts->uhr(u"12:41"_s), texts->stunden(u"12:41"_s));
    EXPECT_TRUE(texts->uhr(u"12:41"_s).contains(u"12:41"_s));
  }
  EXPECT_EQ(inLanguage(u"pl"_s, [](const AppLocalizations& l) { return l.uhr(u"12:41"_s); }),
            "12:41");
}

// Each test gets its own fixture, so `saved_` copies the settings in place before the test body
// runs, and `TearDown` reinstalls them. This keeps the address a test installs from reaching later
// tests in the same process.
class L10nForum : public ::testing::Test {
 protected:
  void TearDown() override { installServiceSettings(saved_); }

 private:
  ServiceSettings saved_ = serviceSettings();
};

// The forum text takes its address from the installed settings. After a loopback address is
// installed, German and English must end exactly with it, and the other four languages must end
// with a space followed by the address.
TEST_F(L10nForum, ForumAddressComesFromTheSettings) {
  ServiceSettings settings = serviceSettings();
  settings.ownersForumUrl = "http://127.0.0.1:9/owners";
  installServiceSettings(settings);

  EXPECT_EQ(inLanguage(u"de"_s, &AppLocalizations::gerneAuchVomForum),
            "Gerne auch vom http://127.0.0.1:9/owners");
  EXPECT_EQ(inLanguage(u"en"_s, &AppLocalizations::gerneAuchVomForum),
            "Also from http://127.0.0.1:9/owners");
  for (const QString& code : {u"es"_s, u"fr"_s, u"pl"_s, u"ro"_s}) {
    SCOPED_TRACE(code.toStdString());
    EXPECT_THAT(inLanguage(code, &AppLocalizations::gerneAuchVomForum),
                EndsWith(" http://127.0.0.1:9/owners"));
  }
}

}  // namespace
}  // namespace voltaro
