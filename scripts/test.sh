#!/usr/bin/env bash
# Sets up, builds and runs every test: the fuzz targets for a short while,
# then the unit and end-to-end tests.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
bash scripts/fuzz.sh 5
ctest --test-dir build --output-on-failure -j "$(nproc)" --timeout 300
