#!/usr/bin/env bash
# Builds the Debian package from the build tree, unpacks it into a temporary root (nothing is
# installed on the system) and starts its programs from there: voltaro-cli and voltaro-server
# answer --help, the window program finds its application library through its own path, and
# the server's system service file is one systemd accepts.
set -euo pipefail
build=$1
work=$(mktemp -d -t voltaro-package.XXXXXX)
trap 'rm -rf "$work"' EXIT

cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; exit 1; }
package=$(find "$work/out" -maxdepth 1 -name 'voltaro_*.deb')
[ -n "$package" ] || { echo "cpack made no voltaro_*.deb"; cat "$work/cpack.log"; exit 1; }
echo "package: $(basename "$package") ($(du -h "$package" | cut -f1))"
dpkg-deb --field "$package" Package Version Depends

root=$work/root
dpkg-deb -x "$package" "$root"
for file in usr/bin/voltaro usr/bin/voltaro-cli usr/bin/voltaro-sim usr/bin/voltaro-server \
  usr/lib/systemd/system/voltaro-server.service usr/share/doc/voltaro/server.md \
  usr/lib/voltaro/libvoltaro_application.so.1 usr/share/applications/voltaro.desktop \
  usr/share/icons/hicolor/48x48/apps/voltaro.png usr/share/icons/hicolor/256x256/apps/voltaro.png; do
  [ -e "$root/$file" ] || { echo "missing in the package: $file"; exit 1; }
done

help=$(env -u LD_LIBRARY_PATH "$root/usr/bin/voltaro-cli" --help)
grep -q '^usage: voltaro-cli' <<<"$help" || { echo "voltaro-cli --help said: $help"; exit 1; }
help=$(env -u LD_LIBRARY_PATH "$root/usr/bin/voltaro-server" --help)
grep -q '^Usage: voltaro-server' <<<"$help" || { echo "voltaro-server --help said: $help"; exit 1; }

# The unit as packaged, pointed at the unpacked program (systemd checks that it exists).
unit=$work/voltaro-server.service
sed "s#/usr/bin/voltaro-server#$root/usr/bin/voltaro-server#" \
  "$root/usr/lib/systemd/system/voltaro-server.service" >"$unit"
if command -v systemd-analyze >/dev/null; then
  systemd-analyze verify "$unit" || { echo "systemd refuses the service file"; exit 1; }
else
  echo "systemd-analyze is not installed: the service file was not checked"
fi

# The window program loads its library from the unpacked root and gets as far as the start of
# the application, which then fails on a data folder that cannot exist.
set +e
errors=$(env -u LD_LIBRARY_PATH QT_QPA_PLATFORM=offscreen "$root/usr/bin/voltaro" \
  --data-dir /dev/null/voltaro_db 2>&1 >/dev/null)
rc=$?
set -e
if [ $rc -ne 1 ] || ! grep -qF 'Failed to create view controller.' <<<"$errors"; then
  echo "the packaged window program: exit code $rc; errors: $errors"
  exit 1
fi
