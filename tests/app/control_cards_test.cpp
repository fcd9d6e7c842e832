// The control cards and program forms: the texts of the charge-program and climate cards, the
// charge-limit, charge-program and server-contact choosers, and what the forms write back.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/cards/card_dacia_server_abfrage.h"
#include "app/cards/card_ladebegrenzung.h"
#include "app/cards/card_laden_programmieren.h"
#include "app/cards/custom_radio_button_with_edit.h"
#include "app/cards/klima_starten.h"
#include "app/forms/form_klimaanlage.h"
#include "app/forms/form_ladeprogramm.h"
#include "core/support/clock.h"
#include "tests/app/german_texts.h"

namespace voltaro {
namespace {

using namespace Qt::StringLiterals;

using testing::de;

// Serves as the program time in the text tests and as "now" for the server-contact card; 21:45
// plus 2 hours reaches 23:45 on the same day.
const DateTime kEvening = DateTime::fromLocal(2024, 3, 10, 21, 45);

// With no program the time is empty although ladenDatumZeit is set, while the repetition text
// still follows the flag.
TEST(ControlCards, ChargeProgramTextsNameTheKindItsTimeAndRepetition) {
  struct Case {
    LadeProgrammArt art;
    bool repeats;
    const char *kind, *time, *repetition;
  };
  const std::vector<Case> cases{
      {LadeProgrammArt::Kein_Programm, true, "Kein Programm", "", "ja"},
      {LadeProgrammArt::Beginnen_am, false, "Beginnen am", "10.03.2024 21:45", "nein"},
      {LadeProgrammArt::Beenden_am, true, "Beenden am", "10.03.2024 21:45", "ja"},
      {LadeProgrammArt::Beenden80_am, false, "Beenden80 am", "10.03.2024 21:45", "nein"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    LadeKlimaKonfig lk;
    lk.ladeProgrammArt = c.art;
    lk.ladenDatumZeit = kEvening;
    lk.wiederholungLadeprogramm = c.repeats;
    EXPECT_EQ(ladeprogrammArtText(lk.ladeProgrammArt, de()).toStdString(), c.kind);
    EXPECT_EQ(ladeZeit(lk).toStdString(), c.time);
    EXPECT_EQ(ladenWiederholungText(lk, de()).toStdString(), c.repetition);
  }
  // A value no program has (a damaged record) is named as unknown.
  EXPECT_EQ(ladeprogrammArtText(static_cast<LadeProgrammArt>(7), de()), "Unbekannt");
}

// Kein_Programm hides the time; the repetition text follows the flag in every case.
TEST(ControlCards, ClimateTimeIsEmptyWithoutAProgram) {
  struct Case {
    KlimaProgramm program;
    bool repeats;
    const char *time, *repetition;
  };
  const std::vector<Case> cases{
      {KlimaProgramm::Kein_Programm, true, "", "ja"},
      {KlimaProgramm::Wiederholung, true, "10.03.2024 21:45", "ja"},
      {KlimaProgramm::Einmalig, false, "10.03.2024 21:45", "nein"},
  };
  for (const Case& c : cases) {
    LadeKlimaKonfig lk;
    lk.klimaProgramm = c.program;
    lk.klimaDatumZeit = kEvening;
    lk.wiederholungKlimaprogramm = c.repeats;
    EXPECT_EQ(klimaZeit(lk).toStdString(), c.time);
    EXPECT_EQ(klimaWiederholungText(lk, de()).toStdString(), c.repetition);
  }
}

// An "on" report wins; otherwise a positive attempt count shows the sent start with its number
// even when klimaSofortStarten is set, and with 0 or -1 attempts the request alone shows as
// accepted.
TEST(ControlCards, ClimateStateFollowsTheCarThenThePendingStart) {
  struct Case {
    const char* hvac;
    int attempt;
    bool askedFor;
    const char* expected;
  };
  const std::vector<Case> cases{
      {"on", 3, false, "an"},  // the car's report wins over a pending start
      {"on", 0, true, "an"},
      {"off", 0, true, "Klimastart aufgenommen"},
      {"off", 0, false, "aus"},
      {"off", -1, true, "Klimastart aufgenommen"},
      {"off", 1, false, "Klimastart gesendet 1"},
      {"off", 2, true, "Klimastart gesendet 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.hvac) + " " + std::to_string(c.attempt));
    AutoProfile p = AutoProfile::create();
    p.autoInfos.hvacStatus.hvacStatus = c.hvac;
    p.arbeitsdaten.befehlKlimaStart = c.attempt;
    p.ladeKlimaKonfig.klimaSofortStarten = c.askedFor;
    EXPECT_EQ(klimaTest(p, de()).toStdString(), c.expected);
  }
}

// Fills the six presets B1 to B6, reached as indexes 0 to 5, and the current limit.
Config withPresets(std::array<int, 6> presets, int limit) {
  Config c = Config::create();
  c.ladebegrenzungB1 = presets[0];
  c.ladebegrenzungB2 = presets[1];
  c.ladebegrenzungB3 = presets[2];
  c.ladebegrenzungB4 = presets[3];
  c.ladebegrenzungB5 = presets[4];
  c.ladebegrenzungB6 = presets[5];
  c.ladebegrenzung = limit;
  return c;
}

// selectedLadebegrenzung gives the index of the first preset equal to the limit, or -1.
// Relabelling moves the limit along only when that index was the selected one: with 90 at indexes
// 1 and 3, index 1 is selected, so relabelling 3 leaves the limit at 90.
TEST(ControlCards, RelabellingMovesTheLimitOnlyForTheSelectedPreset) {
  struct Case {
    const char* name;
    std::array<int, 6> presets;
    int limit, index;
    const char* text;
    int selectedBefore;
    std::array<int, 6> presetsAfter;
    int limitAfter;
  };
  const std::array<int, 6> usual{80, 90, 100, 60, 70, 85};
  const std::array<int, 6> twice{80, 90, 100, 90, 70, 85};
  const std::vector<Case> cases{
      {"selected", usual, 90, 1, "95", 1, {80, 95, 100, 60, 70, 85}, 95},
      {"other", usual, 90, 0, "75", 1, {75, 90, 100, 60, 70, 85}, 90},
      {"first of two equal", twice, 90, 1, "95", 1, {80, 95, 100, 90, 70, 85}, 95},
      {"second of two equal", twice, 90, 3, "95", 1, {80, 90, 100, 95, 70, 85}, 90},
      {"no preset equal", usual, 55, 2, "55", -1, {80, 90, 55, 60, 70, 85}, 55},
      {"not range-checked", usual, 90, 1, "999", 1, {80, 999, 100, 60, 70, 85}, 999},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Config before = withPresets(c.presets, c.limit);
    EXPECT_EQ(selectedLadebegrenzung(before), c.selectedBefore);
    const auto after = begrenzungSchreiben(before, c.index, QString::fromUtf8(c.text));
    ASSERT_TRUE(after.has_value());
    EXPECT_EQ(after->presets(), c.presetsAfter);
    EXPECT_EQ(after->ladebegrenzung, c.limitAfter);
  }
  // The limit 55 equals no preset until one is relabelled to it; then that one is selected.
  EXPECT_EQ(selectedLadebegrenzung(*begrenzungSchreiben(withPresets(usual, 55), 2, u"55"_s)), 2);
}

// Empty, non-numeric and fractional text give no result, and so does index 6, past the last
// preset.
TEST(ControlCards, RelabellingIgnoresTextThatIsNoWholeNumber) {
  const Config before = withPresets({80, 90, 100, 60, 70, 85}, 90);
  for (const QString& text : {u""_s, u"abc"_s, u"9.5"_s}) {
    EXPECT_FALSE(begrenzungSchreiben(before, 1, text).has_value()) << text.toStdString();
  }
  EXPECT_FALSE(begrenzungSchreiben(before, 6, u"50"_s).has_value());
}

// Preset 3 holds 60, which becomes the limit; the presets themselves stay unchanged.
TEST(ControlCards, ATapMakesThePresetTheLimit) {
  const Config before = withPresets({80, 90, 100, 60, 70, 85}, 90);
  EXPECT_EQ(ladebegrenzungGewaehlt(before, 3).ladebegrenzung, 60);
  EXPECT_EQ(ladebegrenzungGewaehlt(before, 3).presets(), before.presets());
}

// Both ends, 0 and 100, are accepted; anything outside them or not a whole number gives no value.
TEST(ControlCards, PercentageIsAWholeNumberFrom0To100) {
  EXPECT_EQ(prozentwert(u"0"_s), 0);
  EXPECT_EQ(prozentwert(u"100"_s), 100);
  EXPECT_EQ(prozentwert(u"65"_s), 65);
  for (const QString& kept : {u"101"_s, u"-1"_s, u"7.5"_s, u""_s, u"x"_s}) {
    EXPECT_FALSE(prozentwert(kept).has_value()) << kept.toStdString();
  }
}

// The fourth option carries the second limit's number, so 65 gives "Beenden65 am", and the start
// program is offered as "Laden ab".
TEST(ControlCards, ProgramOptionsNameTheSecondLimit) {
  Config c = Config::create();
  c.beendenXAm = 65;
  EXPECT_EQ(ladeprogrammOptionen(c, de()),
            QStringList({u"Kein Programm"_s, u"Laden ab"_s, u"Beenden am"_s, u"Beenden65 am"_s}));
}

// Only empty or non-numeric input falls back to 1; an entered 0 stays 0.
TEST(ControlCards, HoursAreTheNumberOrOneForAnEmptyOrInvalidEntry) {
  EXPECT_EQ(stundenEingabe(u""_s), 1);
  EXPECT_EQ(stundenEingabe(u"abc"_s), 1);
  EXPECT_EQ(stundenEingabe(u"0"_s), 0);
  EXPECT_EQ(stundenEingabe(u"12"_s), 12);
}

// Mode 2 is the hour pause, ending at now plus the stored hours: 21:45 plus 2 gives 23:45.
// Entering hours only stores them; the next choice of mode 2 uses 0 and ends the pause at 21:45
// itself. Mode 1 switches contact off and empties the pause text.
TEST(ControlCards, ServerContactPausesForTheHoursEnteredBefore) {
  const auto clock = std::make_shared<ManualClock>(kEvening);
  clock::install(clock);
  auto shown = AutoProfile::createShared();
  shown->config.daciaAbfrageAusStd = 2;
  CardDaciaServerAbfrage card(shown, nullptr, de());
  EXPECT_EQ(card.stundenText(), "2 Std. Aus");
  EXPECT_EQ(card.ausgeschaltetBisText(), "");  // only while paused for hours

  card.chooseMode(2);
  EXPECT_EQ(shown->config.daciaKontaktMode, DaciaKontaktMode::Stunden);
  EXPECT_EQ(card.ausgeschaltetBisLabel(), "Ausgeschaltet bis:");
  EXPECT_EQ(card.ausgeschaltetBisText(), "10.03.2024 23:45");

  // New hours change neither the mode nor the pause's end; the next tap uses them.
  card.enterHours(u"0"_s);
  EXPECT_EQ(shown->config.daciaAbfrageAusStd, 0);
  EXPECT_EQ(card.ausgeschaltetBisText(), "10.03.2024 23:45");
  card.chooseMode(2);
  EXPECT_EQ(shown->config.daciaAbfrageAusBis, kEvening);

  card.enterHours(u""_s);
  EXPECT_EQ(card.hours(), 1);
  card.chooseMode(1);
  EXPECT_EQ(shown->config.daciaKontaktMode, DaciaKontaktMode::Aus);
  EXPECT_EQ(card.ausgeschaltetBisText(), "");
  // Removes the fixed clock so later tests do not see its time.
  clock::install(nullptr);
}

// Starting from the opposite flag shows that Einmalig sets the repetition off and Wiederholung
// sets it on, and that a later choice of no program leaves it as it was.
TEST(ControlCards, ClimateProgramChoiceKeepsTheRepetitionForNoProgram) {
  struct Case {
    KlimaProgramm first;
    bool repeatsAfter;
  };
  for (const Case& c :
       {Case{KlimaProgramm::Einmalig, false}, Case{KlimaProgramm::Wiederholung, true}}) {
    LadeKlimaKonfig lk;
    lk.wiederholungKlimaprogramm = !c.repeatsAfter;
    klimaProgrammWaehlen(lk, c.first);
    klimaProgrammWaehlen(lk, KlimaProgramm::Kein_Programm);
    EXPECT_EQ(lk.klimaProgramm, KlimaProgramm::Kein_Programm);
    EXPECT_EQ(lk.wiederholungKlimaprogramm, c.repeatsAfter);
  }
}

// The climate form writes into the shared record at once; setProgramm(2) selects Einmalig, and a
// count of 4 is ignored, leaving 3.
TEST(ControlCards, ClimateFormEditsTheLiveRecord) {
  auto shown = AutoProfile::createShared();
  FormKlimaanlage form(shown, nullptr, de());
  form.setAnzahlKlimaAufrufe(3);
  form.setProgramm(2);
  EXPECT_EQ(shown->ladeKlimaKonfig.anzahlKlimaAufrufe, 3);
  EXPECT_EQ(shown->ladeKlimaKonfig.klimaProgramm, KlimaProgramm::Einmalig);
  form.setAnzahlKlimaAufrufe(4);  // not offered
  EXPECT_EQ(shown->ladeKlimaKonfig.anzahlKlimaAufrufe, 3);
}

// The form holds its changes until leave. Tapping preset 2 makes the limit 90; relabelling index 4
// from 97 to 75 leaves that limit, since index 2 stays selected. leave then writes only the form's
// own fields, so what the minute cycle wrote in between survives.
TEST(ControlCards, ChargeFormKeepsBothPresetChangesAndWritesBackOnlyItsFields) {
  auto shown = AutoProfile::createShared();
  shown->config = withPresets({80, 85, 90, 95, 97, 100}, 80);
  FormLadeprogramm form(shown, nullptr, de());
  form.choosePreset(2);
  form.relabelPreset(4, u"75"_s);
  form.setLadeProgrammArt(static_cast<int>(LadeProgrammArt::Beenden_am));
  form.setExternErlaubt(true);
  EXPECT_EQ(shown->config.ladebegrenzung, 80);  // nothing reaches the car before leaving

  // Meanwhile the minute cycle writes its own fields, in both records.
  const DateTime read = DateTime::fromLocal(2024, 3, 10, 22, 0);
  shown->ladeKlimaKonfig.letzteAbfrage = read;
  shown->ladeKlimaKonfig.charging = true;
  shown->ladeKlimaKonfig.stop = true;
  shown->config.daciaKontaktMode = DaciaKontaktMode::An;
  shown->config.daciaAbfrageEin = true;

  form.leave();
  EXPECT_EQ(shown->config.ladebegrenzung, 90);
  EXPECT_EQ(shown->config.ladebegrenzungB5, 75);
  EXPECT_EQ(shown->ladeKlimaKonfig.ladeProgrammArt, LadeProgrammArt::Beenden_am);
  EXPECT_TRUE(shown->ladeKlimaKonfig.externErlaubt);
  EXPECT_EQ(shown->ladeKlimaKonfig.letzteAbfrage, read);
  EXPECT_TRUE(shown->ladeKlimaKonfig.charging);
  EXPECT_TRUE(shown->ladeKlimaKonfig.stop);
  EXPECT_TRUE(shown->config.daciaAbfrageEin);
}

// A refused percentage leaves beendenXAm at its default 80; an accepted 70 renames the last
// program option at once.
TEST(ControlCards, ChargeFormRejectsAPercentageOutOfRange) {
  auto shown = AutoProfile::createShared();
  FormLadeprogramm form(shown, nullptr, de());
  EXPECT_FALSE(form.acceptPercentage(u"101"_s));
  EXPECT_EQ(form.beendenXAm(), 80);
  EXPECT_TRUE(form.acceptPercentage(u"70"_s));
  EXPECT_EQ(form.programOptions().last(), "Beenden70 am");
}

}  // namespace
}  // namespace voltaro
