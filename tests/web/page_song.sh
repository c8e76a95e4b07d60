#!/usr/bin/env bash
# The page's song against the native render: the page (index.html?song) renders the song in its
# workers the way the show does, hashes the frames they rendered (interleaved as MusBuf holds
# them) with the browser's SHA-256 and posts the digest; the native song-hash's MusBuf digests
# (every render it runs) must all be that one value. The show's AudioBuffer must be the native
# song up to the picture's end, as floats (show_buffer.py).
# Usage: page_song.sh SONG_HASH SERVER WEB_DIR
# Exit status: 0 pass, 1 fail, 77 skipped (no Chromium, no web build).
set -Eeuo pipefail

native=${1:?usage: page_song.sh SONG_HASH SERVER WEB_DIR}
server=${2:?} web=${3:?}
name=page_song
source "$(dirname "$0")/browser.sh"
need_tools
need_files "$web" index.html song.js tarvaxen.js tarvaxen.wasm tarvaxen-song.js tarvaxen-song.wasm

serve "$server" "$web"
timeout 600 "$native" --fast-only --out "$tmp/musbuf" </dev/null >"$tmp/native" ||
    fail "$native ended with status $?"
open_page "index.html?song&report=song" song 600
sed 's/^/  /' "$tmp/reports/song"
grep -q '^musbuf page [0-9a-f]\{64\}$' "$tmp/reports/song" || fail "no digest from the page"
grep -q '^musbuf ' "$tmp/native" || fail "no digest from $native"
digests=$(awk '$1 == "musbuf" { print $3 }' "$tmp/reports/song" "$tmp/native" | sort -u)
[ "$(wc -l <<<"$digests")" -eq 1 ] || fail "MusBuf differs: $(tr '\n' ' ' <<<"$digests")"
echo "$name: one MusBuf: $digests"
python3 "$(dirname "$0")/show_buffer.py" "$tmp/musbuf" "$tmp/reports/song"
