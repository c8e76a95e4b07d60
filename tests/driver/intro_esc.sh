#!/usr/bin/env bash
# The intro on a virtual X server: it starts, draws something, and ends with exit code 0 when
# Esc is pressed. Waits are generous and only bound how long a broken intro can hang the test.
# Usage: intro_esc.sh PATH/TO/tarvaxen. Exit 77 (skipped) when Xvfb, xdotool or import is absent.
set -u
intro=$1

for tool in Xvfb xdotool import; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done

xvfb_pid="" intro_pid=""
cleanup() {
  [ -n "$intro_pid" ] && kill "$intro_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }

# A display number nobody holds.
for n in $(seq 91 150); do
  [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] || { display=":$n"; break; }
done
[ -n "${display:-}" ] || fail "no free X display number"
Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY=$display
for _ in $(seq 1 100); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done
xdotool getdisplaygeometry >/dev/null 2>&1 || fail "Xvfb did not start on $display"

unset SDL_VIDEODRIVER
export SDL_AUDIODRIVER=dummy
"$intro" &
intro_pid=$!

# The song renders before the first frame: wait until the screen shows anything but black.
drew=no
for _ in $(seq 1 600); do
  kill -0 "$intro_pid" 2>/dev/null || break
  brightest=$(import -silent -window root -colorspace gray -format '%[fx:maxima]' info: 2>/dev/null)
  if [ -n "$brightest" ] && [ "$brightest" != 0 ]; then drew=yes; break; fi
  sleep 0.5
done
kill -0 "$intro_pid" 2>/dev/null || { wait "$intro_pid"; fail "the intro ended by itself (exit $?) before Esc"; }
[ "$drew" = yes ] || fail "nothing was drawn"

xdotool key Escape
for _ in $(seq 1 600); do kill -0 "$intro_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$intro_pid" 2>/dev/null && fail "the intro did not end on Esc"
wait "$intro_pid"
code=$?
intro_pid=""
[ "$code" -eq 0 ] || fail "the intro ended with exit code $code"
echo "the intro drew and ended with exit code 0 on Esc"
