#!/usr/bin/env bash
# The song of the small Windows build against the normal one's, under Wine: each build's
# musbuf-hash program renders MusBuf with that build's genMus, thread start and process start
# (the small one without the C run-time) and prints its SHA-256; the two must be equal. Prints
# both lines, render times included, for the record; times decide nothing.
# Usage: musbuf_hash.sh NORMAL.exe SMALL.exe. Exit 0 equal, 1 not, 77 skipped (no Wine).
set -Eeuo pipefail

normal=${1:?usage: musbuf_hash.sh NORMAL.exe SMALL.exe}
small=${2:?usage: musbuf_hash.sh NORMAL.exe SMALL.exe}
limit=600 # seconds for the prefix and for each render, a bound on a broken run only

fail() {
    echo "musbuf-hash: FAIL: $*" >&2
    exit 1
}

for tool in wine wineboot wineserver timeout; do
    command -v "$tool" >/dev/null || {
        echo "musbuf-hash: SKIP: $tool is not installed (scripts/deps test installs it)"
        exit 77
    }
done
for exe in "$normal" "$small"; do
    [ -f "$exe" ] || fail "no program at $exe (build the windows and windows-size presets)"
done

tmp=$(mktemp -d "${TMPDIR:-/tmp}/tarvaxen-hash.XXXXXX")
cleanup() {
    timeout 20 wineserver -k 2>/dev/null || true
    rm -rf "$tmp"
}
trap cleanup EXIT
export WINEPREFIX=$tmp/prefix WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
timeout "$limit" wineboot -u >"$tmp/prefix.log" 2>&1 && timeout "$limit" wineserver -w ||
    fail "could not make a Wine prefix: $(tail -n 5 "$tmp/prefix.log")"

# Prints the program's line; its first field after "MusBuf" is the hash.
render() {
    timeout "$limit" wine "$1" </dev/null 2>"$tmp/stderr" | tr -d '\r' ||
        fail "$1 ended with an error: $(tail -n 5 "$tmp/stderr")"
}

normal_line=$(render "$normal")
small_line=$(render "$small")
echo "normal: $normal_line"
echo "small:  $small_line"
normal_hash=$(awk '$1 == "MusBuf" { print $2 }' <<<"$normal_line")
small_hash=$(awk '$1 == "MusBuf" { print $2 }' <<<"$small_line")
[[ $normal_hash =~ ^[0-9a-f]{64}$ ]] || fail "no hash from $normal"
[ "$normal_hash" = "$small_hash" ] || fail "the small build renders another song"
echo "musbuf-hash: PASS: both builds render the same MusBuf"
