#!/usr/bin/env bash
# The page's stills against the capture tool's frames: for each case the page (index.html?t=T,
# the fluid replayed at F fps as the capture tool replays it) posts its canvas as PNG, the
# native capture tool writes the same timeline value at the same rate, with the captions' face
# made the page's (FONTCONFIG_FILE=pagella-fonts.conf), and png_diff holds them to a tolerance.
# The two are different rasterisers (Chromium's SwiftShader through ANGLE against Mesa's
# llvmpipe) and different shader compilers, so they may round differently; the tolerance is set
# from measured differences (docs/web.md).
# Usage: page_frames.sh CAPTURE PNG_DIFF SERVER WEB_DIR FONTS_CONF
# Exit status: 0 pass, 1 fail, 77 skipped (no Chromium, no web build).
set -Eeuo pipefail

capture=${1:?usage: page_frames.sh CAPTURE PNG_DIFF SERVER WEB_DIR FONTS_CONF}
png_diff=${2:?} server=${3:?} web=${4:?} fonts=${5:?}
name=page_frames
source "$(dirname "$0")/browser.sh"
need_tools
need_files "$web" index.html tarvaxen.js tarvaxen.wasm

# name    t      fps  over  at-most%  max: pixels with a channel off by more than `over` may be
#                                         at most at-most% of the picture, none off by more than max
cases="
title     600    10   8     0.5       255
chart     9000   10   8     0.5       255
cube      24000  10   8     2.0       255
fluid     3000   10   8     2.0       255
"
serve "$server" "$web"
failed=0
while read -r case t fps over at_most max; do
    [ -n "$case" ] || continue
    SDL_VIDEODRIVER=offscreen FONTCONFIG_FILE=$fonts timeout 600 "$capture" --frame "$t" \
        --fps "$fps" --out "$tmp/$case-native.png" >/dev/null ||
        fail "the capture tool failed on $t"
    open_page "index.html?t=$t&fps=$fps&report=$case" "$case.txt" 600
    [ -f "$tmp/reports/$case.png" ] || fail "$case: no picture: $(cat "$tmp/reports/$case.txt")"
    sed "s/^/  $case: /" "$tmp/reports/$case.txt"
    echo -n "$name: $case (t $t, fps $fps): "
    "$png_diff" "$tmp/reports/$case.png" "$tmp/$case-native.png" --over "$over" \
        --at-most "$at_most" --max "$max" || failed=1
    if [ -n "${TARVAXEN_KEEP_FRAMES:-}" ]; then
        cp "$tmp/reports/$case.png" "$TARVAXEN_KEEP_FRAMES/$case-page.png"
        cp "$tmp/$case-native.png" "$TARVAXEN_KEEP_FRAMES/$case-native.png"
    fi
done <<<"$cases"
[ "$failed" -eq 0 ] || fail "a page frame is outside its tolerance"
