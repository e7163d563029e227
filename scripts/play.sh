#!/usr/bin/env bash
# Sets up, builds and plays ZILCHO in local mode in this terminal: installs
# the game and its kit under build/install, makes a demo directory with the
# sample configurations and an empty score table (kept from run to run, so
# the daily limit and the top scores carry on), and starts the door there.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh >/dev/null
cmake --install build --prefix "$PWD/build/install" >/dev/null
demo="$PWD/build/demo"
mkdir -p "$demo"
for file in ZILCHO.CFG GATKIT37.CFG ZILCHO.LDR; do
  [ -e "$demo/$file" ] || cp "build/install/share/zilcho/$file" "$demo/$file"
done
cd "$demo"
# LIB names the kit's configuration and error log; the kit itself is found
# beside the installed program.
export LIB="$demo"
exec "$OLDPWD/build/install/bin/zilcho" ZILCHO.CFG /LOCAL "$@"
