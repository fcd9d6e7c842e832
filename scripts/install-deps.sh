#!/usr/bin/env bash
# Installs every Debian package Voltaro builds, tests and runs with.
# Idempotent and quiet: packages already present are skipped, and the package
# lists are refreshed only when something is missing.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qcoro-qt6-dev qtkeychain-qt6-dev
  qt6-declarative-dev qml6-module-qtquick qml6-module-qtquick-controls
  qml6-module-qtquick-layouts qml6-module-qtquick-templates qml6-module-qtquick-window
  qml6-module-qtqml-workerscript qml6-module-qtquick-dialogs qt6-translations-l10n
  nlohmann-json3-dev libssl-dev zlib1g-dev
  googletest libgmock-dev libbenchmark-dev libcpp-httplib-dev
  libqt6sql6-sqlite libqt6sql6-psql postgresql openssl libsodium-dev libjwt-dev
  dbus dbus-x11 gnome-keyring libsecret-1-0 libsecret-tools
  clang-format python3
  clang-14 libclang-rt-14-dev
  g++-mingw-w64-x86-64 wine64
  xvfb xauth systemd
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

[ ${#missing[@]} -eq 0 ] && exit 0

echo "install-deps: installing ${missing[*]}"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq >/dev/null
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
