#!/usr/bin/env bash
# Builds Voltaro (installing what is missing) and starts it.
#   ./run.sh                 the program on your own data (documents folder + voltaro_db)
#   ./run.sh --demo          a simulated car cloud with one plugged-in car, and the program
#                            pointed at it with a fresh data folder
# Further arguments go to the program (e.g. --data-dir DIR, --settings FILE).
set -euo pipefail
cd "$(dirname "$0")"

demo=false
if [ "${1:-}" = "--demo" ]; then
  demo=true
  shift
fi

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "run.sh: no display to open the window on. Start it from a desktop session, or set" >&2
  echo "DISPLAY (e.g. DISPLAY=:0 for a running X server); QT_QPA_PLATFORM=offscreen runs it" >&2
  echo "without any screen." >&2
  exit 1
fi

./scripts/build.sh
if $demo; then
  exec ./scripts/demo.sh "$@"
fi
exec build/runner/voltaro "$@"
