#!/usr/bin/env bash
# Builds the whole project with AddressSanitizer and UndefinedBehaviorSanitizer (g++) in
# build-asan/ and runs the whole test suite there. Any memory error, leak or undefined behaviour
# ends the test that hit it with a report, so a red test here names the fault. Extra arguments
# go to ctest (for example -R UiTest).
#
#   scripts/sanitize.sh [CTEST-ARGS...]
#
# Leaks inside the libraries the program only loads (Qt Quick's pixmap cache, fontconfig) are
# listed in tests/sanitizer/lsan.supp; a leak in our code is never suppressed.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh

flags="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS="-O1 $flags" -DCMAKE_EXE_LINKER_FLAGS="$flags" \
  -DCMAKE_SHARED_LINKER_FLAGS="$flags" >/dev/null
nice -n 10 cmake --build build-asan -j2

export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/sanitizer/lsan.supp:print_suppressions=0"
cd build-asan
# First every test with the fast unwinder. A test that fails is run again with full allocation
# stacks (Qt is built without frame pointers, so the fast unwinder stops inside it): a leak that
# Qt's own caches hold then matches its suppression by the Qt function's name, and a fault of
# ours fails again. Full stacks for every test would take hours here.
export ASAN_OPTIONS="detect_leaks=1"
if ctest --output-on-failure "$@"; then exit 0; fi
export ASAN_OPTIONS="detect_leaks=1:fast_unwind_on_malloc=0:malloc_context_size=40"
ctest --rerun-failed --output-on-failure
