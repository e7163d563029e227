#!/usr/bin/env bash
# ZILCHO installed as a SysOp installs it: `cmake --install` into a fresh
# prefix (stripped, as the guide installs) puts the program, the setup tool, the kit, its manual and the sample
# files in bin/, lib/ and share/zilcho/, the manual pages in share/man/man1, and the installed program binds the kit
# beside it with LIB naming only the SysOp's data directory.
# Arguments: the build directory and the cmake program.
set -euo pipefail
build=$1
cmake=$2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
"$cmake" --install "$build" --prefix "$prefix" --strip >/dev/null

fail() { echo "FAILED: $*" >&2; exit 1; }
for file in bin/zilcho bin/gatkit-score share/zilcho/ZILCHO.CFG share/zilcho/GATKIT37.CFG share/zilcho/ZILCHO.LDR \
    share/doc/gatkit37/README.md; do
  [ -f "$prefix/$file" ] || fail "$file not installed"
done
kit=$(find "$prefix" -name libgatkit37.so -path '*/lib*' | head -n 1)
[ -n "$kit" ] || fail "libgatkit37.so not installed under lib/"
# Installed as the guide installs them, the programs and the kit are stripped.
for file in "$prefix/bin/zilcho" "$prefix/bin/gatkit-score" "$kit"; do
  ! readelf -S "$file" | grep -q '\.debug_info' || fail "$file not stripped"
done

# The manual stands beside the kit, both documents in it; the manual pages in man1.
doc="$(dirname "$kit")/GATEKIT.DOC"
[ -f "$doc" ] || fail "GATEKIT.DOC not installed beside libgatkit37.so"
for title in "GATKIT37 SysOp's guide" "GATKIT37 door author's reference" "INITIALIZE"; do
  grep -q "$title" "$doc" || fail "GATEKIT.DOC lacks $title"
done
! grep -q '`' "$doc" || fail "GATEKIT.DOC still has markdown backquotes"
for page in zilcho gatkit-score gatkit-console; do
  [ -f "$prefix/share/man/man1/$page.1" ] || fail "man page $page.1 not installed"
done

"$prefix/bin/gatkit-score" list "$prefix/share/zilcho/ZILCHO.LDR" >/dev/null || fail "the sample table does not list"

data="$prefix/data"
mkdir "$data"
cp "$prefix/share/zilcho/GATKIT37.CFG" "$data/"
set +e
err=$(cd "$data" && env -i LIB="$data" PATH=/usr/bin:/bin GATKIT_CONSOLE=none "$prefix/bin/zilcho" NONE.CFG </dev/null 2>&1 >/dev/null)
status=$?
set -e
# Bound, the door goes on to start and stops for want of the configuration
# file it was given.
[ "$status" -ne 3 ] || fail "the installed zilcho did not bind its kit: $err"
case "$err" in *"zilcho: "*) fail "the binder complained: $err" ;; esac
echo "1 passed, 0 failed"
