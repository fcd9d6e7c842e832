#!/usr/bin/env bash
# Runs CMD on a private D-Bus session bus with a throwaway Secret Service: gnome-keyring with an
# unlocked login keyring in a temporary home, removed afterwards. The user's own keyring is
# never touched. Sets VOLTARO_THROWAWAY_SECRET_SERVICE=1 for CMD, which the keychain tests
# require before they write anything.
# Usage: scripts/with-secret-service.sh CMD [ARGS...]
set -euo pipefail
if [ $# -eq 0 ]; then
  echo "usage: $0 CMD [ARGS...]" >&2
  exit 2
fi

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export HOME="$tmp/home" XDG_DATA_HOME="$tmp/data" XDG_CONFIG_HOME="$tmp/config"
export XDG_RUNTIME_DIR="$tmp/run"
mkdir -m 700 "$HOME" "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
export VOLTARO_THROWAWAY_SECRET_SERVICE=1

# gnome-keyring creates and unlocks the login keyring with the password it reads on stdin. An
# empty password makes it ask through a prompter window instead, which fails without a display.
# The daemon ends with the bus when CMD has finished.
dbus-run-session -- bash -c '
  printf %s throwaway | gnome-keyring-daemon --unlock --components=secrets >/dev/null
  exec "$@"' with-secret-service "$@"
