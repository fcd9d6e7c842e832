#!/usr/bin/env bash
# Lists the Debian packages that hold the shared libraries the given programs load, one per
# line, so a slim image can install exactly those.
#
#   packaging/runtime-packages.sh PROGRAM...
set -euo pipefail
for program in "$@"; do
  ldd "$program" | awk '/=> \//{print $3}'
done | sort -u | while read -r library; do
  # With the merged /usr a library may be registered under either of its two paths.
  real=$(readlink -f "$library")
  dpkg -S "$real" 2>/dev/null || dpkg -S "${real#/usr}" 2>/dev/null ||
    { echo "no package holds $library" >&2; exit 1; }
done | cut -d: -f1 | sort -u
