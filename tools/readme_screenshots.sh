#!/bin/sh
# Makes the README's pictures, docs/screenshots/{menu,shop,run,gameover}.png: the game in a
# real (virtual) window, driven by the input scripts in tools/screenshots/, each on a fresh
# data folder so every shot starts as a first run. Needs a built build/contrail and xvfb-run.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
game="$here/build/contrail"
scripts="$here/tools/screenshots"
out="$here/docs/screenshots"
[ -x "$game" ] || { echo "build the game first (build/contrail)" >&2; exit 1; }
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Nothing to hear in a virtual window.
export SDL_AUDIODRIVER=dummy

# shot <name> <script> <game seconds>
shot() {
  mkdir -p "$work/$1"
  xvfb-run -a "$game" --data-dir "$work/$1" --seed 5 --input "$scripts/$2" \
    --seconds "$3" --screenshot "$out/$1.png" 2>"$work/$1.log" ||
    { cat "$work/$1.log" >&2; exit 1; }
  echo "docs/screenshots/$1.png"
}

shot menu menu.txt 1.0
shot shop shop.txt 2.0
# Two missiles out, one in view and one shown by its edge indicator.
shot run run.txt 6.4
# Shortly after the run above ends.
shot gameover run.txt 9.0
