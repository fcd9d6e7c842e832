#!/usr/bin/env bash
# The long forms of the crash and concurrency proofs: a writer killed with SIGKILL at random
# moments of its save loop RUNS times (default 1000), and two writers that each save one
# document RUNS times at once; the same tests the suite runs with 50 kills and 300 saves.
#
#   scripts/crash-loop.sh [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${1:-1000}"
nice -n 10 cmake --build build -j2 --target reliability_tests
VOLTARO_CRASH_RUNS="$runs" VOLTARO_CONCURRENT_SAVES="$runs" build/tests/reliability/reliability_tests \
  --gtest_filter='CrashSafety.*:ConcurrentWriters.*'
