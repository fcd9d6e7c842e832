/*
 * Checks the record types of a car profile and their JSON form against a fixed manual clock, which
 * the fixture installs before each test and removes after it. The tests build records with
 * create(), write them with toJson() or the direct text writers, read them back with fromJson(),
 * and compare key order, exact stored bytes, number and text formatting, defaults for missing
 * keys, and which inputs make fromJson() throw RecordError. Further tests cover copyWith(), the
 * subset sent from client to proxy, the query-mode switch, the charge-duration arithmetic and API
 * key generation.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <regex>

#include "core/records/auto_infos.h"
#include "core/records/autoprofile.h"
#include "core/records/lokale_profile_daten.h"
#include "core/records/proxyserver_global_config.h"
#include "core/support/clock.h"

namespace voltaro {
namespace {

using ::testing::ElementsAreArray;

// A fixed "now" with microseconds, so every written time shows all six fraction digits.
class RecordsTest : public ::testing::Test {
 protected:
  // Installing the shared ManualClock makes clock::now() return the fixed instant, so the times
  // that create() fills in appear as exact expected strings.
  void SetUp() override { clock::install(clock_); }
  // Clears the installed clock so a later test does not read this test's manual time.
  void TearDown() override { clock::install(nullptr); }

  // The fixed instant is local 2025-03-01 07:30:00.123456. ReaderDefaultsAndConversions moves it
  // forward through clock_.
  std::shared_ptr<ManualClock> clock_ =
      std::make_shared<ManualClock>(DateTime::fromLocal(2025, 3, 1, 7, 30, 0, 123456));

  // Returns the top-level keys in the order the Json object iterates them. Comparing this list
  // against an array therefore checks the order in which the keys were written, not just which
  // keys are present.
  static std::vector<std::string> keys(const Json& j) {
    std::vector<std::string> out;
    for (const auto& [k, v] : j.items()) out.push_back(k);
    return out;
  }
};

// Writes a fresh profile, parses the dump and reads it back. Writing it again must give the same
// bytes, so no field is lost, reordered or reformatted on the way through.
TEST_F(RecordsTest, NewProfileSurvivesJsonRoundTripByteForByte) {
  const Json first = AutoProfile::create().toJson();
  const Json second = AutoProfile::fromJson(Json::parse(first.dump())).toJson();
  EXPECT_EQ(first.dump(), second.dump());
}

TEST_F(RecordsTest, KeysAreWrittenInTheirFixedOrder) {
  const AutoProfile p = AutoProfile::create();
  const Json j = p.toJson();
  // The top-level order has id first and ladeKlimaKonfig last. Each nested record below is checked
  // the same way.
  EXPECT_THAT(keys(j), ElementsAreArray({"id", "autoInfos", "daciaAnmeldedaten", "config",
                                         "statistik", "arbeitsdaten", "extern", "logging",
                                         "lokaleDaten", "ladeKlimaKonfig"}));
  EXPECT_THAT(keys(j["config"]), ElementsAreArray({"ladebegrenzung",
                                                   "ladebegrenzungB1",
                                                   "ladebegrenzungB2",
                                                   "ladebegrenzungB3",
                                                   "ladebegrenzungB4",
                                                   "ladebegrenzungB5",
                                                   "ladebegrenzungB6",
                                                   "app100PAbschaltung",
                                                   "durchschnittsVerbrauch",
                                                   "proxyBenutzen",
                                                   "daciaKontaktMode",
                                                   "klimastart100Prozent",
                                                   "sekundenBefehl",
                                                   "sekundenRefreshScreen",
                                                   "ladegrenzeImmerAktiv",
                                                   "ladestartImmerAktiv",
                                                   "deltaLadeMinuten",
                                                   "neustartMinuten",
                                                   "erweiterteEinstellungen",
                                                   "logGenau",
                                                   "loglaenge",
                                                   "zyklus",
                                                   "immerKlimaVorLaden",
                                                   "datumAnzeigeLaden",
                                                   "sprache",
                                                   "statistikEintraege",
                                                   "daciaAbfrageEin",
                                                   "daciaAbfrageAusStd",
                                                   "daciaAbfrageAusBis",
                                                   "beendenXAm",
                                                   "prozent100FehlerWeiterladen",
                                                   "prozent100FehlerBenachrichtigen",
                                                   "deleteServerLog",
                                                   "compressDatabase"}));
  EXPECT_THAT(keys(j["ladeKlimaKonfig"]), ElementsAreArray({"id",
                                                            "letzteAbfrage",
                                                            "letzterKontakt",
                                                            "geaendert",
                                                            "ladeprozessGestartet",
                                                            "stop",
                                                            "sofortLaden",
                                                            "ladenDatumZeit",
                                                            "klimaDatumZeit",
                                                            "klimaSofortStarten",
                                                            "wiederholungLadeprogramm",
                                                            "wiederholungKlimaprogramm",
                                                            "durchschnittsVerbrauch",
                                                            "letzterBatteriewert",
                                                            "letzterChargingStatus",
                                                            "letzteZeit",
                                                            "letzterKmstand",
                                                            "charging",
                                                            "changeToken",
                                                            "externErlaubt",
                                                            "buttonHoleAutoDaten",
                                                            "befehlGesendet",
                                                            "anzahlKlimaAufrufe",
                                                            "ladeProgrammArt",
                                                            "klimaProgramm"}));
  EXPECT_THAT(
      keys(j["arbeitsdaten"]),
      ElementsAreArray({"proMinute", "prozent100Fehler", "klimastart100ProzentGestartet",
                        "batteryHoleFehler", "buttonHoleAutoDaten", "letztesSpeichern",
                        "befehlLadenSart", "befehlLadenStopp", "befehlKlimaStart",
                        "letzteProxyAbfrage", "plugin3Fehler", "naechsteDaciaAbfrage",
                        "anzahlAbfragen", "abfrageSequenzStart", "abfrageBefehlErfolgreich",
                        "anzahlKlimaAufrufeCounter", "klimaDatumZeitStart2", "abfrageZeiten"}));
  EXPECT_THAT(keys(j["statistik"]),
              ElementsAreArray({"kmStandLetzteLadung", "akkustandNachLadenBendet",
                                "verbrauchSeitLetzterLadung", "gefahreneKmSeitLetzterLadung",
                                "durchschnittsVerbrauchAktuelleLadung100km", "letzterkmStand",
                                "letzteLadung", "akkustandVorLadung", "isLoading", "kwPreis",
                                "fahrtListe"}));
}

// Pins whole stored strings. The tokenTime values show create() deriving times from the clock: one
// day before now for the login data and one year before for the local data. The epoch time has no
// microseconds and is written with three fraction digits.
TEST_F(RecordsTest, WritesExactStoredText) {
  EXPECT_EQ(DaciaAnmeldedaten::create().toJson().dump(),
            R"({"daciaName":"DaciaLoginName","daciaPasswort":"DaciaPasswort","vin":"1234",)"
            R"("country":"DE","accountId":"false","id_token":"",)"
            R"("tokenTime":"2025-02-28T07:30:00.123456","geaendert":false,"proxyBenutzen":false,)"
            R"("loginServerAuswahl":0,"loginServerAktuell":1,"tokenModeAuswahl":1,)"
            R"("tokenModeAktuell":1,"autoName":"Stromer"})");
  EXPECT_EQ(LokaleDaten::create().toJson().dump(),
            R"({"letzteProxyAbfrage":"2024-03-01T07:30:00.123456",)"
            R"("tokenTime":"2024-03-01T07:30:00.123456","benachrichtigungConfig":{)"
            R"("lastUpdateTime":"2025-03-01T07:30:00.123456","fcmToken":"fcmToken",)"
            R"("benachrichtigeBeiAkkuVoll":false,"benachrichtigeBeiBewegung":false,)"
            R"("benachrichtigungKlimaStart":false,)"
            R"("benachrichtigungKlimaLauftGesendet":"1970-01-01T01:00:00.000",)"
            R"("benachrichtigungLadenStart":false,"benachrichtigungSendeKlimaStart":false,)"
            R"("benachrichtigungSendeLadenStart":false,"benachrichtigungKlimaFehler":false},)"
            R"("lastSelectedVin":null,"showRoute":false,"clientName":"ClientName"})");
  const Json config = Config::create().toJson();
  // A whole-valued real keeps its ".0", so 14.5, 0.0 and 1.0 are stored as reals and not as
  // integers.
  EXPECT_EQ(config["durchschnittsVerbrauch"].dump(), "14.5");
  // Enumeration values are stored as their names, here "An".
  EXPECT_EQ(config["daciaKontaktMode"], "An");
  EXPECT_EQ(LadeKlimaKonfig::create().toJson()["durchschnittsVerbrauch"].dump(), "0.0");
  EXPECT_EQ(Arbeitsdaten::create().toJson()["proMinute"].dump(), "1.0");
}

TEST_F(RecordsTest, RealNumbersAreStoredInPlainDecimals) {
  struct Case {
    double value;
    const char* stored;
  };
  // Each case pairs a double with the text expected after the key. No exponent form ever appears:
  // -5e-05 becomes "-0.00005" and 1e15 becomes sixteen digits plus ".0". The sign of negative zero
  // is kept.
  const Case cases[] = {{-5e-05, "-0.00005"}, {1e15, "1000000000000000.0"},
                        {15.0, "15.0"},       {0.1, "0.1"},
                        {-0.0, "-0.0"},       {1e-7, "0.0000001"}};
  for (const Case& c : cases) {
    auto p = AutoProfile::create();
    p.config.durchschnittsVerbrauch = c.value;
    // Sets one config value and writes the whole profile, so the formatting is tested in the
    // nested position where it is actually stored.
    const std::string text = jsonText(p.toJson());
    const std::string key = "\"durchschnittsVerbrauch\":";
    const size_t at = text.find(key);
    ASSERT_NE(at, std::string::npos);
    // Cuts the value out of the text: from just after the key up to the next ',' or '}'. For a
    // stored 15.0 this leaves "15.0".
    EXPECT_EQ(text.substr(at + key.size(), text.find_first_of(",}", at) - at - key.size()),
              c.stored)
        << c.stored;
    // Parsing the written text back must give exactly the same double, so the plain decimal form
    // loses no precision.
    EXPECT_EQ(AutoProfile::fromJson(Json::parse(text)).config.durchschnittsVerbrauch, c.value);
  }
  // jsonText applies the same rule to any Json. 1e16 and 2.5e-3 become plain decimals, while the
  // integer 7 stays without a fraction.
  EXPECT_EQ(jsonText(Json::parse(R"([1e16,{"a":[2.5e-3,7]},"x"])")),
            R"([10000000000000000.0,{"a":[0.0025,7]},"x"])");
}

// Texts as keys and values: written as they are (umlauts included), with quotes, backslashes
// and control characters escaped, and a broken UTF-8 sequence replaced, never cut or dropped.
TEST_F(RecordsTest, TextIsEscapedExactlyWhereJsonNeedsIt) {
  struct Case {
    std::string text, written;
  };
  // Umlauts and the DEL byte 0x7f pass through unescaped. Quotes, backslashes and the control
  // bytes below 0x20 are escaped. A lone UTF-8 lead byte is replaced with a three-byte sequence.
  const Case cases[] = {
      {"Stecker angeschlossen", R"("Stecker angeschlossen")"},
      {"Ladung beendet (Ü 80 %)", "\"Ladung beendet (Ü 80 %)\""},
      {R"(sagt "ok")", R"("sagt \"ok\"")"},
      {R"(C:\daten)", R"("C:\\daten")"},
      {"Zeile\nzwei\t\x01", R"("Zeile\nzwei\t\u0001")"},
      {"\x7f", "\"\x7f\""},
      {"kaputt \xc3", "\"kaputt \xef\xbf\xbd\""},
  };
  for (const Case& c : cases) {
    // Each text is checked once as a value and once as an object key, because keys go through the
    // same escaping.
    EXPECT_EQ(jsonText(Json(c.text)), c.written) << c.text;
    Json object = Json::object();
    object[c.text] = c.text;
    EXPECT_EQ(jsonText(object), "{" + c.written + ":" + c.written + "}") << c.text;
  }
}

// A record written straight from its field list gives the bytes of its JSON value written as
// text: texts that need escaping, real numbers, optionals set and empty, enumerations, times
// and lists, nested at every level of a profile. With one member replaced, only that member
// differs.
TEST_F(RecordsTest, RecordTextWrittenDirectlyIsTheTextOfItsJson) {
  // Fills the profile with every kind of hard case at several levels of nesting, so a difference
  // between the two writers shows up wherever it occurs.
  AutoProfile p = AutoProfile::create();
  p.id = "VF1 \"Ü\"";
  p.daciaAnmeldedaten.daciaPasswort = "pa\\ss\x01";
  p.config.durchschnittsVerbrauch = -5e-05;
  p.autoInfos.location.gpsDirection = std::nullopt;
  p.lokaleDaten.tokenTime = clock::now();
  p.lokaleDaten.lastSelectedVin = "kaputt \xc3";
  p.ladeKlimaKonfig.klimaProgramm = KlimaProgramm::Wiederholung;
  p.logging.verbindungen = {"Zeile\nzwei", "Ladung beendet (Ü 80 %)", "\x7f"};
  p.statistik.fahrtListe.assign(3, Fahrt::create());
  p.statistik.fahrtListe[1].geladen = 1e15;
  // toJsonText writes directly from the fields and must match, byte for byte, jsonText of the Json
  // built by toJson.
  EXPECT_EQ(p.toJsonText(), jsonText(p.toJson()));
  EXPECT_EQ(LokaleProfileDaten::create().toJsonText(),
            jsonText(LokaleProfileDaten::create().toJson()));

  // copyWith returns new login data with the password and token replaced and the other fields
  // unchanged.
  const DaciaAnmeldedaten encrypted = p.daciaAnmeldedaten.copyWith("enc-pw", "enc-token");
  // textWith writes p as if the daciaAnmeldedaten member held the encrypted copy. Its output must
  // equal writing a real copy of the profile.
  EXPECT_EQ(json_form::textWith(p, &AutoProfile::daciaAnmeldedaten, encrypted),
            jsonText(p.copyWith(encrypted).toJson()));
  // Neither textWith nor copyWith may change p itself.
  EXPECT_EQ(p.daciaAnmeldedaten.daciaPasswort, "pa\\ss\x01");
}

// Long texts are looked at eight bytes at a time: a byte that needs escaping (or is not
// ASCII) is found at every place in a word and in the bytes after the last whole word, and the
// bytes next to the plain range stay as they are.
TEST_F(RecordsTest, EveryByteThatNeedsEscapingIsFoundAnywhereInALongText) {
  const std::string plain = "Batterie: 55 %, Reichweite 120 km";
  // The bytes are NUL, the last control byte 0x1f, the quote, the backslash, DEL and a lone UTF-8
  // lead byte. The plain text is 33 bytes long, four 8-byte words plus one trailing byte, so each
  // byte is tried at every offset inside a word and in the tail.
  for (const char odd : {'\x00', '\x1f', '"', '\\', '\x7f', '\xc3'}) {
    for (size_t at = 0; at < plain.size(); ++at) {
      std::string text = plain;
      text[at] = odd;
      // The reference is the library's own dump with invalid UTF-8 replaced rather than thrown on,
      // and with non-ASCII bytes left unescaped.
      EXPECT_EQ(jsonText(Json(text)),
                Json(text).dump(-1, ' ', false, Json::error_handler_t::replace))
          << static_cast<int>(odd) << " at " << at;
    }
  }
  // Space, '!', '#', '[', ']' and '~' are the ASCII neighbours of the bytes that need escaping:
  // the control range, the quote, the backslash and DEL. This 18-byte text, two words plus two
  // bytes, must come out unchanged.
  const std::string edges = " !#[]~ !#[]~ !#[]~";
  EXPECT_EQ(jsonText(Json(edges)), "\"" + edges + "\"");
}

// A date-time whose year the microsecond count cannot hold makes the record unreadable.
TEST_F(RecordsTest, DateTimeBeyondTheMicrosecondRangeMakesTheRecordUnreadable) {
  Json j = HvacStatus::create().toJson();
  // A signed 64-bit count of microseconds reaches only about 292,000 years from its origin, so
  // year 300000 cannot be held and fromJson must throw.
  j["lastUpdateTime"] = "+300000-01-01T00:00:00.000Z";
  EXPECT_THROW(HvacStatus::fromJson(j), RecordError);
}

TEST_F(RecordsTest, ReaderDefaultsAndConversions) {
  Json lk = LadeKlimaKonfig::create().toJson();
  // Removes two keys so fromJson must fall back to its defaults.
  lk.erase("befehlGesendet");
  lk.erase("anzahlKlimaAufrufe");
  auto read = LadeKlimaKonfig::fromJson(lk);
  EXPECT_FALSE(read.befehlGesendet);
  EXPECT_EQ(read.anzahlKlimaAufrufe, 1);
  // A null must be read the same as an absent key.
  lk["befehlGesendet"] = nullptr;
  lk["anzahlKlimaAufrufe"] = nullptr;
  EXPECT_FALSE(LadeKlimaKonfig::fromJson(lk).befehlGesendet);
  EXPECT_EQ(LadeKlimaKonfig::fromJson(lk).anzahlKlimaAufrufe, 1);

  Json ad = Arbeitsdaten::create().toJson();
  ad.erase("klimaDatumZeitStart2");
  ad.erase("abfrageBefehlErfolgreich");
  ad["anzahlKlimaAufrufeCounter"] = nullptr;
  // Moves the clock five minutes past creation. The missing klimaDatumZeitStart2 must then take
  // the time of the read, not a time copied from the document.
  clock_->advanceMinutes(5);
  const auto arbeit = Arbeitsdaten::fromJson(ad);
  EXPECT_EQ(arbeit.klimaDatumZeitStart2, clock::now());
  EXPECT_EQ(arbeit.abfrageBefehlErfolgreich, 0);
  EXPECT_EQ(arbeit.anzahlKlimaAufrufeCounter, 0);

  Json cfg = Config::create().toJson();
  // Reals read into integer fields are truncated toward zero: 80.9 becomes 80 and -7.9 becomes -7.
  cfg["ladebegrenzung"] = 80.9;
  cfg["beendenXAm"] = -7.9;
  // An integer read into a real field becomes 15.0 and is written back with the ".0".
  cfg["durchschnittsVerbrauch"] = 15;
  const Config c = Config::fromJson(cfg);
  EXPECT_EQ(c.ladebegrenzung, 80);
  EXPECT_EQ(c.beendenXAm, -7);
  EXPECT_EQ(c.durchschnittsVerbrauch, 15.0);
  EXPECT_EQ(c.toJson()["durchschnittsVerbrauch"].dump(), "15.0");

  // The same truncation applies to a mileage read from a minimal object.
  EXPECT_EQ(Cockpit::fromJson(Json::parse(R"({"totalMileage":512.9})")).totalMileage, 512);
}

TEST_F(RecordsTest, OptionalValuesReadAndWriteAsNull) {
  Json loc = Location::create().toJson();
  // A missing optional is read as empty and written back as an explicit null, not left out.
  loc.erase("gpsDirection");
  const Location l = Location::fromJson(loc);
  EXPECT_FALSE(l.gpsDirection.has_value());
  EXPECT_TRUE(l.toJson()["gpsDirection"].is_null());

  Json ld = LokaleDaten::create().toJson();
  // Without benachrichtigungConfig the reader uses the create() values, for example the
  // placeholder fcmToken.
  ld.erase("benachrichtigungConfig");
  ld["tokenTime"] = nullptr;
  ld.erase("showRoute");
  const LokaleDaten d = LokaleDaten::fromJson(ld);
  EXPECT_EQ(d.benachrichtigungConfig.fcmToken, "fcmToken");
  EXPECT_FALSE(d.benachrichtigungConfig.benachrichtigeBeiAkkuVoll);
  EXPECT_FALSE(d.tokenTime.has_value());
  EXPECT_FALSE(d.showRoute.has_value());
  const Json written = d.toJson();
  EXPECT_TRUE(written["tokenTime"].is_null());
  EXPECT_TRUE(written["showRoute"].is_null());

  // Only four of the notification keys are given. The missing flags read as false, and the missing
  // time reads as the local epoch rather than a UTC time.
  const auto bc = BenachrichtigungConfig::fromJson(
      Json::parse(R"({"lastUpdateTime":"2025-01-01T00:00:00.000","fcmToken":"t",)"
                  R"("benachrichtigeBeiAkkuVoll":true,"benachrichtigeBeiBewegung":false})"));
  EXPECT_TRUE(bc.benachrichtigeBeiAkkuVoll);
  EXPECT_FALSE(bc.benachrichtigungKlimaStart || bc.benachrichtigungLadenStart ||
               bc.benachrichtigungSendeKlimaStart || bc.benachrichtigungSendeLadenStart ||
               bc.benachrichtigungKlimaFehler);
  EXPECT_EQ(bc.benachrichtigungKlimaLauftGesendet, DateTime::epochLocal());
  EXPECT_FALSE(bc.benachrichtigungKlimaLauftGesendet.isUtc());
}

// Each mutation of a valid profile document must make the whole profile unreadable.
TEST_F(RecordsTest, AnyViolationMakesTheWholeProfileUnreadable) {
  const Json good = AutoProfile::create().toJson();
  // Each named mutation breaks one rule: an unknown enum name, a missing or null required key, a
  // wrong JSON type, an integer out of range, a malformed date, or a non-object where a record is
  // expected. The name is printed on failure.
  const std::vector<std::pair<std::string, std::function<void(Json&)>>> mutations = {
      {"enum name", [](Json& j) { j["config"]["daciaKontaktMode"] = "Ein"; }},
      {"missing required", [](Json& j) { j["config"].erase("zyklus"); }},
      {"null required", [](Json& j) { j["daciaAnmeldedaten"]["vin"] = nullptr; }},
      {"string for int", [](Json& j) { j["config"]["zyklus"] = "20"; }},
      {"int out of range", [](Json& j) { j["config"]["zyklus"] = 3e10; }},
      {"bool for double", [](Json& j) { j["arbeitsdaten"]["proMinute"] = true; }},
      {"bad date", [](Json& j) { j["ladeKlimaKonfig"]["letzteAbfrage"] = "01.03.2025"; }},
      {"number for string", [](Json& j) { j["id"] = 1234; }},
      {"nested not object", [](Json& j) { j["logging"] = Json::array(); }},
      {"log line not text",
       [](Json& j) {
         j["logging"]["verbindungen"] = {"a", 1};
       }},
      {"row not object", [](Json& j) { j["statistik"]["fahrtListe"] = {1}; }},
      {"location latitude", [](Json& j) { j["autoInfos"]["location"].erase("gpsLatitude"); }},
      {"missing nested", [](Json& j) { j.erase("extern"); }},
      {"program enum", [](Json& j) { j["ladeKlimaKonfig"]["ladeProgrammArt"] = nullptr; }},
      {"throttle key", [](Json& j) { j["lokaleDaten"].erase("letzteProxyAbfrage"); }},
  };
  for (const auto& [name, mutate] : mutations) {
    // Each mutation starts from a fresh copy of the good document, so exactly one rule is broken
    // per case.
    Json bad = good;
    mutate(bad);
    EXPECT_THROW(AutoProfile::fromJson(bad), RecordError) << name;
  }
  // A document that is not an object at all must also throw.
  EXPECT_THROW(AutoProfile::fromJson(Json::array()), RecordError);
}

TEST_F(RecordsTest, ErrorNamesTheKeyPath) {
  Json bad = AutoProfile::create().toJson();
  bad["config"]["daciaKontaktMode"] = "Ein";
  try {
    AutoProfile::fromJson(bad);
    FAIL() << "read an unreadable profile";
  } catch (const RecordError& e) {
    // The message holds the path of nested keys, separated by ": ", and the rejected value in its
    // JSON form, here "Ein" with its quotes.
    EXPECT_THAT(e.what(), ::testing::HasSubstr("config: daciaKontaktMode"));
    EXPECT_THAT(e.what(), ::testing::HasSubstr("\"Ein\""));
  }
}

TEST_F(RecordsTest, LokaleProfileDatenNeedsAllFiveKeys) {
  const Json good = LokaleProfileDaten::create().toJson();
  // Deleting each of the five keys in turn must make the read fail, so none of them has a default.
  EXPECT_EQ(good.size(), 5u);
  for (const auto& [key, value] : good.items()) {
    Json bad = good;
    bad.erase(key);
    EXPECT_THROW(LokaleProfileDaten::fromJson(bad), RecordError) << key;
  }
}

TEST_F(RecordsTest, NewStatistikHoldsOneEmptyRow) {
  const Statistik s = Statistik::create();
  // A new Statistik starts with one zeroed trip row, not an empty list.
  ASSERT_EQ(s.fahrtListe.size(), 1u);
  EXPECT_EQ(s.fahrtListe[0].geladen, 0.0);
  EXPECT_EQ(s.fahrtListe[0].kmStandBeiLadung, 0);
}

TEST_F(RecordsTest, CopiesAreIndependent) {
  const DaciaAnmeldedaten original = DaciaAnmeldedaten::create();
  // copyWith replaces the password and token and keeps every other field, such as vin.
  const DaciaAnmeldedaten secret = original.copyWith("enc-pw", "enc-token");
  EXPECT_EQ(secret.daciaPasswort, "enc-pw");
  EXPECT_EQ(secret.id_token, "enc-token");
  EXPECT_EQ(secret.vin, original.vin);
  EXPECT_EQ(original.daciaPasswort, DaciaAnmeldedaten::kPasswortPlatzhalter);

  const AutoProfile profile = AutoProfile::create();
  // Copying the profile with new login data must leave the source profile's password as the
  // placeholder.
  const AutoProfile stored = profile.copyWith(secret);
  EXPECT_EQ(stored.daciaAnmeldedaten.daciaPasswort, "enc-pw");
  EXPECT_EQ(profile.daciaAnmeldedaten.daciaPasswort, DaciaAnmeldedaten::kPasswortPlatzhalter);

  EXPECT_TRUE(LadeKlimaKonfig::create().copyWith(true).befehlGesendet);
  EXPECT_EQ(ProxyServerGlobalConfig::create().copyWith("x").dbPasswort, "x");
}

TEST_F(RecordsTest, ClientToProxyCarriesTheSettingsSubsetInClear) {
  AutoProfile p = AutoProfile::create();
  p.id = "VF1TEST";
  p.daciaAnmeldedaten.daciaPasswort = "geheim";
  // Only these five records are sent, in this order. The password goes out as it was set, not
  // encrypted.
  const Json j = p.clientToProxy().toJson();
  EXPECT_THAT(keys(j),
              ElementsAreArray({"id", "daciaAnmeldedaten", "ladeKlimaKonfig", "config", "extern"}));
  EXPECT_EQ(j["id"], "VF1TEST");
  EXPECT_EQ(j["daciaAnmeldedaten"]["daciaPasswort"], "geheim");
}

TEST_F(RecordsTest, DaciaAbfrageTestEndsOnlyAnExpiredHoursPeriod) {
  struct Case {
    DaciaKontaktMode mode;
    int endInMinutes;
    DaciaKontaktMode expectedMode;
    bool expectedEin;
  };
  // Only Stunden with an end time already past switches back to An and sets daciaAbfrageEin. A
  // period one minute in the future, Aus and An all keep their mode and leave daciaAbfrageEin
  // false.
  const Case cases[] = {
      {DaciaKontaktMode::Stunden, -1, DaciaKontaktMode::An, true},
      {DaciaKontaktMode::Stunden, 1, DaciaKontaktMode::Stunden, false},
      {DaciaKontaktMode::Aus, -1, DaciaKontaktMode::Aus, false},
      {DaciaKontaktMode::An, -1, DaciaKontaktMode::An, false},
  };
  for (const auto& c : cases) {
    Config cfg = Config::create();
    cfg.daciaKontaktMode = c.mode;
    // The end time is set relative to the fixed clock, so -1 means one minute ago and 1 means one
    // minute ahead.
    cfg.daciaAbfrageAusBis = clock::now().addMinutes(c.endInMinutes);
    cfg.daciaAbfrageTest();
    EXPECT_EQ(cfg.daciaKontaktMode, c.expectedMode) << enumName(c.mode) << c.endInMinutes;
    EXPECT_EQ(cfg.daciaAbfrageEin, c.expectedEin) << enumName(c.mode) << c.endInMinutes;
  }
}

TEST_F(RecordsTest, LadeDauerAndNextQuery) {
  AutoProfile p = AutoProfile::create();
  auto& battery = p.autoInfos.batteryStatus;
  struct Case {
    int level, limit, rest, expected;
  };
  // Where the level is below the limit, the expected minutes equal the remaining time scaled by
  // (limit - level) / (100 - level). For 50 toward 80 with 120 minutes left, that is 30/50 of 120
  // = 72. At or above the limit the result is 0, as it is for a full battery.
  for (const Case c : {Case{50, 80, 120, 72}, Case{80, 80, 120, 0}, Case{90, 80, 30, 0},
                       Case{0, 100, 600, 600}, Case{99, 100, 7, 7}, Case{100, 101, 0, 0}}) {
    battery.batteryLevel = c.level;
    p.config.ladebegrenzung = c.limit;
    battery.chargingRemainingTime = c.rest;
    EXPECT_EQ(LadeKlimaKonfig::ladeDauer(p), c.expected) << c.level << "/" << c.limit;
  }

  // 72 minutes to the limit against a 20-minute period: the period wins.
  battery.batteryLevel = 50;
  // At 72 minutes to the limit, the test expects the next query to fall 20 minutes after
  // letzteAbfrage.
  p.config.ladebegrenzung = 80;
  battery.chargingRemainingTime = 120;
  p.ladeKlimaKonfig.charging = true;
  const DateTime last = p.ladeKlimaKonfig.letzteAbfrage;
  EXPECT_EQ(LadeKlimaKonfig::NaechsteDaciaAbfrage(p), last.addMinutes(20));
  // 10 minutes to the limit while charging: the limit wins; not charging: the period.
  battery.chargingRemainingTime = 16;
  // At the shorter remaining time while charging, the test expects the next query 9 minutes after
  // letzteAbfrage, sooner than the 20-minute spacing.
  EXPECT_EQ(LadeKlimaKonfig::NaechsteDaciaAbfrage(p), last.addMinutes(9));
  p.ladeKlimaKonfig.charging = false;
  // With charging off, the remaining time is ignored and the 20-minute spacing applies again.
  EXPECT_EQ(LadeKlimaKonfig::NaechsteDaciaAbfrage(p), last.addMinutes(20));
}

TEST(ApiKey, ThirtyTwoAlphanumericCharactersAndFreshEachTime) {
  // The key must consist of exactly 32 characters from A-Z, a-z and 0-9, and nothing else.
  const std::regex alphabet("^[A-Za-z0-9]{32}$");
  const std::string a = ProxyServerGlobalConfig::generateAlphanumericApiKey();
  const std::string b = ProxyServerGlobalConfig::generateAlphanumericApiKey();
  EXPECT_TRUE(std::regex_match(a, alphabet)) << a;
  EXPECT_TRUE(std::regex_match(b, alphabet)) << b;
  // Two calls in a row must not return the same key.
  EXPECT_NE(a, b);
  // create() fills apiKey in the same form.
  EXPECT_TRUE(std::regex_match(ProxyServerGlobalConfig::create().apiKey, alphabet));
}

}  // namespace
}  // namespace voltaro
