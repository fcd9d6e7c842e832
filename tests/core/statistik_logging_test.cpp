/*
 * Tests the profile's charge and drive statistics and its connection log under a fixed manual
 * clock. The fetch helper copies the previous battery level, writes the new mileage and level, and
 * runs statistikSetzen, as one fetch would. A rise in level opens or extends a charge row, and a
 * fall with more kilometres fills the running consumption figures. The expected energies use a
 * capacity of 26.8 kWh per 100 percent.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/records/autoprofile.h"
#include "core/support/clock.h"

namespace voltaro {
namespace {

// Installing the manual clock makes log time stamps and row dates predictable. TearDown removes it
// again.
class StatistikLoggingTest : public ::testing::Test {
 protected:
  void SetUp() override { clock::install(clock_); }
  void TearDown() override { clock::install(nullptr); }

  // One fetch: the cycle keeps the level before the read, then stores the new readings.
  void fetch(int km, int level) {
    // This copy must happen before the new level is written; otherwise statistikSetzen would see
    // no change between the old and the new level.
    p.ladeKlimaKonfig.letzterBatteriewert = p.autoInfos.batteryStatus.batteryLevel;
    p.autoInfos.cockpit.totalMileage = km;
    p.autoInfos.batteryStatus.batteryLevel = level;
    p.statistik.statistikSetzen(p);
  }

  std::shared_ptr<ManualClock> clock_ =
      std::make_shared<ManualClock>(DateTime::fromLocal(2025, 6, 1, 22, 0, 5));
  AutoProfile p = AutoProfile::create();
};

// A new car starts at 0 km, so all 12000 km of the first reading count as driven since the last
// charge, and one row is already in the list.
TEST_F(StatistikLoggingTest, FirstFetchOfANewCarCountsAsDriving) {
  fetch(12000, 45);
  EXPECT_EQ(p.statistik.gefahreneKmSeitLetzterLadung, 12000);
  EXPECT_EQ(p.statistik.letzterkmStand, 12000);
  EXPECT_FALSE(p.statistik.isLoading);
  EXPECT_EQ(p.statistik.fahrtListe.size(), 1u);
}

// From 45 to 60 is 15 percent, 0.15 × 26.8 = 4.02 kWh. Rising on to 75 adds another 4.02, giving
// 8.04. The drive then uses 75 − 65 = 10 percent, or 2.68 kWh, over 30 km: 2.68 / 30 × 100 ≈
// 8.9333 per 100 km.
TEST_F(StatistikLoggingTest, ChargeAddsOneRowThenDriveFillsTheRunningFigures) {
  fetch(12000, 45);
  fetch(12000, 60);  // charge begins
  ASSERT_EQ(p.statistik.fahrtListe.size(), 2u);
  EXPECT_NEAR(p.statistik.fahrtListe[0].geladen, 4.02, 1e-9);
  EXPECT_EQ(p.statistik.fahrtListe[0].kmStandBeiLadung, 12000);
  EXPECT_EQ(p.statistik.fahrtListe[0].gefahreneKmSeitLadung, 12000);
  EXPECT_EQ(p.statistik.akkustandVorLadung, 45);
  EXPECT_TRUE(p.statistik.isLoading);

  clock_->advanceMinutes(30);
  fetch(12000, 75);  // same charge goes on: same row
  ASSERT_EQ(p.statistik.fahrtListe.size(), 2u);
  EXPECT_NEAR(p.statistik.fahrtListe[0].geladen, 8.04, 1e-9);
  EXPECT_EQ(p.statistik.fahrtListe[0].datum, clock::now());
  EXPECT_EQ(p.statistik.akkustandNachLadenBendet, 75);

  fetch(12030, 65);  // drive 30 km
  EXPECT_FALSE(p.statistik.isLoading);
  EXPECT_EQ(p.statistik.gefahreneKmSeitLetzterLadung, 30);
  EXPECT_NEAR(p.statistik.verbrauchSeitLetzterLadung, 2.68, 1e-9);
  EXPECT_NEAR(p.statistik.durchschnittsVerbrauchAktuelleLadung100km, 8.9333, 1e-4);

  fetch(12030, 80);  // next charge: its row carries that drive
  ASSERT_EQ(p.statistik.fahrtListe.size(), 3u);
  EXPECT_EQ(p.statistik.fahrtListe[0].gefahreneKmSeitLadung, 30);
  EXPECT_NEAR(p.statistik.fahrtListe[0].durchschnittsverbrauch, 8.9333, 1e-4);
}

// The row's energy becomes the full 40 → 50 rise, 10 percent × 26.8 = 2.68 kWh.
TEST_F(StatistikLoggingTest, LevelCatchingUpWithoutRiseSinceLastFetchCompletesTheRow) {
  fetch(100, 40);
  fetch(100, 50);
  // The stored level before the read equals the reading: case 3 still completes the row.
  p.statistik.akkustandNachLadenBendet = 45;
  p.ladeKlimaKonfig.letzterBatteriewert = 50;
  p.statistik.statistikSetzen(p);
  EXPECT_EQ(p.statistik.akkustandNachLadenBendet, 50);
  EXPECT_NEAR(p.statistik.fahrtListe[0].geladen, 10 / 100.0 * 26.8, 1e-9);
}

// The mileage of 400 lies below the charge start of 500. The average stays 0.0, and the profile
// still round-trips through JSON.
TEST_F(StatistikLoggingTest, MileageBehindTheChargeStartKeepsTheProfileWritable) {
  p.statistik.kmStandLetzteLadung = 500;
  fetch(400, 50);
  EXPECT_EQ(p.statistik.durchschnittsVerbrauchAktuelleLadung100km, 0.0);
  EXPECT_NO_THROW(AutoProfile::fromJson(p.toJson()));
}

// Each loop does a drive and then a one-percent charge. Resetting the level to 10 makes the next
// charge a rise again. 51 charge rows are trimmed to the default 50, and the oldest kept row is at
// 101 km. With the setting at 0, no row is kept at all.
TEST_F(StatistikLoggingTest, ListIsTrimmedToTheSetting) {
  fetch(100, 10);
  for (int i = 0; i < 51; ++i) {
    fetch(100 + i, 10);      // drive
    fetch(100 + i, 10 + 1);  // charge
    p.autoInfos.batteryStatus.batteryLevel = 10;
  }
  EXPECT_EQ(p.statistik.fahrtListe.size(), 50u);
  EXPECT_EQ(p.statistik.fahrtListe.back().kmStandBeiLadung, 101);

  p.config.statistikEintraege = 0;
  fetch(1000, 10);
  fetch(1000, 20);
  EXPECT_TRUE(p.statistik.fahrtListe.empty());
  fetch(1000, 30);  // the running charge has no row to complete
  EXPECT_TRUE(p.statistik.fahrtListe.empty());
}

// The first line in an empty log also adds a "Log beginnt" line with seconds. New lines go to the
// front, so it ends up last.
TEST_F(StatistikLoggingTest, EmptyLogStartsWithTheBeginLine) {
  p.logging.insertElement("Batterie gelesen");
  ASSERT_EQ(p.logging.verbindungen.size(), 2u);
  EXPECT_EQ(p.logging.verbindungen[0], "01.06 22:00 Batterie gelesen");
  EXPECT_EQ(p.logging.verbindungen[1], "01.06 22:00:05 Log beginnt");
}

// A repeat within the same minute is dropped, whichever insert method writes it. After 60 seconds
// the minute is 22:01, and the line is written again at the front.
TEST_F(StatistikLoggingTest, SameLineInTheSameMinuteIsWrittenOnce) {
  p.logging.insertElement("Laden gestoppt");
  clock_->advanceSeconds(30);
  p.logging.insertClientConnectionLog("Laden gestoppt");
  EXPECT_EQ(p.logging.verbindungen.size(), 2u);
  clock_->advanceSeconds(30);
  p.logging.insertElement("Laden gestoppt");
  ASSERT_EQ(p.logging.verbindungen.size(), 3u);
  EXPECT_EQ(p.logging.verbindungen[0], "01.06 22:01 Laden gestoppt");
}

TEST_F(StatistikLoggingTest, FullLogDropsTheOldestLine) {
  p.logging.loglaenge = 3;
  for (int i = 1; i <= 4; ++i) p.logging.insertElement("Zeile " + std::to_string(i));
  ASSERT_EQ(p.logging.verbindungen.size(), 3u);
  EXPECT_EQ(p.logging.verbindungen[0], "01.06 22:00 Zeile 4");
  EXPECT_EQ(p.logging.verbindungen[2], "01.06 22:00 Zeile 2");

  p.logging.loglaenge = 0;
  p.logging.insertElement("nichts bleibt");
  EXPECT_TRUE(p.logging.verbindungen.empty());
}

}  // namespace
}  // namespace voltaro
