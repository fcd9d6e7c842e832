#!/usr/bin/env bash
# Measures what an owner feels of Voltaro's speed and size, against the simulated car cloud
# (127.0.0.1), and prints one table:
#   - the window's cold start to its first frame and its peak resident memory, offscreen and
#     under Xvfb (OpenGL through Mesa, and Qt Quick's software renderer), each RUNS times;
#   - `voltaro-cli run`'s resident memory with three cars over MINUTES minutes of real time.
# Usage: scripts/measure.sh [--runs N] [--minutes M] [--build DIR]
#   (defaults: 5 runs, 10 minutes, build/; DIR holds runner/voltaro, cli/voltaro-cli and
#   sim/voltaro-sim, so a copy of an older build can be measured beside the current one).
# The file cache is warm: every start after the first reads the program and Qt from memory, as
# a second start of the day does.
set -euo pipefail
cd "$(dirname "$0")/.."

runs=5
minutes=10
build=build
while [ $# -gt 0 ]; do
  case "$1" in
  --runs) runs=$2; shift 2 ;;
  --minutes) minutes=$2; shift 2 ;;
  --build) build=$2; shift 2 ;;
  *) echo "usage: $0 [--runs N] [--minutes M] [--build DIR]" >&2; exit 2 ;;
  esac
done

# Seconds the window keeps running after its first frame before its peak memory is read: the
# start-up fetch of the car has come back by then.
settle=3
vins=(VF1MEAS0000000001 VF1MEAS0000000002 VF1MEAS0000000003)

work=$(mktemp -d -t voltaro-measure.XXXXXX)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "measure: $*" >&2
  exit 1
}

start_sim() {
  local settings=$work/settings.json
  "$build/sim/voltaro-sim" --write-settings "$settings" --car "${vins[0]},50,1" \
    --car "${vins[1]},70,0" --car "${vins[2]},30,1" >"$work/sim.log" 2>&1 &
  pids+=($!)
  for _ in $(seq 100); do
    [ -s "$settings" ] && return
    sleep 0.1
  done
  fail "the simulated car cloud did not start: $(cat "$work/sim.log")"
}

# A data folder with the first `count` cars signed up, as the demo signs its car up.
sign_up() {
  local data=$1 count=$2
  for ((i = 0; i < count; i++)); do
    if [ "$i" -gt 0 ]; then cli "$data" add-car >/dev/null; fi
    printf 'demo\n' | cli "$data" login --car 1234 --name demo@voltaro.test \
      --vin "${vins[$i]}" --country DE >>"$work/login.log" 2>&1 ||
      fail "signing car $i up failed: $(cat "$work/login.log")"
  done
}

cli() {
  local data=$1
  shift
  "$build/cli/voltaro-cli" --data-dir "$data" --settings "$work/settings.json" "$@"
}

# Peak resident memory of a running process in MB.
peak_mb() { awk '/^VmHWM/ { printf "%.1f", $2 / 1024 }' "/proc/$1/status"; }
# Resident memory of a running process in MB.
rss_mb() { awk '/^VmRSS/ { printf "%.1f", $2 / 1024 }' "/proc/$1/status"; }
# The process's own resident memory in MB (not shared libraries and other mapped files).
anon_mb() { awk '/^RssAnon/ { printf "%.1f", $2 / 1024 }' "/proc/$1/status"; }

# One start of the window in the environment given as arguments; prints "MS MB ANON":
# milliseconds from the start of the process to its first frame, its peak memory once settled,
# and its own memory then.
window_once() {
  local err
  err=$(mktemp "$work/window.XXXXXX")
  local started
  started=$(date +%s%3N)
  env "$@" VOLTARO_REPORT_FIRST_FRAME=1 "$build/runner/voltaro" --data-dir "$work/window_db" \
    --settings "$work/settings.json" 2>"$err" >/dev/null &
  local pid=$!
  local frame=""
  for _ in $(seq 300); do
    frame=$(sed -n 's/^voltaro: first frame at \([0-9]*\)$/\1/p' "$err")
    [ -n "$frame" ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
  done
  [ -n "$frame" ] || { kill "$pid" 2>/dev/null; fail "no first frame ($*): $(cat "$err")"; }
  sleep "$settle"
  local mb anon
  mb=$(peak_mb "$pid")
  anon=$(anon_mb "$pid")
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  echo "$((frame - started)) $mb $anon"
}

# "min / median" of the numbers given.
min_median() {
  printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 }
    END { m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2; printf "%g / %g", v[1], m }'
}

rows=()
measure_window() {
  local label=$1
  shift
  local times=() mbs=() anons=()
  window_once "$@" >/dev/null # the first start fills the file cache
  for ((r = 0; r < runs; r++)); do
    read -r ms mb anon < <(window_once "$@")
    times+=("$ms")
    mbs+=("$mb")
    anons+=("$anon")
  done
  rows+=("$(printf '%-40s %22s %22s %18s' "window, $label" "$(min_median "${times[@]}") ms" \
    "$(min_median "${mbs[@]}") MB" "$(min_median "${anons[@]}") MB")")
}

start_xvfb() {
  local display
  for display in $(seq 90 120); do
    [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ] || break
  done
  Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
  pids+=($!)
  for _ in $(seq 50); do
    [ -e "/tmp/.X11-unix/X$display" ] && break
    sleep 0.1
  done
  xvfb_display=":$display"
}

# Resident memory of `voltaro-cli run` with three cars, read every 10 s: "min / median / max".
measure_cli_run() {
  sign_up "$work/cli_db" 3
  "$build/cli/voltaro-cli" --data-dir "$work/cli_db" --settings "$work/settings.json" run \
    >"$work/run.log" 2>&1 &
  local pid=$!
  pids+=("$pid")
  local samples=() end=$((SECONDS + minutes * 60))
  while [ $SECONDS -lt $end ]; do
    sleep 10
    kill -0 "$pid" 2>/dev/null || fail "voltaro-cli run ended: $(cat "$work/run.log")"
    samples+=("$(rss_mb "$pid")")
  done
  local peak anon
  peak=$(peak_mb "$pid")
  anon=$(anon_mb "$pid")
  kill "$pid"
  local sorted
  sorted=$(printf '%s\n' "${samples[@]}" | sort -g)
  rows+=("$(printf '%-40s %22s %22s %18s' "voltaro-cli run, 3 cars, $minutes min" \
    "rss $(echo "$sorted" | head -1)-$(echo "$sorted" | tail -1) MB" "peak $peak MB" \
    "$anon MB")")
}

start_sim
sign_up "$work/window_db" 1
measure_window "offscreen" QT_QPA_PLATFORM=offscreen
if command -v Xvfb >/dev/null; then
  start_xvfb
  measure_window "Xvfb, OpenGL" QT_QPA_PLATFORM=xcb DISPLAY="$xvfb_display"
  measure_window "Xvfb, software renderer" QT_QPA_PLATFORM=xcb DISPLAY="$xvfb_display" \
    QT_QUICK_BACKEND=software
else
  rows+=("window under Xvfb: skipped, Xvfb is not installed (scripts/install-deps.sh)")
fi
measure_cli_run

echo
echo "Voltaro from $build, $(date -u '+%Y-%m-%d %H:%M UTC'), load $(cut -d' ' -f1-3 /proc/loadavg), $runs runs"
printf '%-40s %22s %22s %18s\n' "measurement" "first frame min / med" "peak memory min / med" \
  "own memory (anon)"
printf '%s\n' "${rows[@]}"
