#!/usr/bin/env bash
# The page's show, driven as a person would (show.py: mouse clicks and the Esc key through
# Chromium's DevTools protocol): start, song and clock, Esc, replay, the end of the timeline.
# The start screen's corner must show VERSION, the build's.
# Usage: page_show.sh SERVER WEB_DIR VERSION
# Exit status: 0 pass, 1 fail, 77 skipped (no Chromium, no web build).
set -Eeuo pipefail

server=${1:?usage: page_show.sh SERVER WEB_DIR VERSION}
web=${2:?} version=${3:?}
name=page_show
source "$(dirname "$0")/browser.sh"
need_tools
need_files "$web" index.html tarvaxen.js tarvaxen.wasm

serve "$server" "$web"
mkdir "$tmp/profile"
timeout 600 python3 "$(dirname "$0")/show.py" "$base/index.html" "$tmp/profile" 300 "$version" -- \
    "${chromium[@]}"
