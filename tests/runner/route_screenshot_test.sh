#!/usr/bin/env bash
# `--route` in the demo: a known route draws its screen (a picture other than the home screen's);
# an unknown one ends with exit code 1 and names the routes.
set -u
cd "$1"
out="$2"
mkdir -p "$out"
scripts/demo.sh --screenshot "$out/home.png" >/dev/null 2>&1 || { echo "home screen not drawn"; exit 1; }
scripts/demo.sh --route /FormUnterbrechung --screenshot "$out/route.png" >/dev/null 2>&1 ||
  { echo "route screen not drawn"; exit 1; }
if cmp -s "$out/home.png" "$out/route.png"; then
  echo "the route's picture is the home screen's"
  exit 1
fi
message=$(scripts/demo.sh --route /Nirgendwo --screenshot "$out/none.png" 2>&1)
rc=$?
if [ $rc -ne 1 ] || ! grep -q 'no screen has the route /Nirgendwo' <<<"$message"; then
  echo "unknown route: exit code $rc; output: $message"
  exit 1
fi
