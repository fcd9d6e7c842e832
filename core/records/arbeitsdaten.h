#pragma once

#include <vector>

#include "core/records/json_form.h"
#include "core/support/clock.h"

namespace voltaro {

// Working state of the minute cycle of one car; kept in the profile so it survives restarts.
struct Arbeitsdaten : JsonRecord<Arbeitsdaten> {
  double proMinute = 1.0;  // measured charge rate: minutes per percent point
  bool prozent100Fehler = false;
  bool klimastart100ProzentGestartet = false;
  bool batteryHoleFehler = false;
  bool buttonHoleAutoDaten = false;
  DateTime letztesSpeichern;
  int befehlLadenSart = 0;  // charge starts sent since charging was last seen
  int befehlLadenStopp = 0;
  int befehlKlimaStart = 0;
  DateTime letzteProxyAbfrage;
  bool plugin3Fehler = false;
  DateTime naechsteDaciaAbfrage;
  int anzahlAbfragen = 0;            // query runs in the last 12 minutes
  DateTime abfrageSequenzStart;      // the oldest of them (now, when there is none)
  int abfrageBefehlErfolgreich = 0;  // cycles until the check query after a command
  int anzahlKlimaAufrufeCounter = 0;
  DateTime klimaDatumZeitStart2;
  // The times of the query runs in the last 12 minutes, oldest first. A record from before
  // this list was kept reads it as empty.
  std::vector<DateTime> abfrageZeiten;

  static Arbeitsdaten create();

  static auto fields() {
    using R = Arbeitsdaten;
    return std::make_tuple(
        field("proMinute", &R::proMinute), field("prozent100Fehler", &R::prozent100Fehler),
        field("klimastart100ProzentGestartet", &R::klimastart100ProzentGestartet),
        field("batteryHoleFehler", &R::batteryHoleFehler),
        field("buttonHoleAutoDaten", &R::buttonHoleAutoDaten),
        field("letztesSpeichern", &R::letztesSpeichern),
        field("befehlLadenSart", &R::befehlLadenSart),
        field("befehlLadenStopp", &R::befehlLadenStopp),
        field("befehlKlimaStart", &R::befehlKlimaStart),
        field("letzteProxyAbfrage", &R::letzteProxyAbfrage),
        field("plugin3Fehler", &R::plugin3Fehler),
        field("naechsteDaciaAbfrage", &R::naechsteDaciaAbfrage),
        field("anzahlAbfragen", &R::anzahlAbfragen),
        field("abfrageSequenzStart", &R::abfrageSequenzStart),
        fieldOr("abfrageBefehlErfolgreich", &R::abfrageBefehlErfolgreich, [] { return 0; }),
        fieldOr("anzahlKlimaAufrufeCounter", &R::anzahlKlimaAufrufeCounter, [] { return 0; }),
        fieldOr("klimaDatumZeitStart2", &R::klimaDatumZeitStart2, &clock::now),
        fieldOr("abfrageZeiten", &R::abfrageZeiten, [] { return std::vector<DateTime>(); }));
  }
};

}  // namespace voltaro
