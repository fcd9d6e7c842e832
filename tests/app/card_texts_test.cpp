// The home screen's status cards: charging times and clock times, titles, plug and charging
// state, and the rows their presenters hand to the screen.
#include <gtest/gtest.h>

#include <QColor>
#include <QStringList>
#include <memory>
#include <string>
#include <vector>

#include "app/cards/card_akkuanzeige.h"
#include "app/cards/card_datenanzeige.h"
#include "app/cards/card_statistik.h"
#include "core/globals.h"
#include "core/support/clock.h"
#include "tests/app/german_texts.h"

namespace voltaro {
namespace {

using namespace Qt::StringLiterals;

using testing::de;

// Sunday afternoon, away from any daylight-saving change.
const DateTime kNow = DateTime::fromLocal(2024, 3, 10, 14, 30);

// Fills only the two battery fields the time calculations read; everything else keeps the values
// of AutoProfile::create.
AutoProfile withBattery(int level, int remaining) {
  AutoProfile p = AutoProfile::create();
  p.autoInfos.batteryStatus.batteryLevel = level;
  p.autoInfos.batteryStatus.chargingRemainingTime = remaining;
  return p;
}

// Puts the profile under the program that ends charging at a given time, which makes
// ladeendeUhrzeit count back from that end instead of forward from now.
AutoProfile endingAt(DateTime end, int level, int remaining) {
  AutoProfile p = withBattery(level, remaining);
  p.ladeKlimaKonfig.ladeProgrammArt = LadeProgrammArt::Beenden_am;
  p.ladeKlimaKonfig.ladenDatumZeit = end;
  return p;
}

// intToTimeLeft scales the car's minutes until 100 % by the span from the level to the target over
// the span from the level to 100; at or above the target the result is zero, written "0:0", and
// from 100 % or with target 100 the car's own figure is used unchanged.
TEST(CardTexts, TimeLeftScalesTheCarsMinutesUntilFullToTheTarget) {
  struct Case {
    int level, remaining, target;
    const char* expected;
  };
  const std::vector<Case> cases{
      {40, 300, 80, "3:20"},   // 300 x 40 / 60 = 200 minutes
      {40, 300, 100, "5:00"},  // 300 x 60 / 60
      {33, 100, 80, "1:10"},   // 4700 / 67, truncated: the product comes first
      {80, 300, 80, "0:0"},    // at the limit
      {90, 300, 80, "0:0"},    // above the limit
      {100, 7, 100, "0:07"},   // full: the car's figure as it is
      {100, 65, 100, "1:05"},  // full
      {30, 60, 100, "1:00"},   // to full: the car's figure
      {99, 9, 100, "0:09"},    // to full: the car's figure
      {0, 600, 100, "10:00"},  // to full: the car's figure
      {100, 7, 120, "0:07"},   // limit above 100, battery full: no division by 0
  };
  // SCOPED_TRACE labels any failure with its case, for example "40% 300 min to 80%".
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.level) + "% " + std::to_string(c.remaining) + " min to " +
                 std::to_string(c.target) + "%");
    EXPECT_EQ(intToTimeLeft(withBattery(c.level, c.remaining), c.target).toStdString(), c.expected);
  }
}

// With kNow at 14:30, adding the 3:20 left to 80 % gives 17:50; only Beenden_am counts back from
// its end, so the start program and the 80 % variant below give the same 17:50 as no program.
TEST(CardTexts, ClockTimeIsNowPlusTheTimeLeftOrTheStartBeforeAProgramsEnd) {
  const DateTime sevenTomorrow = DateTime::fromLocal(2024, 3, 11, 7, 0);
  AutoProfile startsAt = withBattery(40, 300);
  startsAt.ladeKlimaKonfig.ladeProgrammArt = LadeProgrammArt::Beginnen_am;
  startsAt.ladeKlimaKonfig.ladenDatumZeit = sevenTomorrow;
  AutoProfile ends80At = withBattery(40, 300);
  ends80At.ladeKlimaKonfig.ladeProgrammArt = LadeProgrammArt::Beenden80_am;
  ends80At.ladeKlimaKonfig.ladenDatumZeit = sevenTomorrow;

  struct Case {
    const char* name;
    AutoProfile shown;
    int target;
    const char* expected;
  };
  // Ending at 07:00 with 240 minutes to full from 50 % and target 100 leaves 4:00, and 07:00 minus
  // 4:00 is 03:00; at level 80 with target 80 nothing is left, so the end itself is shown. Ten
  // hours from 14:30 wrap to 00:30 with no date.
  const std::vector<Case> cases{
      {"200 minutes to the limit", withBattery(40, 300), 80, "17:50"},
      {"at the limit", withBattery(80, 300), 80, "14:30"},
      {"full", withBattery(100, 7), 100, "14:30"},
      {"past midnight", withBattery(0, 600), 100, "00:30"},
      {"end at 07:00, 240 minutes to full", endingAt(sevenTomorrow, 50, 240), 100, "03:00"},
      {"end at 07:00, already at the target", endingAt(sevenTomorrow, 80, 240), 80, "07:00"},
      {"other programs count from now", startsAt, 80, "17:50"},
      {"the 80 % variant counts from now", ends80At, 80, "17:50"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ladeendeUhrzeit(c.shown, c.target, kNow).toStdString(), c.expected);
  }
}

