#!/usr/bin/env bash
# What the page says when it cannot draw: each case opens a page in headless Chromium, takes what
# the page posted (its #message text as "message" lines, its console as "log"/"warn"/"error"
# lines) and wants every pattern of the case in it. The intro's own page, with Chromium's 3D APIs
# off; then the fault page (fault_page.html) running the intro's program with one thing taken
# from WebGL (no WebGL 2, no EXT_color_buffer_float, no stencil buffer): each a sentence on the
# page and the show ended with 1, no picture. Last, the fault page running a program whose one
# fragment shader does not compile (bad_shader.cpp): the compiler's log, naming the undeclared
# name, in the console and on the page, and the program going on. And a still asked for with a
# rate the program cannot take: a sentence saying what the address takes, and no picture. And
# the site's page opened as a file: a sentence saying it must be served, with the README's
# command, and no "Loading…" left standing.
# Usage: page_faults.sh SERVER BUILD_WEB (the `web` build's tree)
# Exit status: 0 pass, 1 fail, 77 skipped (no Chromium, no web build).
set -Eeuo pipefail

server=${1:?usage: page_faults.sh SERVER BUILD_WEB}
build=${2:?}
name=page_faults
source "$(dirname "$0")/browser.sh"
need_tools
need_files "$build" site/index.html site/tarvaxen.wasm tests/web/fault-page.html \
    tests/web/bad-shader.wasm

# case | page | Chromium flags | patterns (grep -E), separated by ';'
intro=tests/web/fault-page.html?program=../../site/tarvaxen.js
cases="
no-3d|site/index.html?t=600&report=no-3d|--disable-3d-apis|^message This page needs WebGL 2,;^ended 1$
no-webgl2|$intro&hide=webgl2&report=no-webgl2||^message This page needs WebGL 2,;^ended 1$
no-float|$intro&hide=EXT_color_buffer_float&report=no-float||^message This page needs WebGL 2 with EXT_color_buffer_float;^ended 1$
no-stencil|$intro&hide=stencil&report=no-stencil||^message This page needs a WebGL 2 context with a stencil buffer;^ended 1$
bad-time|site/index.html?t=1e9&report=bad-time||^message \?t= takes a timeline value;^status $
bad-shader|tests/web/fault-page.html?program=bad-shader.js&report=bad-shader||^ready$;^error tarvaxen: the broken shader failed to build;^error .*tarvaxen_undeclared.*undeclared identifier;^message .*tarvaxen_undeclared.*undeclared identifier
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
    [ ! -f "$tmp/reports/$case.png" ] || fail "$case: a picture came"
done <<<"$cases"

# Opened from the file system, with no server (nowhere to post a report): the page as Chromium
# has built it once its scripts ran, its message naming the README's command that serves it.
serve_line=$(grep -oE '^python3 -m http.server [^#]*[^ #]' "$(dirname "$0")/../../README.md")
[ -n "$serve_line" ] || fail "no server command in README.md"
timeout 120 "${chromium[@]}" --user-data-dir="$(mktemp -d -p "$tmp" profile.XXXX)" \
    --virtual-time-budget=10000 --dump-dom "file://$build/site/index.html" >"$tmp/file.html" \
    2>"$tmp/browser.log" || fail "Chromium on file://: $(tail -5 "$tmp/browser.log")"
grep -Eo '<(p|pre) id="(status|message)"[^<]*' "$tmp/file.html" | sed 's/^/  file: /'
grep -q '<pre id="message">This page must be served' "$tmp/file.html" ||
    fail "file: the page does not say it must be served"
grep -qF "$serve_line" "$tmp/file.html" || fail "file: the page does not give '$serve_line'"
grep -q '<p id="status" hidden="">' "$tmp/file.html" || fail "file: the status line still shows"
echo "$name: every case said what it should"
