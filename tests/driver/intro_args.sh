#!/usr/bin/env bash
# The Linux intro's command line: `--version` alone answers with one line; any other argument is
# refused with one line naming it (quoted, control bytes escaped) and the usage, exit 2, before
# anything starts. Run with no display, where a show that started would end with 1 and the
# display's refusal instead.
# Usage: intro_args.sh PATH/TO/tarvaxen VERSION
set -u
intro=$1 version=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

refused() {
  echo "tarvaxen: unexpected argument \"$1\"; usage: tarvaxen (no arguments; Esc ends the show)," \
       "or tarvaxen --version"
}

# check CODE STDOUT STDERR ARGUMENT...: the intro given the arguments says exactly that.
check() {
  local want_code=$1 want_out=$2 want_err=$3 code shown
  shift 3
  env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 60 "$intro" "$@" \
    >"$tmp/out" 2>"$tmp/err"
  code=$?
  shown=$(printf '%q ' "$@")
  [ "$code" = "$want_code" ] || fail "tarvaxen $shown: exit $code, not $want_code: $(head -3 "$tmp/err")"
  [ "$(cat "$tmp/err")" = "$want_err" ] || fail "tarvaxen $shown said on stderr: $(cat "$tmp/err")"
  [ "$(cat "$tmp/out")" = "$want_out" ] || fail "tarvaxen $shown printed: $(cat "$tmp/out")"
  echo "tarvaxen $shown: exit $code $(cat "$tmp/out" "$tmp/err")"
}

check 0 "tarvaxen $version" "" --version
check 2 "" "$(refused --help)" --help
check 2 "" "$(refused --bogus)" --bogus
check 2 "" "$(refused extra)" extra --version
check 2 "" "$(refused extra)" --version extra
check 2 "" "$(refused "")" ""
check 2 "" "$(refused '-v\x1b[2J')" "-v$(printf '\033')[2J"
