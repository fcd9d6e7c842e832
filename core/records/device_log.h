#pragma once

#include <string>

namespace voltaro {

// Where a failure that belongs to no single car is reported: a failed save of a device record,
// a proxy server that asks for a newer program. The program writes such lines into the first
// car's connection log, where the owner looks.
class DeviceLog {
 public:
  virtual ~DeviceLog() = default;
  virtual void report(const std::string& text) = 0;
};

}  // namespace voltaro
