#!/usr/bin/env bash
# The Windows code without Qt (the runner's Windows layer, the core's file and process layer),
# cross-built with MinGW-w64 and tested under Wine.
#   scripts/win32-tests.sh build DIR   configures and builds tests/runner/win32 into DIR
#   scripts/win32-tests.sh run DIR     runs DIR/win32_tests.exe and DIR/files_tests.exe under
#                                      wine64 in one throwaway prefix; fails when either fails,
#                                      exit code 77 (skipped) when Wine cannot start
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
step=$1
dir=$2

build() {
  local launcher=()
  if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
  fi
  cmake -S "$root/tests/runner/win32" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" "${launcher[@]}" >/dev/null
  nice -n 10 cmake --build "$dir" --parallel 2
}

wine_program() {
  for candidate in wine64 /usr/lib/wine/wine64 wine; do
    if command -v "$candidate" >/dev/null; then
      command -v "$candidate"
      return
    fi
  done
}

# Ends the prefix's Wine server and removes the prefix.
stop_wine() {
  local server=$wine_dir/wineserver
  [ -x "$server" ] || server=wineserver
  "$server" -k >/dev/null 2>&1 || true
  rm -rf "$WINEPREFIX" "$WINEPREFIX.log"
}

run() {
  local wine
  wine=$(wine_program)
  if [ -z "$wine" ]; then
    echo "win32-tests: Wine is not installed (scripts/install-deps.sh installs it): skipped"
    exit 77
  fi
  local prefix
  prefix=$(mktemp -d -t voltaro-wine.XXXXXX)
  export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  wine_dir=$(dirname "$wine")
  trap stop_wine EXIT
  local started=$SECONDS
  if ! timeout 300 "$wine" cmd /c exit 0 >"$prefix.log" 2>&1; then
    echo "win32-tests: Wine cannot start on this machine: skipped. Its output:"
    cat "$prefix.log"
    exit 77
  fi
  rm -f "$prefix.log"
  echo "win32-tests: Wine prefix ready in $((SECONDS - started)) s"
  local failed=0
  for program in win32_tests files_tests; do
    "$wine" "$dir/$program.exe" || failed=1
  done
  return $failed
}

case $step in
  build) build ;;
  run) run ;;
  *)
    echo "usage: $0 build|run DIR" >&2
    exit 2
    ;;
esac
