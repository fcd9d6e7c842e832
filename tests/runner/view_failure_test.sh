#!/usr/bin/env bash
# The program whose application cannot start: exit code 1, the reason, and the host's own line
# "Failed to create view controller." on the error stream.
set -u
out=$(QT_QPA_PLATFORM=offscreen "$1" --data-dir /dev/null/voltaro_db 2>&1 >/dev/null)
rc=$?
if [ $rc -ne 1 ]; then
  echo "exit code $rc, expected 1; errors: $out"
  exit 1
fi
for expected in 'voltaro: the start failed' 'Failed to create view controller.'; do
  if ! grep -qF "$expected" <<<"$out"; then
    echo "missing \"$expected\" in the errors: $out"
    exit 1
  fi
done
