#!/usr/bin/env bash
# What a viewer meets beyond the plain show, each case in its own headless Chromium driven by
# viewer.py: a lost and restored WebGL context (mid-show and after Esc, stills equal before and
# after), fullscreen by button, F and double-click (and landscape on an upright phone), a
# browser without Web Audio, ?song without a report, and the frame's clock against the sound's
# latency. Then no request of any case was answered 404 (the page's icon is its own).
# Usage: page_viewer.sh SERVER WEB_DIR [CASE...]   (every case by default)
# Exit status: 0 pass, 1 fail, 77 skipped (no Chromium, no web build).
set -Eeuo pipefail

server=${1:?usage: page_viewer.sh SERVER WEB_DIR [CASE...]}
web=${2:?}
shift 2
cases=("$@")
[ ${#cases[@]} -gt 0 ] || cases=(sync song silent fullscreen context)
name=page_viewer
source "$(dirname "$0")/browser.sh"
need_tools
need_files "$web" index.html tarvaxen.js tarvaxen.wasm

serve "$server" "$web"
for case in "${cases[@]}"; do
    page=index.html
    [ "$case" != song ] || page="index.html?song"
    mkdir "$tmp/profile-$case"
    timeout 1200 python3 "$(dirname "$0")/viewer.py" "$case" "$base/$page" "$tmp/profile-$case" \
        600 -- "${chromium[@]}" || fail "$case"
done
if [ -s "$tmp/reports/not-found" ]; then
    fail "requests answered 404: $(sort -u "$tmp/reports/not-found" | tr '\n' ' ')"
fi
echo "$name: ${cases[*]}: as a viewer expects, and no request went unanswered"
