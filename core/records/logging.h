#pragma once

#include <string>
#include <vector>

#include "core/records/json_form.h"

namespace voltaro {

// The connection log of one car (newest line first) and the lines its proxy server wrote.
struct Logging : JsonRecord<Logging> {
  std::vector<std::string> verbindungen;
  std::vector<std::string> proxyLog;
  int loglaenge = 500;  // most lines kept in each list

  static Logging create() { return {}; }

  // Adds "dd.MM HH:mm text" at the front. An empty log first gets a line with seconds and
  // " Log beginnt"; a line equal to the newest one is dropped; the log is kept to `loglaenge`.
  void insertElement(const std::string& text) { insertClientConnectionLog(text); }
  void insertClientConnectionLog(const std::string& text);
  void deleteLastConnectionLogElement();
  // Empties the connection log but for one line "dd.MM HH:mm Log gelöscht" of the time now.
  void verbindungenLoeschen();
  // The lines a newest-first log `now` gained since it was `before`, oldest first. The log grows
  // at the front and may lose lines at the end.
  static std::vector<std::string> addedLines(const std::vector<std::string>& before,
                                             const std::vector<std::string>& now);

  static auto fields() {
    using R = Logging;
    return std::make_tuple(field("verbindungen", &R::verbindungen), field("proxyLog", &R::proxyLog),
                           field("loglaenge", &R::loglaenge));
  }
};

}  // namespace voltaro
