#!/usr/bin/env bash
# Starts the simulated car cloud (127.0.0.1) with one plugged-in car and Voltaro pointed at it,
# with a fresh data folder in which the car is already signed up. Closing the window stops both
# and removes the folder.
# Arguments go to the program. Expects a build in build/ (run.sh makes it).
set -euo pipefail
cd "$(dirname "$0")/.."

work=$(mktemp -d -t voltaro-demo.XXXXXX)
settings="$work/settings.json"
data="$work/voltaro_db"

build/sim/voltaro-sim --write-settings "$settings" >"$work/sim.log" 2>&1 &
sim=$!
trap 'kill $sim 2>/dev/null; wait $sim 2>/dev/null; rm -rf "$work"' EXIT

for _ in $(seq 100); do
  [ -s "$settings" ] && break
  kill -0 $sim 2>/dev/null || break
  sleep 0.1
done
if [ ! -s "$settings" ]; then
  echo "demo: the simulated car cloud did not start:" >&2
  cat "$work/sim.log" >&2
  exit 1
fi

# The simulator's default account and car (see voltaro-sim --help).
if ! printf 'demo\n' | build/cli/voltaro-cli --data-dir "$data" --settings "$settings" login \
  --car 1234 --name demo@voltaro.test --vin VF1DEMO0000000001 --country DE \
  --car-name "Demo-Auto" >"$work/login.log" 2>&1; then
  echo "demo: signing the car up failed:" >&2
  cat "$work/login.log" >&2
  exit 1
fi

# VOLTARO_DEMO_THEME=light|dark starts in that theme (the screenshots use it).
if [ -n "${VOLTARO_DEMO_THEME:-}" ]; then
  printf '[General]\nthemeMode=%s\n' "$VOLTARO_DEMO_THEME" >"$data/preferences.ini"
fi

echo "demo: simulated cloud and data folder in $work (removed when the window closes)"
build/runner/voltaro --data-dir "$data" --settings "$settings" "$@"
