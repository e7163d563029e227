#!/usr/bin/env bash
# Sets up, builds and runs every test: the fuzz targets for a short while,
# then the unit and end-to-end tests, and those again built with
# AddressSanitizer and UndefinedBehaviorSanitizer in build-asan/. A sanitizer
# report of any program they run (the door programs the end-to-end tests
# start included) fails the run, whatever that program's exit status.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
bash scripts/fuzz.sh 5
ctest --test-dir build --output-on-failure -j "$(nproc)" --timeout 300

cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DGATKIT37_SANITIZE=ON -DGATKIT37_BENCH=OFF >/dev/null
cmake --build build-asan -j "$(nproc)"
reports="$PWD/build-asan/sanitizer-reports"
rm -rf "$reports" && mkdir -p "$reports"
# A crash still ends a program by its signal (tests check that), so ASan
# leaves SIGSEGV alone; leak reports are off: doors end through exit(); a
# door run under libfaketime has that library preloaded before ASan's.
export ASAN_OPTIONS="log_path=$reports/asan:detect_leaks=0:handle_segv=0:verify_asan_link_order=0"
export UBSAN_OPTIONS="log_path=$reports/ubsan:print_stacktrace=1"
status=0
ctest --test-dir build-asan --output-on-failure -j "$(nproc)" --timeout 600 || status=1
if compgen -G "$reports/*" >/dev/null; then
    echo "Sanitizer reports:" >&2
    cat "$reports"/* >&2
    status=1
fi
exit "$status"

