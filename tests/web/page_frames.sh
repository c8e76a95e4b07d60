#!/usr/bin/env bash
# The page's stills against the capture tool's frames: for each case the page (index.html?t=T,
# the fluid brought to the show's steps by T as the capture tool brings it) posts its canvas as
# PNG, the native capture tool writes the same timeline value, with the captions' face
# made the page's (FONTCONFIG_FILE=pagella-fonts.conf), and png_diff holds them to a tolerance.
# The two are different rasterisers (Chromium's SwiftShader through ANGLE against Mesa's
# llvmpipe) and different shader compilers, so they may round differently; the tolerance is set
# from measured differences (docs/web.md).
# Usage: page_frames.sh CAPTURE PNG_DIFF PNG_BLOCKS SERVER WEB_DIR FONTS_CONF
# Exit status: 0 pass, 1 fail, 77 skipped (no Chromium, no web build).
set -Eeuo pipefail

capture=${1:?usage: page_frames.sh CAPTURE PNG_DIFF PNG_BLOCKS SERVER WEB_DIR FONTS_CONF}
png_diff=${2:?} png_blocks=${3:?} server=${4:?} web=${5:?} fonts=${6:?}
name=page_frames
source "$(dirname "$0")/browser.sh"
need_tools
need_files "$web" index.html tarvaxen.js tarvaxen.wasm

# Each case: the frame and its checks (';' between them):
#   pixels D N      at most N pixels have a channel off by more than D (png-diff);
#   blocks B D N    at most N blocks of BxB pixels have a channel mean off by more than D
#                   (png-blocks), for the cube, whose noise is another on each renderer.
# Measured (docs/web.md): the title and the chart differ in 112 and 230 pixels, all on glyph
# edges, where a pixel centre on an outline falls inside on one rasteriser and outside on the
# other (hence up to 200); the fluid after three steps in 2,576 pixels, by 18 at most (half-float
# rounding carried through its passes); the cube's pixel noise is unrelated between the two
# (it hashes sin() of large arguments, which no two implementations agree on), but its 64x64
# block means stay within 13.4 — a frame 150 units later is off by up to 93 in 394 of 510.
cases="
title  600    pixels 8 1000
chart  9000   pixels 8 1000
fluid  2950   pixels 8 10000; pixels 32 0
cube   24000  blocks 64 16 5
"
serve "$server" "$web"
failed=0
while read -r case t checks; do
    [ -n "$case" ] || continue
    SDL_VIDEODRIVER=offscreen FONTCONFIG_FILE=$fonts timeout 600 "$capture" --frame "$t" \
        --out "$tmp/$case-native.png" >/dev/null ||
        fail "the capture tool failed on $t"
    open_page "index.html?t=$t&report=$case" "$case.txt" 600
    [ -f "$tmp/reports/$case.png" ] || fail "$case: no picture: $(cat "$tmp/reports/$case.txt")"
    sed "s/^/  $case: /" "$tmp/reports/$case.txt"
    IFS=';' read -ra each <<<"$checks"
    for check in "${each[@]}"; do
        read -r kind args <<<"$check"
        echo -n "$name: $case (t $t), $kind $args: "
        case $kind in
        pixels) tool=$png_diff ;;
        blocks) tool=$png_blocks ;;
        *) fail "unknown check $kind" ;;
        esac
        # shellcheck disable=SC2086 # the check's numbers are words
        "$tool" "$tmp/reports/$case.png" "$tmp/$case-native.png" $args || failed=1
    done
    if [ -n "${TARVAXEN_KEEP_FRAMES:-}" ]; then
        cp "$tmp/reports/$case.png" "$TARVAXEN_KEEP_FRAMES/$case-page.png"
        cp "$tmp/$case-native.png" "$TARVAXEN_KEEP_FRAMES/$case-native.png"
    fi
done <<<"$cases"
[ "$failed" -eq 0 ] || fail "a page frame is outside its tolerance"
