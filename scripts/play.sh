#!/usr/bin/env bash
# Sets up, builds and plays ZILCHO in local mode in this terminal.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh >/dev/null
export LIB="$PWD/build/kit"
exec build/game/zilcho "$@"
