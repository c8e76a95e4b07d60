#!/usr/bin/env bash
# Runs the screen probe fullscreen on a virtual X screen of the given size, checks where its
# quadrants landed on the screen (a screenshot, top-left origin) and that Esc ends it with 0.
#   screen_test.sh PROBE WIDTH HEIGHT window|stand-in X,Y,COLOUR...   (COLOUR: R G B K)
set -euo pipefail
probe=$1 width=$2 height=$3 target=$4
shift 4
for tool in Xvfb xdotool import convert; do
  command -v $tool >/dev/null || { echo "skipped: $tool is missing"; exit 77; }
done

work=$(mktemp -d)
xvfb_pid='' probe_pid=''
cleanup() {
  if [ -n "$probe_pid" ]; then kill -9 "$probe_pid" 2>/dev/null || true; fi
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 "${width}x${height}x24" -nolisten tcp 3>"$work/display" \
  2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$work/display")"
unset SDL_VIDEODRIVER

"$probe" >"$work/out" 2>"$work/err" &
probe_pid=$!
for _ in $(seq 300); do grep -q ready "$work/out" && break; sleep 0.1; done
grep -q ready "$work/out" || { echo "the probe never drew"; cat "$work/err"; exit 1; }

failed=0
case "$target" in
  window) grep -q "^framebuffer 0$" "$work/out" || { echo "expected framebuffer 0"; failed=1; } ;;
  stand-in) grep -q "^framebuffer [1-9]" "$work/out" || { echo "expected a stand-in"; failed=1; } ;;
esac

import -window root "$work/shot.png"
declare -A hex=([R]=FF0000 [G]=00FF00 [B]=0000FF [K]=000000)
for check in "$@"; do
  IFS=, read -r x y colour <<<"$check"
  got=$(convert "$work/shot.png" -crop "1x1+$x+$y" -depth 8 txt:- | grep -o '#[0-9A-F]\{6\}')
  if [ "$got" != "#${hex[$colour]}" ]; then
    echo "pixel $x,$y: expected ${hex[$colour]} ($colour), got $got"
    failed=1
  fi
done

xdotool key Escape
for _ in $(seq 100); do kill -0 "$probe_pid" 2>/dev/null || break; sleep 0.1; done
code=0
wait "$probe_pid" || code=$?
probe_pid=''
[ "$code" -eq 0 ] || { echo "probe ended with $code, expected 0 on Esc"; failed=1; }
exit $failed
