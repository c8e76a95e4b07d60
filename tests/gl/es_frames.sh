#!/usr/bin/env bash
# The GL ES layer draws what the compatibility layer draws: the capture tool of the `es` build
# (GL ES 3 context, stencil-and-cover captions, RGBA16F fields) and the one of this build
# (compatibility profile) write the same stills, compared by png-diff.
# Each row: t, the channel difference allowed, and how many pixels may exceed it. Every row is equal to the last pixel on Mesa: the scenes are the same shaders on
# the same rasteriser; the captions are the same polygons, whose pixels a fill covers by their
# centres whether it tessellates them or counts their windings in the stencil buffer; and the
# fluid's RGBA16F fields hold in the channels it reads the same halves as RGB16F ones.
# Usage: es_frames.sh CAPTURE ES_CAPTURE PNG_DIFF. Exit 77 (skipped) without the es build.
set -Eeuo pipefail

compat=${1:?usage: es_frames.sh CAPTURE ES_CAPTURE PNG_DIFF}
es=${2:?usage: es_frames.sh CAPTURE ES_CAPTURE PNG_DIFF}
diff=${3:?usage: es_frames.sh CAPTURE ES_CAPTURE PNG_DIFF}

if [ ! -x "$es" ]; then
    echo "es_frames: SKIP: no $es (cmake --preset es && cmake --build --preset es)"
    exit 77
fi

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

cases=(
    # t     difference  pixels   what
    "600    0           0        title"
    "2950   0           0        fluid, three steps in"
    "12000  0           0        chart with its captions"
    "14500  0           0        chart, its turned caption"
    "18000  0           0        a text block"
    "24000  0           0        cube"
)

failed=0
for row in "${cases[@]}"; do
    read -r t difference pixels what <<<"$row"
    for side in compat es; do
        exe=$compat
        [ "$side" = es ] && exe=$es
        if ! "$exe" --frame "$t" --out "$tmp/$side-$t.png" >"$tmp/$side.log" 2>&1; then
            echo "es_frames: the $side capture of t=$t failed:"
            sed 's/^/  /' "$tmp/$side.log"
            exit 1
        fi
    done
    if "$diff" "$tmp/compat-$t.png" "$tmp/es-$t.png" "$difference" "$pixels" >"$tmp/diff.log"; then
        echo "es_frames: t=$t ($what): $(cat "$tmp/diff.log")"
    else
        echo "es_frames: FAIL t=$t ($what), at most $pixels pixels allowed: $(cat "$tmp/diff.log")"
        failed=1
    fi
done
exit "$failed"
