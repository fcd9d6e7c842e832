#!/usr/bin/env bash
# Renders the demo offscreen (no display needed): the home screen, light and dark, into docs/,
# and every screen that exists, by its route, into docs/screens/<route>.png (the gallery,
# docs/screens/README.md). A new screen adds its route to `screens` below.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/build.sh
export QT_QPA_PLATFORM=offscreen QT_QUICK_BACKEND=software
for theme in light dark; do
  VOLTARO_DEMO_THEME=$theme ./scripts/demo.sh --screenshot "docs/home-$theme.png" >/dev/null
  echo "docs/home-$theme.png"
done

screens=(FormLadeprogramm FormKlimaanlage FormUnterbrechung)
# The server and notification forms.
screens+=(FormServerConfig FormBenachrichtigung)
# The settings forms and info screens.
screens+=(FormConfig FormDaciaAnmeldedaten FormInfos FahrtTabelle FormHilfe FormPayPal)
mkdir -p docs/screens
for screen in "${screens[@]}"; do
  ./scripts/demo.sh --route "/$screen" --screenshot "docs/screens/$screen.png" >/dev/null
  echo "docs/screens/$screen.png"
done
