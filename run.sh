#!/usr/bin/env bash
# Builds Voltaro and tells what there is to run.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/build.sh
cat <<'TEXT'

Voltaro is built in build/. The window is not there yet; what runs today:
  build/cli/voltaro-cli --help     the core without a window: cars, status, sign-in, the minute
                                   cycle (run), charge and climate commands, and a simulated night
                                   (simulate)
  build/sim/voltaro-sim --help     a simulated car cloud on 127.0.0.1 to try it without a car
  build/bench/storage_bench        speed of saving and loading a full car profile
See README.md for a first session against the simulated cloud.
TEXT
