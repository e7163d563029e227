#!/usr/bin/env bash
# Makes the README's pictures of ZILCHO (docs/screens/title.png, menu.png,
# board.png) from the bytes a caller receives: the door runs with its
# standard input and output as the caller's line, a scripted caller types
# its keys, and each screen, from the clear that starts it, is rendered by
# ansilove with the CP437 font.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh >/dev/null
out="$PWD/docs/screens"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cp game/samples/ZILCHO.CFG game/samples/GATKIT37.CFG "$work/"
ln -s "$PWD/build/kit/libgatkit37.so" "$work/libgatkit37.so"
build/tools/gatkit-score create "$work/ZILCHO.LDR" --door ZILCHO >/dev/null
# A caller with ANSI colour on COM1 (standard input and output here).
printf '%s\n' COM1: 38400 8 1 38400 Y N Y Y "JANE CALLER" SPRINGFIELD 555-1234 555-5678 SECRET 100 12 \
  12-01-26 1800 30 GR 24 N 1,2 1 12-31-99 5 Z 0 0 0 1000 01-01-70 'C:\BBS' 'C:\BBS\GEN' "Sam Sysop" "" "" \
  Y N N 7 0 12-01-26 10:00 09:00 999 0 0 0 "A comment" 0 0 >"$work/DOOR.SYS"

# Title, welcome, menu, play, four guesses; then the line drops.
caller() {
  for keys in '\r' ' ' '3\r' '102\r' '345\r' '678\r' '190\r'; do
    sleep 1
    printf "$keys"
  done
  sleep 1
}
(cd "$work" && caller | LIB="$work" GATKIT_COM1=stdio GATKIT_CONSOLE=none ZILCHO_SEED=1 \
  "$OLDPWD/build/game/zilcho" ZILCHO.CFG >"$work/caller.ans" 2>/dev/null) || true

# The last screen whose bytes hold the text, from its clear up to the
# caller's answer to its any-key prompt (which the door erases with
# backspaces), rendered as a PNG.
render() {
  perl -0777 -e 'local $/; my $text = shift; open my $f, "<", shift; my @s = split /(?=\e\[2J)/, <$f>;
                 my ($t) = grep { index($_, $text) >= 0 } reverse @s; $t //= ""; $t =~ s/\x08.*//s; print $t' \
    "$1" "$work/caller.ans" >"$work/$2.ans"
  [ -s "$work/$2.ans" ] || { echo "no screen showing \"$1\" in the caller's bytes" >&2; exit 1; }
  ansilove -q -o "$out/$2.png" "$work/$2.ans" >/dev/null
  echo "$out/$2.png"
}
render "Version 2.0" title
render "M A I N" menu
render "GUESS #" board
