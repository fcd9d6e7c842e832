#!/usr/bin/env bash
# voltaro-cli runs on a server without a display: it must not load Qt's GUI, QML or Quick.
set -euo pipefail
libraries=$(ldd "$1")
if grep -E 'libQt6(Gui|Qml|Quick)' <<<"$libraries"; then
  echo "voltaro-cli links a window library (above)" >&2
  exit 1
fi
grep -q 'libQt6Core' <<<"$libraries"
