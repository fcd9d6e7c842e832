#!/usr/bin/env bash
# A program started again (after a change of language) keeps its process id, so a script
# waiting on it (the demo) keeps waiting through the restart: both runs end before `wait`
# returns, under the id the script started.
set -euo pipefail
probe="$1"
runs=$(mktemp)
trap 'rm -f "$runs"' EXIT
"$probe" "$runs" &
pid=$!
wait $pid
mapfile -t pids <"$runs"
if [ "${#pids[@]}" -ne 2 ] || [ "${pids[0]}" != "$pid" ] || [ "${pids[1]}" != "$pid" ]; then
  echo "expected two runs under process $pid, got: ${pids[*]}" >&2
  exit 1
fi
echo "two runs under process $pid"
