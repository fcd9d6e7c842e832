# The one place that states the program's version and build number; the top-level project and
# the cross-built Windows layer both read it.
set(VOLTARO_VERSION 1.4.0)
set(VOLTARO_BUILD_NUMBER 176)
