/*
 * Defines one console logging category for each subsystem, all under "voltaro".
 */
#include "core/support/log_categories.h"

Q_LOGGING_CATEGORY(lcStore, "voltaro.store")
Q_LOGGING_CATEGORY(lcCloud, "voltaro.cloud")
Q_LOGGING_CATEGORY(lcCycle, "voltaro.cycle")
Q_LOGGING_CATEGORY(lcProxy, "voltaro.proxy")
Q_LOGGING_CATEGORY(lcStartup, "voltaro.startup")
