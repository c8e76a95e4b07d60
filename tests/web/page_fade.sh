#!/usr/bin/env bash
# The song's end without a click: the site's song.js plays a steady second on an offline audio
# context as the show plays its song (fade_page.html), to its end and stopped halfway as Esc
# stops it; in both, the rendered sound must fall from its level to silence over at least 200 ms,
# never rising on the way, and be silent from where the fade ends (the buffer's end, which is the
# picture's end, or the stop plus the fade) to the end of the recording, give or take one block
# of 128 frames of the audio thread.
# Usage: page_fade.sh SERVER BUILD_WEB (the `web` build's tree)
# Exit status: 0 pass, 1 fail, 77 skipped (no Chromium, no web build).
set -Eeuo pipefail

server=${1:?usage: page_fade.sh SERVER BUILD_WEB}
build=${2:?}
name=page_fade
source "$(dirname "$0")/browser.sh"
need_tools
need_files "$build" site/song.js tests/web/fade-page.html

serve "$server" "$build"
open_page "tests/web/fade-page.html?report=fade" fade 300
sed 's/^/  /' "$tmp/reports/fade"
for case in end stop; do
    line=$(grep "^$case " "$tmp/reports/fade") || fail "no $case line from the page"
    awk -v block_ms="$(awk 'BEGIN { print 1000 * 128 / 44100 }')" '
        { for (i = 2; i < NF; i += 2) v[$i] = $(i + 1) }
        END {
            if (v["level"] != 0.5) { print "plays at " v["level"] ", not the buffer'"'"'s 0.5"; exit 1 }
            if (v["fade-ms"] < 200) { print "fades in " v["fade-ms"] " ms, under 200"; exit 1 }
            if (v["rises"] != 0) { print "rises " v["rises"] " times while fading"; exit 1 }
            d = v["silent-from-ms"] - v["end-ms"]
            if (d < -block_ms || d > block_ms) {
                print "silent from " v["silent-from-ms"] " ms, not at " v["end-ms"]; exit 1 }
        }' <<<"$line" >"$tmp/why" || fail "$case: $(cat "$tmp/why")"
done
echo "$name: the song fades to silence over 200 ms or more, at its end and when stopped"
