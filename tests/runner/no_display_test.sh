#!/usr/bin/env bash
# The program started without any display: exit code 1 and a message naming what is missing.
set -u
out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$1" 2>&1)
rc=$?
if [ $rc -ne 1 ]; then
  echo "exit code $rc, expected 1; output: $out"
  exit 1
fi
if ! grep -q 'no display to open the window on' <<<"$out"; then
  echo "no clear message; output: $out"
  exit 1
fi
