#!/usr/bin/env bash
# The window's 1280 x 720 logical pixels scale with the screen: at scale 1.5 (144 DPI) the
# drawn window is 1920 x 1080 pixels, at 1.25 (120 DPI) 1600 x 900.
set -u
cd "$1"
out="$2"
mkdir -p "$out"
for case in "1.5 1920 1080" "1.25 1600 900"; do
  read -r scale width height <<<"$case"
  shot="$out/scale-$scale.png"
  QT_SCALE_FACTOR=$scale scripts/demo.sh --screenshot "$shot" >/dev/null 2>&1 ||
    { echo "scale $scale: window not drawn"; exit 1; }
  # A PNG's width and height are the big-endian words at bytes 16 and 20.
  size=$(od -An -tu1 -j16 -N8 "$shot" | awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}')
  if [ "$size" != "$width $height" ]; then
    echo "scale $scale: drawn at $size, expected $width $height"
    exit 1
  fi
done
