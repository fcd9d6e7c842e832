#!/usr/bin/env bash
# A throw-away PostgreSQL cluster for the server tests, from the Debian package.
#
#   test-postgres.sh start STATE   initdb + pg_ctl in a new temporary folder, on 127.0.0.1 at a
#                                  free port and with its socket in that folder; writes the
#                                  address the tests use to STATE/url and STATE/socket
#   test-postgres.sh stop STATE    stops the cluster and removes its folder
#
# PostgreSQL refuses to run as root: as root the cluster belongs to the user "nobody". When the
# cluster cannot start, STATE/unavailable says why and the PostgreSQL tests skip with that text;
# with VOLTARO_REQUIRE_POSTGRES=1 (CI, where install-deps.sh ran) that is a failure instead.
set -euo pipefail

action=${1:?start or stop}
state=${2:?state folder}
mkdir -p "$state"

as_owner() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u nobody -- "$@"; else "$@"; fi
}

unavailable() {
  printf '%s\n' "$1" >"$state/unavailable"
  echo "test-postgres: PostgreSQL tests cannot run: $1" >&2
  [ "${VOLTARO_REQUIRE_POSTGRES:-0}" = 1 ] && exit 1
  exit 0
}

start() {
  rm -f "$state/url" "$state/socket" "$state/unavailable" "$state/cluster"
  local bin
  bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
  [ -x "$bin/initdb" ] ||
    unavailable "no /usr/lib/postgresql/*/bin/initdb (scripts/install-deps.sh installs postgresql)"
  local cluster password port
  cluster=$(mktemp -d "${TMPDIR:-/tmp}/voltaro-postgres.XXXXXX") ||
    unavailable "no temporary folder in ${TMPDIR:-/tmp}"
  echo "$cluster" >"$state/cluster"
  password=$(head -c 24 /dev/urandom | base64 | tr -dc 'A-Za-z0-9')
  printf '%s\n' "$password" >"$cluster/password"
  if [ "$(id -u)" -eq 0 ]; then
    chown -R nobody "$cluster" || unavailable "cannot give $cluster to the user nobody"
  fi
  as_owner "$bin/initdb" -D "$cluster/data" -U voltaro --pwfile="$cluster/password" \
    --auth-local=trust --auth-host=scram-sha-256 --no-sync --no-locale -E UTF8 \
    >"$cluster/initdb.log" 2>&1 ||
    unavailable "initdb failed: $(tail -n 3 "$cluster/initdb.log" | tr '\n' ' ')"
  rm -f "$cluster/password"
  port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])') ||
    unavailable "no free port on 127.0.0.1"
  as_owner "$bin/pg_ctl" -D "$cluster/data" -l "$cluster/postgres.log" -w -t 60 \
    -o "-h 127.0.0.1 -p $port -k $cluster" start >/dev/null ||
    unavailable "pg_ctl start failed: $(tail -n 3 "$cluster/postgres.log" | tr '\n' ' ')"
  printf 'postgresql://voltaro:%s@127.0.0.1:%s\n' "$password" "$port" >"$state/url"
  printf 'postgresql://voltaro@:%s/postgres?host=%s\n' "$port" "$cluster" >"$state/socket"
  echo "test-postgres: cluster in $cluster on 127.0.0.1:$port"
}

stop() {
  [ -f "$state/cluster" ] || exit 0
  local cluster bin
  cluster=$(cat "$state/cluster")
  bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
  if [ -f "$cluster/data/postmaster.pid" ]; then
    as_owner "$bin/pg_ctl" -D "$cluster/data" -m immediate -w stop >/dev/null || true
  fi
  rm -rf "$cluster"
  rm -f "$state/url" "$state/socket" "$state/unavailable" "$state/cluster"
}

case "$action" in
  start) start ;;
  stop) stop ;;
  *) echo "usage: $0 start|stop STATE" >&2; exit 2 ;;
esac
