#!/usr/bin/env bash
# Renders the demo's home screen, light and dark, into docs/ (offscreen, no display needed).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/build.sh
export QT_QPA_PLATFORM=offscreen QT_QUICK_BACKEND=software
for theme in light dark; do
  VOLTARO_DEMO_THEME=$theme ./scripts/demo.sh --screenshot "docs/home-$theme.png" >/dev/null
  echo "docs/home-$theme.png"
done
