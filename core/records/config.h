/*
 * Holds the per-car settings with their defaults, the six charge-limit presets and the timer that
 * pauses cloud queries for some hours. Its factory stamps the timer's end with the current time.
 * daciaAbfrageTest reads that end together with the contact mode and, once the end has passed,
 * turns the mode back on. The field list stores every member under its own name, so reading a
 * stored record needs every key present.
 */
#pragma once

#include <string>

#include "core/records/enums.h"
#include "core/records/json_form.h"

namespace voltaro {

// The settings of one car, edited in the settings form and stored with its profile.
struct Config : JsonRecord<Config> {
  int ladebegrenzung = 80;  // charge limit in percent, one of the six presets
  // The six presets default to 80, 85, 90, 95, 97 and 100 percent, in ascending order, and
  // ladebegrenzung starts on the first.
  int ladebegrenzungB1 = 80;
  int ladebegrenzungB2 = 85;
  int ladebegrenzungB3 = 90;
  int ladebegrenzungB4 = 95;
  int ladebegrenzungB5 = 97;
  int ladebegrenzungB6 = 100;
  bool app100PAbschaltung = false;
  double durchschnittsVerbrauch = 14.5;  // kWh per 100 km
  bool proxyBenutzen = false;
  // Written to JSON as its name, An, Aus or Stunden; any other stored text makes the whole record
  // unreadable.
  DaciaKontaktMode daciaKontaktMode = DaciaKontaktMode::An;
  bool klimastart100Prozent = false;
  int sekundenBefehl = 15;
  int sekundenRefreshScreen = 30;
  bool ladegrenzeImmerAktiv = true;
  bool ladestartImmerAktiv = false;
  int deltaLadeMinuten = 60;
  int neustartMinuten = 60;
  bool erweiterteEinstellungen = true;
  bool logGenau = true;
  int loglaenge = 500;
  int zyklus = 20;  // regular query period in minutes
  bool immerKlimaVorLaden = false;
  bool datumAnzeigeLaden = true;
  std::string sprache = "de";
  int statistikEintraege = 50;
  bool daciaAbfrageEin = false;
  int daciaAbfrageAusStd = 3;
  DateTime daciaAbfrageAusBis;
  int beendenXAm = 80;
  bool prozent100FehlerWeiterladen = true;
  bool prozent100FehlerBenachrichtigen = false;
  bool deleteServerLog = false;
  bool compressDatabase = false;

  // Only the factory sets daciaAbfrageAusBis to now; a default-constructed Config keeps the
  // DateTime default there.
  static Config create();
  // A value copy; changes to it leave this Config untouched.
  Config copy() const { return *this; }

  // Ends an off-for-hours period whose end has passed. Does not save.
  void daciaAbfrageTest();

  // The six presets in order.
  std::array<int, 6> presets() const {
    // Copies of the values: changing the returned array leaves the presets unchanged.
    return {ladebegrenzungB1, ladebegrenzungB2, ladebegrenzungB3,
            ladebegrenzungB4, ladebegrenzungB5, ladebegrenzungB6};
  }

  // Each entry is a required field, so a stored Config that is missing any key, or holds null or a
  // wrong type there, fails to read as a whole.
  static auto fields() {
    using R = Config;
    return std::make_tuple(
        field("ladebegrenzung", &R::ladebegrenzung),
        field("ladebegrenzungB1", &R::ladebegrenzungB1),
        field("ladebegrenzungB2", &R::ladebegrenzungB2),
        field("ladebegrenzungB3", &R::ladebegrenzungB3),
        field("ladebegrenzungB4", &R::ladebegrenzungB4),
        field("ladebegrenzungB5", &R::ladebegrenzungB5),
        field("ladebegrenzungB6", &R::ladebegrenzungB6),
        field("app100PAbschaltung", &R::app100PAbschaltung),
        field("durchschnittsVerbrauch", &R::durchschnittsVerbrauch),
        field("proxyBenutzen", &R::proxyBenutzen), field("daciaKontaktMode", &R::daciaKontaktMode),
        field("klimastart100Prozent", &R::klimastart100Prozent),
        field("sekundenBefehl", &R::sekundenBefehl),
        field("sekundenRefreshScreen", &R::sekundenRefreshScreen),
        field("ladegrenzeImmerAktiv", &R::ladegrenzeImmerAktiv),
        field("ladestartImmerAktiv", &R::ladestartImmerAktiv),
        field("deltaLadeMinuten", &R::deltaLadeMinuten),
        field("neustartMinuten", &R::neustartMinuten),
        field("erweiterteEinstellungen", &R::erweiterteEinstellungen),
        field("logGenau", &R::logGenau), field("loglaenge", &R::loglaenge),
        field("zyklus", &R::zyklus), field("immerKlimaVorLaden", &R::immerKlimaVorLaden),
        field("datumAnzeigeLaden", &R::datumAnzeigeLaden), field("sprache", &R::sprache),
        field("statistikEintraege", &R::statistikEintraege),
        field("daciaAbfrageEin", &R::daciaAbfrageEin),
        field("daciaAbfrageAusStd", &R::daciaAbfrageAusStd),
        field("daciaAbfrageAusBis", &R::daciaAbfrageAusBis), field("beendenXAm", &R::beendenXAm),
        field("prozent100FehlerWeiterladen", &R::prozent100FehlerWeiterladen),
        field("prozent100FehlerBenachrichtigen", &R::prozent100FehlerBenachrichtigen),
        field("deleteServerLog", &R::deleteServerLog),
        field("compressDatabase", &R::compressDatabase));
  }
};

}  // namespace voltaro
