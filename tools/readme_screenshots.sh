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

# shot <name> <game seconds> <how the game is driven...>
shot() {
  name=$1 seconds=$2
  shift 2
  mkdir -p "$work/$name"
  xvfb-run -a "$game" --data-dir "$work/$name" --seed 5 --dt 0.016666667 --window 540x960 "$@" \
    --seconds "$seconds" --screenshot "$out/$name.png" 2>"$work/$name.log" ||
    { cat "$work/$name.log" >&2; exit 1; }
  echo "docs/screenshots/$name.png"
}

shot menu 1.0 --input "$scripts/menu.txt"
shot shop 2.0 --input "$scripts/shop.txt"
# A run flown by the player pilot, which lets missiles come on screen as a person does: a
# missile in view, others shown by their edge indicators, a pick-up and star indicators.
shot run 12.0 --autopilot --pilot player
# A short run by hand that ends when the plane stops, a few seconds after the end.
shot gameover 16.0 --input "$scripts/gameover.txt"
