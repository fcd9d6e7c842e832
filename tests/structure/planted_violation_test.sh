#!/usr/bin/env bash
# The layer check must fail on a tree where the store includes a header of the cloud client, and
# on one where the window program reaches past the application's entry into its screens.
set -euo pipefail
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT

expect_refused() {
  local line=$1
  if output=$(python3 "$CHECK" "$tree"); then
    echo "the check passed a tree with: $line" >&2
    exit 1
  fi
  grep -qF "$line" <<<"$output"
}

CHECK=$1
mkdir -p "$tree/core/storage" "$tree/core/cloud" "$tree/runner" "$tree/app"
printf '#include "core/cloud/dacia_anmeldung.h"\n' > "$tree/core/storage/simple_data_base.cpp"
printf '#include "core/records/autoprofile.h"\n' > "$tree/core/cloud/dacia_anmeldung.h"
expect_refused 'core/storage/simple_data_base.cpp: includes core/cloud/dacia_anmeldung.h'

rm "$tree/core/storage/simple_data_base.cpp"
printf '#include "app/app_main.h"\n#include "app/my_app.h"\n' > "$tree/runner/main.cpp"
expect_refused 'runner/main.cpp: includes app/my_app.h (runner may not use app)'