// The title is the plain name unless the 100 % reading was estimated; only then does it add
// whether the climate start for it was made.
TEST(CardTexts, BatteryTitleNamesAnEstimatedLevelAndTheClimateStart) {
  struct Case {
    bool prozent100Fehler, klimastartGestartet;
    const char* expected;
  };
  const std::vector<Case> cases{
      {false, true, "Akkufüllstand"},
      {true, true, "Akkuwert geschätzt. Klimastart: ja"},
      {true, false, "Akkuwert geschätzt. Klimastart: nein"},
  };
  for (const Case& c : cases) {
    AutoProfile p = AutoProfile::create();
    p.arbeitsdaten.prozent100Fehler = c.prozent100Fehler;
    p.arbeitsdaten.klimastart100ProzentGestartet = c.klimastartGestartet;
    EXPECT_EQ(akkuAnzeige(p, de()).toStdString(), c.expected);
  }
  // The two words stay German in other languages too.
  AutoProfile estimated = AutoProfile::create();
  estimated.arbeitsdaten.prozent100Fehler = true;
  // Built with the English localizations, yet the text still ends in the German word.
  EXPECT_TRUE(akkuAnzeige(estimated, *lookupAppLocalizations(u"en"_s)).endsWith(u": nein"_s));
}

// Code 3 means the plug cannot be determined: a charging car then counts as plugged in, and
// without charging the result depends on plugin3Fehler. Codes 1, 2 and 4 read as plugged in, 0 as
// not plugged in even while charging, -1 as an error and -2 as unknown.
TEST(CardTexts, PlugTextFromTheCodeAndForTheUndeterminedCodeFromTheChargeState) {
  struct Case {
    int plugStatus;
    bool charging, plugin3Fehler;
    const char* expected;
  };
  const std::vector<Case> cases{
      {3, true, true, "Angeschlossen"},  // charging proves the plug
      {3, false, true, "nicht Angeschlossen"},
      {3, false, false, "Kann nicht bestimmt werden"},
      {2, false, false, "Angeschlossen"},
      {1, false, true, "Angeschlossen"},
      {4, false, false, "Angeschlossen"},
      {0, true, false, "nicht Angeschlossen"},
      {-1, false, false, "Fehler"},
      {-2, false, false, "Unbekannt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.plugStatus);
    AutoProfile p = AutoProfile::create();
    p.ladeKlimaKonfig.charging = c.charging;
    p.arbeitsdaten.plugin3Fehler = c.plugin3Fehler;
    EXPECT_EQ(pluginText(p, c.plugStatus, de()).toStdString(), c.expected);
  }
}

// A pending command shows only when it would change the state, with its attempt number; the two
// texts differ in punctuation, the start one carrying a colon before the number.
TEST(CardTexts, ChargeTextShowsThePendingCommandThatWouldChangeTheState) {
  struct Case {
    bool charging;
    int befehlLadenSart, befehlLadenStopp;
    const char* expected;
  };
  const std::vector<Case> cases{
      {true, 0, 0, "wird geladen"},             // nothing pending
      {true, 1, 2, "Laden-Stop Gesendet 2"},    // the stop's attempt
      {true, 3, 0, "wird geladen"},             // a start means nothing while charging
      {false, 0, 0, "wird nicht geladen"},      // nothing pending
      {false, 1, 2, "Ladebefehl Gesendet: 1"},  // the start's attempt
      {false, 0, 2, "wird nicht geladen"},      // a stop means nothing while not charging
  };
  for (const Case& c : cases) {
    AutoProfile p = AutoProfile::create();
    p.ladeKlimaKonfig.charging = c.charging;
    p.arbeitsdaten.befehlLadenSart = c.befehlLadenSart;
    p.arbeitsdaten.befehlLadenStopp = c.befehlLadenStopp;
    EXPECT_EQ(chargeText(p, de()).toStdString(), c.expected);
  }
}

// The normal colour passes through unchanged until batteryHoleFehler is set; then red replaces it.
TEST(CardTexts, LastContactIsRedAfterAFailedBatteryRead) {
  const QColor normal(0x12, 0x34, 0x56);
  AutoProfile p = AutoProfile::create();
  EXPECT_EQ(letzterKontaktColor(p, normal), normal);
  p.arbeitsdaten.batteryHoleFehler = true;
  EXPECT_EQ(letzterKontaktColor(p, normal), QColor(Qt::red));
}

// The presenters read the shown car from the shared state and "now" from the clock.
class CardPresenters : public ::testing::Test {
 protected:
  // Each test starts from empty shared state with the clock fixed at kNow; shown is the same
  // object globals hands to the cards, so changes to it are what the cards read when built or
  // refreshed.
  void SetUp() override {
    globals() = Globals{};
    clock::install(std::make_shared<ManualClock>(kNow));
    shown = AutoProfile::createShared();
    globals().anzeigeAutoProfile = shown;
    globals().lokaleDaten = std::make_shared<LokaleDaten>(LokaleDaten::create());
  }
  // Resets both so no later test sees this car or the fixed clock.
  void TearDown() override {
    globals() = Globals{};
    clock::install(nullptr);
  }

  static QStringList names(const QList<CardRow>& rows) {
    QStringList out;
    for (const CardRow& r : rows) out << r.name;
    return out;
  }
  // A missing row records a non-fatal failure and returns an empty row, so the comparisons after
  // it fail on empty texts instead of crashing.
  static CardRow rowNamed(const QList<CardRow>& rows, const QString& name) {
    for (const CardRow& r : rows) {
      if (r.name == name) return r;
    }
    ADD_FAILURE() << "no row " << name.toStdString();
    return {};
  }
  static QStringList texts(const QList<CardRow>& rows, const QString& name) {
    return rowNamed(rows, name).texts;
  }

  std::shared_ptr<AutoProfile> shown;
};

// Without the proxy the five data rows appear; with it two rows come first. The next contact is
// the last read plus zyklus minutes: 14:00 plus 20 gives 14:20.
TEST_F(CardPresenters, DataCardShowsTheProxyRowsOnlyWithTheProxyInUse) {
  shown->ladeKlimaKonfig.letzteAbfrage = DateTime::fromLocal(2024, 3, 10, 14, 0);
  shown->config.zyklus = 20;
  globals().lokaleDaten->letzteProxyAbfrage = DateTime::fromLocal(2024, 3, 10, 14, 25);

  CardDatenanzeige card(de());
  const QStringList withoutProxy{u"letzteAbfrageDS"_s, u"letzterKontaktDS"_s, u"letzteAenderung"_s,
                                 u"stecker"_s, u"ladestatus"_s};
  EXPECT_EQ(card.title(), u"Daten"_s);
  EXPECT_EQ(names(card.rows()), withoutProxy);

  shown->config.proxyBenutzen = true;
  card.refresh();
  EXPECT_EQ(names(card.rows()),
            QStringList({u"letzteAbfrageProxy"_s, u"naechsteAbfrageDS"_s}) + withoutProxy);
  EXPECT_EQ(texts(card.rows(), u"letzteAbfrageProxy"_s),
            QStringList({u"Letzte Abfrage Proxy:"_s, u"10.03.2024 14:25"_s}));
  EXPECT_EQ(texts(card.rows(), u"naechsteAbfrageDS"_s),
            QStringList({u"Nächste Abfrage DS:"_s, u"10.03.2024 14:20"_s}));
}

TEST_F(CardPresenters, DataCardRowsShowTimesPlugAndChargeState) {
  shown->ladeKlimaKonfig.letzteAbfrage = DateTime::fromLocal(2024, 3, 10, 14, 0);
  shown->ladeKlimaKonfig.letzterKontakt = DateTime::fromLocal(2024, 3, 9, 23, 59);
  // The car reports in UTC; the card shows the same instant in local time.
  shown->autoInfos.batteryStatus.timestamp = DateTime::fromLocal(2024, 3, 10, 13, 45).toUtc();
  shown->autoInfos.batteryStatus.plugStatus = 2;
  shown->ladeKlimaKonfig.charging = true;
  shown->arbeitsdaten.befehlLadenStopp = 2;

  const CardDatenanzeige card(de());
  const QList<CardRow> rows = card.rows();
  EXPECT_EQ(texts(rows, u"letzteAbfrageDS"_s),
            QStringList({u"Letzte Abfrage DS:"_s, u"10.03.2024 14:00"_s}));
  EXPECT_EQ(texts(rows, u"letzterKontaktDS"_s),
            QStringList({u"Letzter Kontakt DS:"_s, u"09.03.2024 23:59"_s}));
  EXPECT_EQ(texts(rows, u"letzteAenderung"_s),
            QStringList({u"Letzte Änderung"_s, u"10.03.2024 13:45"_s}));
  // The plug row carries a third text, the raw plug code.
  EXPECT_EQ(texts(rows, u"stecker"_s), QStringList({u"Stecker:"_s, u"Angeschlossen"_s, u"2"_s}));
  // Charging with a stop pending at attempt 2, the state row shows the stop, as chargeText does.
  EXPECT_EQ(texts(rows, u"ladestatus"_s),
            QStringList({u"Ladestatus"_s, u"Laden-Stop Gesendet 2"_s}));
}

TEST_F(CardPresenters, DataCardDrawsTheContactTimeRedAfterAFailedBatteryRead) {
  CardDatenanzeige card(de());
  const auto contactColor = [&] { return rowNamed(card.rows(), u"letzterKontaktDS"_s).color; };
  EXPECT_FALSE(contactColor().isValid());  // the theme's normal text colour

  shown->arbeitsdaten.batteryHoleFehler = true;
  card.refresh();
  EXPECT_EQ(contactColor(), QColor(Qt::red));
  // Only the contact row turns red; every other row keeps the invalid colour that stands for the
  // theme's own.
  for (const CardRow& r : card.rows()) {
    if (r.name != u"letzterKontaktDS"_s) {
      EXPECT_FALSE(r.color.isValid()) << r.name.toStdString();
    }
  }
}

// With level 40, 300 minutes to full and limit 80: full in 5:00, at 19:30 from 14:30, and to 80 %
// in 300 × 40 / 60 = 200 minutes, 3:20, at 17:50.
TEST_F(CardPresenters, BatteryCardShowsLevelTimesRangeAndMileage) {
  auto& battery = shown->autoInfos.batteryStatus;
  battery.batteryLevel = 40;
  battery.chargingRemainingTime = 300;
  battery.batteryAutonomy = 123;
  shown->autoInfos.cockpit.totalMileage = 45678;
  shown->config.ladebegrenzung = 80;

  const CardAkkuanzeige card(de());
  EXPECT_EQ(card.title(), u"Akkufüllstand"_s);
  EXPECT_EQ(card.batteryLevel(), 40);
  EXPECT_EQ(card.levelText(), u"40%"_s);
  const QList<CardRow> rows = card.rows();
  EXPECT_EQ(names(rows),
            QStringList({u"vollIn"_s, u"bis"_s, u"reichweite"_s, u"kilometerstand"_s}));
  EXPECT_EQ(texts(rows, u"vollIn"_s),
            QStringList({u"Voll in"_s, u"5:00 Stunden"_s, u"19:30 Uhr"_s}));
  EXPECT_EQ(texts(rows, u"bis"_s), QStringList({u"Bis 80%"_s, u"3:20 Stunden"_s, u"17:50 Uhr"_s}));
  EXPECT_EQ(texts(rows, u"reichweite"_s), QStringList({u"Reichweite"_s, u"123 km"_s}));
  EXPECT_EQ(texts(rows, u"kilometerstand"_s), QStringList({u"Kilometerstand"_s, u"45678 km"_s}));
}

// Under Beenden_am at 07:00 tomorrow with 240 minutes to the limit 100, charging must start at
// 03:00, which both the full-in row and the extra start row show; that extra row comes third.
TEST_F(CardPresenters, BatteryCardUnderAnEndTimeProgramShowsWhenChargingBegins) {
  *shown = endingAt(DateTime::fromLocal(2024, 3, 11, 7, 0), 50, 240);
  shown->config.ladebegrenzung = 100;

  const CardAkkuanzeige card(de());
  const QList<CardRow> rows = card.rows();
  EXPECT_EQ(names(rows), QStringList({u"vollIn"_s, u"bis"_s, u"ladenBeginntUm"_s, u"reichweite"_s,
                                      u"kilometerstand"_s}));
  EXPECT_EQ(texts(rows, u"vollIn"_s).last(), u"03:00 Uhr"_s);
  EXPECT_EQ(texts(rows, u"ladenBeginntUm"_s), QStringList({u"Laden beginnt um"_s, u"03:00 Uhr"_s}));
}

// The bar value is capped at 100 while the text keeps the car's 104.
TEST_F(CardPresenters, BatteryBarStaysWithinItsRangeWhileTheTextShowsTheReading) {
  shown->autoInfos.batteryStatus.batteryLevel = 104;
  const CardAkkuanzeige card(de());
  EXPECT_EQ(card.batteryLevel(), 100);
  EXPECT_EQ(card.levelText(), u"104%"_s);
}

// The subtitle names the date of the newest trip, here listed first; consumption figures are shown
// with two decimals, 14.3678 as 14.37.
TEST_F(CardPresenters, StatisticsCardShowsTheFiguresSinceTheNewestCharge) {
  Statistik& s = shown->statistik;
  Fahrt older = Fahrt::create();
  older.datum = DateTime::fromLocal(2024, 3, 1, 8, 0);
  Fahrt newest = Fahrt::create();
  newest.datum = DateTime::fromLocal(2024, 3, 9, 18, 5);
  s.fahrtListe = {newest, older};
  s.gefahreneKmSeitLetzterLadung = 87;
  s.verbrauchSeitLetzterLadung = 12.5;
  s.durchschnittsVerbrauchAktuelleLadung100km = 14.3678;
  s.kmStandLetzteLadung = 45591;
  s.akkustandNachLadenBendet = 80;

  CardStatistik card(de());
  EXPECT_EQ(card.title(), u"Statistik"_s);
  EXPECT_EQ(card.subtitle(), u"Seit letzter Ladung vom 09.03.2024 18:05"_s);
  const QList<CardRow> rows = card.rows();
  EXPECT_EQ(texts(rows, u"gefahreneKm"_s), QStringList({u"Gefahrene km"_s, u"87"_s}));
  EXPECT_EQ(texts(rows, u"verbrauch"_s), QStringList({u"Verbrauch in KW:"_s, u"12.50"_s}));
  EXPECT_EQ(texts(rows, u"verbrauch100km"_s), QStringList({u"kwh/100km"_s, u"14.37"_s}));
  EXPECT_EQ(texts(rows, u"kmStandLetzteLadung"_s),
            QStringList({u"KmStand letzte Ladung"_s, u"45591"_s}));
  EXPECT_EQ(texts(rows, u"akkustandLetzteLadung"_s),
            QStringList({u"Akkustand letzte Ladung"_s, u"80"_s}));

  // Without entries there is no charge date to name; the figures stay.
  s.fahrtListe.clear();
  card.refresh();
  EXPECT_EQ(card.subtitle(), QString());
  // All five statistics rows remain when there are no trips.
  EXPECT_EQ(card.rows().size(), 5);
}

// With the proxy in use and an end-time program every optional row is present: 7 data rows, 5
// battery rows and 5 statistics rows make 17. removeDuplicates runs on a copy because all is
// const, and returns how many it removed.
TEST_F(CardPresenters, RowNamesAreUniqueAcrossTheCards) {
  shown->config.proxyBenutzen = true;
  shown->ladeKlimaKonfig.ladeProgrammArt = LadeProgrammArt::Beenden_am;
  const QStringList all = names(CardDatenanzeige(de()).rows()) +
                          names(CardAkkuanzeige(de()).rows()) + names(CardStatistik(de()).rows());
  EXPECT_EQ(all.size(), 17);
  EXPECT_EQ(QStringList(all).removeDuplicates(), 0);
}

// Each refresh emits changed once even when the car is gone, so three refreshes count 3; the cards
// then show empty texts, no rows and a battery level of 0.
TEST_F(CardPresenters, WithoutAShownCarTheCardsEmptyAndTellTheScreen) {
  CardDatenanzeige daten(de());
  CardAkkuanzeige akku(de());
  CardStatistik statistik(de());
  int changes = 0;
  const auto count = [&] { ++changes; };
  QObject::connect(&daten, &CardDatenanzeige::changed, count);
  QObject::connect(&akku, &CardAkkuanzeige::changed, count);
  QObject::connect(&statistik, &CardStatistik::changed, count);

  globals().anzeigeAutoProfile.reset();
  daten.refresh();
  akku.refresh();
  statistik.refresh();

  EXPECT_EQ(changes, 3);
  for (const QString& title :
       {daten.title(), akku.title(), statistik.title(), statistik.subtitle(), akku.levelText()}) {
    EXPECT_EQ(title, QString());
  }
  EXPECT_TRUE(daten.rows().isEmpty());
  EXPECT_TRUE(akku.rows().isEmpty());
  EXPECT_TRUE(statistik.rows().isEmpty());
  EXPECT_EQ(akku.batteryLevel(), 0);
}

}  // namespace
}  // namespace voltaro
