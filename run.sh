#!/usr/bin/env bash
# Builds Voltaro and tells what there is to run.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/build.sh
cat <<'TEXT'

Voltaro is built in build/. The window and the command-line client are not there yet;
what runs today:
  build/tests/core/core_tests      the tests of the core (records, dates, statistics, logs)
  build/bench/records_bench        JSON speed of a full car profile
TEXT
