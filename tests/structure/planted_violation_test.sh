#!/usr/bin/env bash
# The layer check must fail on a tree where the store includes a header of the cloud client.
set -euo pipefail
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/core/storage" "$tree/core/cloud"
printf '#include "core/cloud/dacia_anmeldung.h"\n' > "$tree/core/storage/simple_data_base.cpp"
printf '#include "core/records/autoprofile.h"\n' > "$tree/core/cloud/dacia_anmeldung.h"
if output=$(python3 "$1" "$tree"); then
  echo "the check passed a store file that includes the cloud client" >&2
  exit 1
fi
grep -q 'core/storage/simple_data_base.cpp: includes core/cloud/dacia_anmeldung.h' <<<"$output"
