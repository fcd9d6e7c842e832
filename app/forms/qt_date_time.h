#pragma once

#include <QDateTime>

#include "core/support/datetime.h"

namespace voltaro {

// The core's local date-times as the screens' pickers take them, to the millisecond.
inline QDateTime toQDateTime(DateTime t) {
  return QDateTime::fromMSecsSinceEpoch(t.microsSinceEpoch() / 1000);
}

inline DateTime fromQDateTime(const QDateTime& t) {
  return DateTime(t.toMSecsSinceEpoch() * 1000, false);
}

}  // namespace voltaro
