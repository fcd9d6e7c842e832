#pragma once

#include <vector>

#include "core/records/json_form.h"

namespace voltaro {

struct AutoProfile;

// Usable battery capacity behind every energy figure.
inline constexpr double kAkkuKapazitaetKwh = 26.8;

// One row of the statistics, written when a charge begins and completed while it goes on.
struct Fahrt : JsonRecord<Fahrt> {
  DateTime datum;
  int kmStandBeiLadung = 0;
  int gefahreneKmSeitLadung = 0;        // km driven since the previous charge
  double geladen = 0.0;                 // kWh charged
  double durchschnittsverbrauch = 0.0;  // kWh per 100 km of the drive before this charge

  static Fahrt create();

  static auto fields() {
    using R = Fahrt;
    return std::make_tuple(
        field("datum", &R::datum), field("kmStandBeiLadung", &R::kmStandBeiLadung),
        field("gefahreneKmSeitLadung", &R::gefahreneKmSeitLadung), field("geladen", &R::geladen),
        field("durchschnittsverbrauch", &R::durchschnittsverbrauch));
  }
};

// Charge and consumption statistics of one car.
struct Statistik : JsonRecord<Statistik> {
  int kmStandLetzteLadung = 0;
  int akkustandNachLadenBendet = 0;
  double verbrauchSeitLetzterLadung = 0.0;
  int gefahreneKmSeitLetzterLadung = 0;
  double durchschnittsVerbrauchAktuelleLadung100km = 0.0;
  int letzterkmStand = 0;
  int letzteLadung = 0;
  int akkustandVorLadung = 0;
  bool isLoading = false;
  double kwPreis = 0.0;
  std::vector<Fahrt> fahrtListe;  // newest first

  // Defaults with one empty row.
  static Statistik create();

  // Updates these statistics, which belong to `profile`, from its latest mileage and battery
  // level and the level before the latest fetch.
  void statistikSetzen(const AutoProfile& profile);

  // Trims the rows to the car's `statistikEintraege`, dropping the oldest.
  void deleteLastelement(int statistikEintraege);

  static auto fields() {
    using R = Statistik;
    return std::make_tuple(
        field("kmStandLetzteLadung", &R::kmStandLetzteLadung),
        field("akkustandNachLadenBendet", &R::akkustandNachLadenBendet),
        field("verbrauchSeitLetzterLadung", &R::verbrauchSeitLetzterLadung),
        field("gefahreneKmSeitLetzterLadung", &R::gefahreneKmSeitLetzterLadung),
        field("durchschnittsVerbrauchAktuelleLadung100km",
              &R::durchschnittsVerbrauchAktuelleLadung100km),
        field("letzterkmStand", &R::letzterkmStand), field("letzteLadung", &R::letzteLadung),
        field("akkustandVorLadung", &R::akkustandVorLadung), field("isLoading", &R::isLoading),
        field("kwPreis", &R::kwPreis), field("fahrtListe", &R::fahrtListe));
  }

 private:
  void updateNewestRow(int level);
};

}  // namespace voltaro
