#pragma once

// A full car profile that says in every part which save wrote it: each of its 500 connection-log
// lines and 50 statistics rows carries the writer and the version, and the version is also the
// mileage counter that only grows. A document that mixes two saves (a torn write) reads as no
// version at all.
#include <memory>
#include <optional>
#include <string>

#include "core/records/autoprofile.h"

namespace voltaro::reliability {

inline constexpr int kLogLines = 500;
inline constexpr int kStatisticsRows = 50;

struct Version {
  int writer = 0;
  int number = 0;
  friend bool operator==(const Version&, const Version&) = default;
};

inline std::string logLine(Version v, int line) {
  return "Version " + std::to_string(v.number) + " von Schreiber " + std::to_string(v.writer) +
         ", Zeile " + std::to_string(line) + ": Batterie 64% Charging 1.0 Plugin 1";
}

inline std::shared_ptr<AutoProfile> versionedProfile(const std::string& id, Version v) {
  auto p = AutoProfile::createShared();
  p->id = id;
  p->daciaAnmeldedaten.daciaPasswort = "Passwort-" + std::to_string(v.writer);
  p->config.statistikEintraege = kStatisticsRows;
  p->statistik.letzterkmStand = v.number;
  p->statistik.fahrtListe.clear();
  for (int row = 0; row < kStatisticsRows; ++row) {
    Fahrt f = Fahrt::create();
    f.kmStandBeiLadung = v.number;
    f.gefahreneKmSeitLadung = v.writer;
    f.geladen = row + 0.5;
    p->statistik.fahrtListe.push_back(f);
  }
  for (int line = 0; line < kLogLines; ++line) p->logging.verbindungen.push_back(logLine(v, line));
  return p;
}

// The version that wrote the whole of `p`, or nothing when its parts disagree or are missing.
inline std::optional<Version> versionOf(const AutoProfile& p) {
  if (p.statistik.fahrtListe.size() != kStatisticsRows ||
      p.logging.verbindungen.size() != kLogLines) {
    return std::nullopt;
  }
  const Version v{p.statistik.fahrtListe.front().gefahreneKmSeitLadung, p.statistik.letzterkmStand};
  for (const Fahrt& f : p.statistik.fahrtListe) {
    if (f.kmStandBeiLadung != v.number || f.gefahreneKmSeitLadung != v.writer) return std::nullopt;
  }
  for (int line = 0; line < kLogLines; ++line) {
    if (p.logging.verbindungen[line] != logLine(v, line)) return std::nullopt;
  }
  if (p.daciaAnmeldedaten.daciaPasswort != "Passwort-" + std::to_string(v.writer)) {
    return std::nullopt;
  }
  return v;
}

}  // namespace voltaro::reliability
