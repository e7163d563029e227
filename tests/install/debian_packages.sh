#!/usr/bin/env bash
# The Debian packages as a SysOp and a door author get them: scripts/package.sh
# builds gatkit37, gatkit37-dev and zilcho; the kit's and the game's are
# unpacked into a tree of their own, with no development link there, and
# ZILCHO is started from it as a BBS starts it (the e2e test
# InstalledZilcho, given the tree); then gatkit37-dev joins them and the C
# example door is built against it with pkg-config and binds the packaged kit.
# Arguments: the source tree, the e2e test program, the C compiler.
# Exit status 77 (skipped) without dpkg-deb.
set -euo pipefail
source=$1 e2e_tests=$2 cc=$3
command -v dpkg-deb >/dev/null || { echo "skipped: dpkg-deb is not installed"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }

bash "$source/scripts/package.sh" "$work/build" "$work/debs" >"$work/package.log" 2>&1 ||
  { cat "$work/package.log" >&2; fail "scripts/package.sh"; }
for package in gatkit37 gatkit37-dev zilcho; do
  [ -f "$(echo "$work/debs/${package}"_*.deb)" ] || fail "no $package package"
done

root=$work/root
dpkg-deb -x "$work"/debs/gatkit37_*.deb "$root"
dpkg-deb -x "$work"/debs/zilcho_*.deb "$root"
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
[ -f "$root/usr/lib/$multiarch/libgatkit37.so.1" ] || fail "the kit is not in /usr/lib/$multiarch"
[ ! -e "$root/usr/lib/$multiarch/libgatkit37.so" ] || fail "the development link is in the kit's package"
for file in usr/games/zilcho usr/bin/gatkit-score usr/share/zilcho/ZILCHO.CFG usr/share/doc/zilcho/copyright \
  usr/share/doc/gatkit37/changelog.gz usr/share/man/man1/zilcho.1.gz; do
  [ -f "$root/$file" ] || fail "/$file not packaged"
done
! readelf -S "$root/usr/games/zilcho" | grep -q "\.symtab" || fail "zilcho is not stripped"
INSTALLED_ROOT=$root "$e2e_tests" --gtest_filter='InstalledZilcho.*' || fail "ZILCHO from the packages"

dpkg-deb -x "$work"/debs/gatkit37-dev_*.deb "$root"
export PKG_CONFIG_PATH=$root/usr/lib/$multiarch/pkgconfig
# shellcheck disable=SC2046
"$cc" -std=c99 -Wall -Werror "$source/examples/c/hello_door.c" -o "$work/hellodoor" \
  $(pkg-config --cflags --libs gatkit37) || fail "the C door does not build against gatkit37-dev"
set +e
err=$(cd "$work" && env -i PATH=/usr/bin:/bin GATKIT_CONSOLE=none LD_LIBRARY_PATH="$root/usr/lib/$multiarch" \
  "$work/hellodoor" NONE.CFG </dev/null 2>&1 >/dev/null)
status=$?
set -e
# Bound, the door stops with status 1 for want of its configuration file.
[ "$status" -eq 1 ] || fail "the C door did not bind the packaged kit (status $status): $err"
echo "the packages install, ZILCHO runs from them, a door builds against them"
