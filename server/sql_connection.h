#pragma once

#include <QSqlDatabase>
#include <QString>

#include "server/database_location.h"

namespace voltaro::server {

// Opens a Qt SQL connection of the given name to the location, set up the same way for every
// thread; the one place where SQLite and PostgreSQL differ. Throws std::runtime_error, naming
// the location without its password, when it cannot.
QSqlDatabase openSqlConnection(const DatabaseLocation& location, const QString& name);

}  // namespace voltaro::server
