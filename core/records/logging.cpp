/*
 * Keeps a newest-first connection log: each insert puts a timed line at the front, starts an empty
 * log with a marker line, skips a repeat of the newest line and trims the end. addedLines compares
 * two snapshots to find what was put in front.
 */
#include "core/records/logging.h"

#include <algorithm>
#include <iterator>

#include "core/support/clock.h"

namespace voltaro {

void Logging::insertClientConnectionLog(const std::string& text) {
  const DateTime now = clock::now();
  const std::string line = now.ddMMHHmm() + " " + text;
  if (verbindungen.empty())
    verbindungen.insert(verbindungen.begin(), now.ddMMHHmmss() + " Log beginnt");
  if (line != verbindungen.front()) verbindungen.insert(verbindungen.begin(), line);
  deleteLastConnectionLogElement();
}

void Logging::deleteLastConnectionLogElement() {
  // A loglaenge of zero or below empties the list, including the line just inserted.
  const size_t keep = loglaenge > 0 ? static_cast<size_t>(loglaenge) : 0;
  if (verbindungen.size() > keep) verbindungen.resize(keep);
}

void Logging::verbindungenLoeschen() {
  verbindungen = {clock::now().ddMMHHmm() + " Log gelöscht"};
}

std::vector<std::string> Logging::addedLines(const std::vector<std::string>& before,
                                             const std::vector<std::string>& now) {
  size_t added = 0;
  // Finds the fewest front lines whose removal leaves a start of `before`. Example: before
  // [c,b,a], now [e,d,c,b] gives added 2, returned as [d,e].
  while (added < now.size() && !(now.size() - added <= before.size() &&
                                 std::equal(now.begin() + static_cast<std::ptrdiff_t>(added),
                                            now.end(), before.begin()))) {
    ++added;
  }
  return {std::make_reverse_iterator(now.begin() + static_cast<std::ptrdiff_t>(added)), now.rend()};
}

}  // namespace voltaro
