#!/usr/bin/env bash
# What the page says when it cannot draw: each case opens a page in headless Chromium, takes what
# the page posted (its #message text as "message" lines, its console as "log"/"warn"/"error"
# lines) and wants every pattern of the case in it.
#   - no WebGL at all (Chromium without 3D APIs): the intro's page says it needs WebGL 2 and ends
#     the show with a non-zero code, with no picture posted;
#   - a fragment shader that does not compile (tests/web/bad_shader.cpp): the compiler's log,
#     naming the undeclared name, in the console and on the page.
# Usage: page_faults.sh SERVER BUILD_WEB (the `web` build's tree)
# Exit status: 0 pass, 1 fail, 77 skipped (no Chromium, no web build).
set -Eeuo pipefail

server=${1:?usage: page_faults.sh SERVER BUILD_WEB}
build=${2:?}
name=page_faults
source "$(dirname "$0")/browser.sh"
need_tools
need_files "$build" web/index.html web/tarvaxen.wasm tests/web/bad-shader.html \
    tests/web/bad-shader.wasm

# case | page | Chromium flags | patterns (grep -E), separated by ';'
cases="
no-webgl|web/index.html?t=600&report=no-webgl|--disable-3d-apis|^message This page needs WebGL 2;^ended 1$
bad-shader|tests/web/bad-shader.html?report=bad-shader||^error tarvaxen: the broken shader failed to build;^error .*tarvaxen_undeclared.*undeclared identifier;^message .*tarvaxen_undeclared.*undeclared identifier
"
serve "$server" "$build"
while IFS='|' read -r case page flags patterns; do
    [ -n "$case" ] || continue
    # shellcheck disable=SC2086 # the flags are words
    open_page "$page" "$case.txt" 300 $flags
    sed "s/^/  $case: /" "$tmp/reports/$case.txt"
    IFS=';' read -ra wanted <<<"$patterns"
    for pattern in "${wanted[@]}"; do
        grep -Eq -- "$pattern" "$tmp/reports/$case.txt" || fail "$case: nothing matches $pattern"
    done
    [ "$case" != no-webgl ] || [ ! -f "$tmp/reports/$case.png" ] || fail "$case: a picture came"
done <<<"$cases"
echo "$name: every case said what it should"
