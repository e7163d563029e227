#!/usr/bin/env bash
# Makes the README's pictures of ZILCHO (docs/screens/title.png, menu.png,
# board.png, and plain-board.png of a caller without ANSI) from the bytes a
# caller receives: the door runs with its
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
# A caller on COM1 (standard input and output here): with ANSI colour (GR)
# or without (NG).
drop_file() {
  printf '%s\n' COM1: 38400 8 1 38400 Y N Y Y "JANE CALLER" SPRINGFIELD 555-1234 555-5678 SECRET 100 12 \
    12-01-26 1800 30 "$1" 24 N 1,2 1 12-31-99 5 Z 0 0 0 1000 01-01-70 'C:\BBS' 'C:\BBS\GEN' "Sam Sysop" "" "" \
    Y N N 7 0 12-01-26 10:00 09:00 999 0 0 0 "A comment" 0 0 >"$work/DOOR.SYS"
}

# Title, welcome, menu, play, four guesses; then the line drops.
caller() {
  for keys in '\r' ' ' '3\r' '102\r' '345\r' '678\r' '190\r'; do
    sleep 1
    printf "$keys"
  done
  sleep 1
}
play() {
  drop_file "$1"
  (cd "$work" && caller | LIB="$work" GATKIT_COM1=stdio GATKIT_CONSOLE=none ZILCHO_SEED=1 \
    "$OLDPWD/build/game/zilcho" ZILCHO.CFG >"$work/$2" 2>/dev/null) || true
}
play GR caller.ans
play NG plain.ans
# A terminal takes a lone carriage return back to the line's start, where
# the game writes a plain caller's guess again with its clues; ansilove does
# not, so what follows the return is the line the caller sees.
perl -0777 -pi -e 's/[^\r\n]*\r(?!\n)//g' "$work/plain.ans"

# The last screen whose bytes hold the text, from the clear that starts it
# (escape [2J, or a form feed for a caller without ANSI) up to the caller's
# answer to its any-key prompt (which the door erases with backspaces),
# rendered as a PNG.
render() {
  local text=$1 name=$2 bytes=${3:-caller.ans} clear=${4:-'\e\[2J'}
  perl -0777 -e 'local $/; my ($text, $file, $clear) = @ARGV; open my $f, "<", $file; my @s = split /(?=$clear)/, <$f>;
                 my ($t) = grep { index($_, $text) >= 0 } reverse @s; $t //= ""; $t =~ s/\x08.*//s; $t =~ s/^\f//;
                 print $t' "$text" "$work/$bytes" "$clear" >"$work/$name.ans"
  [ -s "$work/$name.ans" ] || { echo "no screen showing \"$text\" in the caller's bytes" >&2; exit 1; }
  ansilove -q -o "$out/$name.png" "$work/$name.ans" >/dev/null
  echo "$out/$name.png"
}
render "Version 2.0" title
render "M A I N" menu
render "GUESS #" board
render "GUESS #" plain-board plain.ans '\f'
