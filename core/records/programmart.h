#pragma once

#include <optional>

namespace voltaro {

// The role of the running program. This program is a Client while it starts and a PC once its
// home screen (or the headless runner) is up; the role is never stored.
enum class Programmart { Client, PC, Proxy, Handy };

// Where the automation asks for the program's role: only a PC re-starts a running climate.
class ProgramRole {
 public:
  virtual ~ProgramRole() = default;
  virtual std::optional<Programmart> programmart() const = 0;
};

}  // namespace voltaro
