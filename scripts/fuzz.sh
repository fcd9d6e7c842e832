#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer)
# in build-fuzz/ and runs each for SECONDS (default 60) on a copy of its seed corpus in
# tests/fuzz/corpus/<target>/; new inputs stay in build-fuzz/corpus/, findings in
# build-fuzz/findings/<target>/. Copy a finding into the seed corpus once it is mended, so that
# the suite's replay keeps it mended. Exit code 1 when any target found something.
#
#   scripts/fuzz.sh [SECONDS] [TARGET...]
#
# UBSan's "function" check is left out: clang 14 cannot emit it for coroutines ("Cannot
# represent a difference across sections").
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] &&
  targets=(record_readers document_decoder encrypted_text date_time error_message cloud_answers
           proxy_answers server_requests)

sanitizers="-fsanitize=address,undefined -fno-sanitize=function -fno-sanitize-recover=undefined"
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 -DVOLTARO_LIBFUZZER=ON \
  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link $sanitizers" \
  -DCMAKE_EXE_LINKER_FLAGS="$sanitizers" >/dev/null
nice -n 10 cmake --build build-fuzz -j2 --target "${targets[@]/#/fuzz_}"

found=0
for target in "${targets[@]}"; do
  corpus="build-fuzz/corpus/$target"
  findings="build-fuzz/findings/$target"
  mkdir -p "$corpus" "$findings"
  cp -n "tests/fuzz/corpus/$target/"* "$corpus/"
  echo "== $target: $seconds s"
  if ! (cd "$findings" &&
        "../../tests/fuzz/fuzz_$target" -max_total_time="$seconds" -print_final_stats=1 \
          -rss_limit_mb=2048 "../../corpus/$target" 2>"../$target.log"); then
    found=1
    echo "   finding: $(ls "$findings")"
  fi
  grep -E "stat::number_of_executed_units|stat::new_units_added|cov:" "build-fuzz/findings/$target.log" |
    tail -3 | sed 's/^/   /'
done
exit $found
