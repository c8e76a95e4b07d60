#!/usr/bin/env bash
# scripts/check-layers on one-file trees: an include that points down passes; one that points up
# or across to a sibling fails, naming the file and line.
# Usage: check_layers_test.sh CHECK_LAYERS_SCRIPT
set -uo pipefail
check=$1
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
failures=0

# expect pass|fail FILE INCLUDE
expect() {
  rm -rf "${tree:?}"/*
  mkdir -p "$(dirname "$tree/$2")"
  printf '// a file\n#include "%s"\n' "$3" >"$tree/$2"
  output=$("$check" "$tree" 2>&1)
  status=$?
  if [ "$1" = pass ] && [ $status -ne 0 ]; then
    echo "FAIL: $2 including $3 was refused: $output"; failures=$((failures + 1))
  elif [ "$1" = fail ] && { [ $status -eq 0 ] || [[ $output != *"$2:2:"* ]]; }; then
    echo "FAIL: $2 including $3 was not named: status $status, '$output'"; failures=$((failures + 1))
  fi
}

expect pass fluid/fluid.cpp scenes/scenes.h
expect pass fluid/fluid.cpp fluid/fields.h
expect pass platform/sdl/screen.cpp platform/gl_screen.h
expect pass gl/procs.cpp platform/platform.h
expect pass capture/frames.cpp driver/frame.h
expect pass driver/startup.cpp synth/synth.h
expect pass studio/session.cpp driver/frame.h
expect pass studio/session.cpp platform/sdl/window.h
expect fail fluid/pass.h driver/programs.h
expect fail platform/gl_screen.cpp gl/gl.h
expect fail gl/procs.cpp synth/synth.h
expect fail scenes/scenes.cpp fluid/fluid.h
expect fail driver/frame.cpp capture/capture.h
expect fail studio/screenshot.cpp capture/png.h
expect fail capture/frames.cpp studio/session.h
expect fail driver/frame.cpp studio/timings.h

[ $failures -eq 0 ] && echo "check-layers: every case as expected"
exit $((failures > 0))
