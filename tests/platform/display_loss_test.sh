#!/usr/bin/env bash
# The programs' ends on a display and a GL they cannot use. The intro whose X server goes away
# under it ends, non-zero, with one line that says so (the library's own way out would spin on
# the dead connection for ever); a GL too old for the scenes is reported under the name of the
# program that met it, the intro's or the capture tool's. Every run is bounded, so a hang fails.
# Usage: display_loss_test.sh PATH/TO/tarvaxen PATH/TO/tarvaxen-capture
set -u
intro=$(realpath "$1")
capture=$(realpath "$2")
for tool in Xvfb xwininfo; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is missing"; exit 77; }
done
# The intro draws on this test's X server, whatever driver the test runs under (ctest sets
# the offscreen one, which the intro refuses).
export SDL_VIDEODRIVER=x11
work=$(mktemp -d)
xvfb=
cleanup() {
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
failed=0
old_gl=(MESA_GL_VERSION_OVERRIDE=3.0 MESA_EXTENSION_OVERRIDE=-GL_ARB_separate_shader_objects)

start_display() {
  rm -f "$work/display"
  Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
  xvfb=$!
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
  export DISPLAY=":$(cat "$work/display")"
}

# Waits up to 60 s for the pid to end; its exit code, or 124 when it had to be killed.
bounded_wait() {
  for _ in $(seq 600); do kill -0 "$1" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$1" 2>/dev/null; then kill -KILL "$1"; wait "$1" 2>/dev/null; return 124; fi
  wait "$1"
}

# check CASE CODE LINE: the exit code is CODE and stderr holds LINE (a grep pattern) once.
check() {
  if [ "$code" -ne "$2" ] || [ "$(grep -c -- "$3" "$work/err")" -ne 1 ]; then
    echo "FAIL ($1): exit code $code (expected $2), stderr:"
    cat "$work/err"
    failed=1
  else
    echo "ok ($1): exit code $code, $(grep -- "$3" "$work/err")"
  fi
}

# The display lost while the intro runs: once its window is there, the server is ended.
start_display
SDL_AUDIODRIVER=dummy "$intro" >/dev/null 2>"$work/err" </dev/null &
shown=$!
for _ in $(seq 600); do
  xwininfo -root -children 2>/dev/null | grep -Eq '^ +[1-9][0-9]* child' && break
  sleep 0.1
done
kill "$xvfb"
wait "$xvfb" 2>/dev/null
xvfb=
code=0
bounded_wait "$shown" || code=$?
check "display lost" 1 "^tarvaxen: the connection to the display was lost$"

start_display
code=0
env "${old_gl[@]}" SDL_AUDIODRIVER=dummy timeout 60 "$intro" >/dev/null 2>"$work/err" \
  </dev/null || code=$?
check "intro, GL too old" 1 "^tarvaxen: OpenGL 3.0 .* is too old"

code=0
(cd "$work" && env "${old_gl[@]}" SDL_VIDEODRIVER=offscreen timeout 60 "$capture" --frame 600 \
  --out f.png >/dev/null 2>"$work/err" </dev/null) || code=$?
check "capture tool, GL too old" 1 "^tarvaxen-capture: OpenGL 3.0 .* is too old"

exit "$failed"
