#!/usr/bin/env bash
# tarvaxen-capture --frames: one file per frame at the fixed rate, named in order, the last
# frame included when it falls exactly on --to, and no partial file or folder left behind.
# Usage: frames_cli.sh PATH/TO/tarvaxen-capture
set -u
capture=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# At 2 frames per second a frame comes every 166.67 units: 600, 766, 933, 1100, 1266.
# The folder is named relative to the working directory.
(cd "$dir" && SDL_VIDEODRIVER=offscreen "$capture" --frames seq --fps 2 --from 600 --to 1266 \
  </dev/null) || fail "exit code $?"
[ "$(cd "$dir" && echo *)" = seq ] || fail "beside the folder: $(cd "$dir" && echo *)"
expected="frame_00000.png frame_00001.png frame_00002.png frame_00003.png frame_00004.png"
got=$(cd "$dir/seq" && echo *)
[ "$got" = "$expected" ] || fail "files: $got"
for f in "$dir"/seq/*; do
  [ "$(head -c 8 "$f" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "$f is no PNG"
done
echo "five frames written in order"
