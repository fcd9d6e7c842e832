#pragma once

#include "core/records/enums.h"
#include "core/records/json_form.h"

namespace voltaro {

struct AutoProfile;

// The charge and climate programs of one car and the charge state derived from its readings.
struct LadeKlimaKonfig : JsonRecord<LadeKlimaKonfig> {
  int id = 1;
  DateTime letzteAbfrage;   // set before each battery read
  DateTime letzterKontakt;  // last successful battery read
  bool geaendert = false;
  bool ladeprozessGestartet = false;
  bool stop = false;
  bool sofortLaden = false;
  DateTime ladenDatumZeit;
  DateTime klimaDatumZeit;
  bool klimaSofortStarten = false;
  bool wiederholungLadeprogramm = false;
  bool wiederholungKlimaprogramm = false;
  double durchschnittsVerbrauch = 0.0;
  int letzterBatteriewert = 0;
  double letzterChargingStatus = 0.0;
  DateTime letzteZeit;
  int letzterKmstand = 0;
  bool charging = false;
  bool changeToken = false;
  bool externErlaubt = false;
  bool buttonHoleAutoDaten = false;
  bool befehlGesendet = false;
  int anzahlKlimaAufrufe = 1;  // climate starts per climate program, 1 to 3
  LadeProgrammArt ladeProgrammArt = LadeProgrammArt::Kein_Programm;
  KlimaProgramm klimaProgramm = KlimaProgramm::Kein_Programm;

  static LadeKlimaKonfig create();
  LadeKlimaKonfig copy() const { return *this; }
  LadeKlimaKonfig copyWith(bool befehlGesendetNeu) const;

  // Minutes of charging still needed to reach the charge limit of `shown`, from the car's own
  // estimate of the time until full.
  static int ladeDauer(const AutoProfile& shown);

  // When the data card expects the next query of `shown`: at the limit when that comes before
  // the regular period and the car is charging, else after the regular period.
  static DateTime NaechsteDaciaAbfrage(const AutoProfile& shown);

  static auto fields() {
    using R = LadeKlimaKonfig;
    return std::make_tuple(
        field("id", &R::id), field("letzteAbfrage", &R::letzteAbfrage),
        field("letzterKontakt", &R::letzterKontakt), field("geaendert", &R::geaendert),
        field("ladeprozessGestartet", &R::ladeprozessGestartet), field("stop", &R::stop),
        field("sofortLaden", &R::sofortLaden), field("ladenDatumZeit", &R::ladenDatumZeit),
        field("klimaDatumZeit", &R::klimaDatumZeit),
        field("klimaSofortStarten", &R::klimaSofortStarten),
        field("wiederholungLadeprogramm", &R::wiederholungLadeprogramm),
        field("wiederholungKlimaprogramm", &R::wiederholungKlimaprogramm),
        field("durchschnittsVerbrauch", &R::durchschnittsVerbrauch),
        field("letzterBatteriewert", &R::letzterBatteriewert),
        field("letzterChargingStatus", &R::letzterChargingStatus),
        field("letzteZeit", &R::letzteZeit), field("letzterKmstand", &R::letzterKmstand),
        field("charging", &R::charging), field("changeToken", &R::changeToken),
        field("externErlaubt", &R::externErlaubt),
        field("buttonHoleAutoDaten", &R::buttonHoleAutoDaten),
        fieldOr("befehlGesendet", &R::befehlGesendet, [] { return false; }),
        fieldOr("anzahlKlimaAufrufe", &R::anzahlKlimaAufrufe, [] { return 1; }),
        field("ladeProgrammArt", &R::ladeProgrammArt), field("klimaProgramm", &R::klimaProgramm));
  }
};

}  // namespace voltaro
