#!/usr/bin/env bash
# Builds the fuzz targets with clang, libFuzzer and the address and undefined
# behaviour sanitizers into build-fuzz/, and runs each of them for about the
# given number of seconds (15 by default): bash scripts/fuzz.sh 600
# A crash, a hang or a sanitizer report fails the command; the input that
# caused it is left in build-fuzz/ as crash-*, timeout-* or leak-*.
# Paths given to the targets are absolute: a target may run its inputs in a
# directory of its own. The targets' own standard error is closed (a door
# ended by a failure copies its report there when no terminal shows the local
# screen): libFuzzer's lines and the sanitizers' reports still come out.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
seconds="${1:-15}"
bash scripts/deps.sh
cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all" \
  -DGATKIT37_FUZZ=ON -DGATKIT37_TESTS=OFF -DGATKIT37_BENCH=OFF >/dev/null
cmake --build build-fuzz --target fuzz_targets -j "$(nproc)"
for source in tests/fuzz/*_fuzz.cpp; do
  target=$(basename "$source" .cpp)
  name=${target%_fuzz}
  corpus=$root/build-fuzz/corpus/$name
  mkdir -p "$corpus"
  seeds=()
  [ -d "tests/fuzz/seeds/$name" ] && seeds=("$root/tests/fuzz/seeds/$name")
  echo "== $target"
  "build-fuzz/tests/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -close_fd_mask=2 \
    -print_final_stats=1 -artifact_prefix="$root/build-fuzz/" "$corpus" "${seeds[@]}"
done
