#!/usr/bin/env bash
# scripts/check-format on one-file checkouts with the project's .clang-format: a formatted file
# passes; a tracked C or C++ file that differs fails, named with the line of its first
# difference; files it does not check (untracked, generated *.inc) pass whatever they hold.
# Usage: check_format_test.sh CHECK_FORMAT_SCRIPT CLANG_FORMAT_FILE
set -uo pipefail
check=$1
style=$2
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
failures=0

# expect pass|fail FILE TRACKED(yes|no) TEXT
expect() {
  rm -rf "$tree" && mkdir -p "$tree" && cp "$style" "$tree/.clang-format"
  git -C "$tree" init -q
  mkdir -p "$(dirname "$tree/$2")"
  printf '%b' "$4" >"$tree/$2"
  [ "$3" = no ] || git -C "$tree" add "$2"
  output=$("$check" "$tree" 2>&1)
  status=$?
  if [ $status -eq 77 ]; then
    echo "SKIP: $output"; exit 77
  elif [ "$1" = pass ] && [ $status -ne 0 ]; then
    echo "FAIL: $2 was refused: $output"; failures=$((failures + 1))
  elif [ "$1" = fail ] && { [ $status -ne 1 ] || [[ $output != *"$2:$5:"* ]]; }; then
    echo "FAIL: $2 was not named at line $5: status $status, '$output'"
    failures=$((failures + 1))
  fi
}

expect pass synth/a.cpp yes 'int f(int x) {\n    return x * 2;\n}\n'
expect pass gl/a.h yes '#pragma once\n\nnamespace gl {\nint f();\n}\n'
expect fail synth/a.cpp yes 'int f(int x) {\n    return x * 2;\n}\nint  g();\n' 4
expect fail gl/a.h yes '#pragma once\nint f(int x) { if (x) { return 1; } return 0; }\n' 2
expect fail start.c yes 'int main(void)\n{\n    return 0;\n}\n' 1
expect fail tests/a_test.cpp yes '#include "b.h"\n#include "a.h"\n' 1
expect pass synth/a.cpp no 'int  g();\n'
expect pass web/face.inc yes '{1,2,  3},\n'
exit $((failures > 0))
