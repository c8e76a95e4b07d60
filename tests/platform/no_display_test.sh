#!/usr/bin/env bash
# The intro where it could show nothing: with no display at all (SDL then falls back to a video
# driver that draws nowhere) and with such a driver chosen outright, it ends at once with a
# non-zero code and one line that says so and names the way out.
# Usage: no_display_test.sh PATH/TO/tarvaxen
set -u
intro=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/runtime" # a session directory without a display server in it
failed=0

for driver in "" offscreen dummy; do
  code=0
  env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER XDG_RUNTIME_DIR="$work/runtime" \
    ${driver:+SDL_VIDEODRIVER=$driver} SDL_AUDIODRIVER=dummy \
    timeout 60 "$intro" >"$work/out" 2>"$work/err" </dev/null || code=$?
  case=${driver:-"no display"}
  if [ "$code" -eq 0 ] || [ "$code" -eq 124 ]; then
    echo "FAIL ($case): exit code $code"
    failed=1
  fi
  if [ "$(wc -l <"$work/err")" -ne 1 ] || ! grep -q "^tarvaxen: no display to show the intro on .*: run it from a desktop session, or make a film with tarvaxen-capture --video tarvaxen.mp4$" "$work/err"; then
    echo "FAIL ($case): expected the one line about the missing display, got:"
    cat "$work/err"
    failed=1
  fi
  [ -s "$work/out" ] && { echo "FAIL ($case): unexpected output:"; cat "$work/out"; failed=1; }
  [ "$failed" -eq 0 ] && echo "ok ($case): exit code $code, $(cat "$work/err")"
done
exit $failed
