#!/usr/bin/env bash
# The song's bits in a browser: serves the `web` build's song-hash page on 127.0.0.1 (the tests'
# server), opens it in headless Chromium, takes the lines the page posts back and wants every
# MusBuf digest in them and in the native song-hash's output to be one value, the tables too.
# Usage: compare_browser.sh NATIVE SERVER WEB_JS, WEB_JS being the node build's song-hash.js,
# beside which the page lies. Every step has a time limit; what it starts it ends, by its id.
# Exit status: 0 pass, 1 fail, 77 skipped because Chromium or python3 is not installed.
set -Eeuo pipefail

native=${1:?usage: compare_browser.sh NATIVE SERVER WEB_JS}
server=${2:?usage: compare_browser.sh NATIVE SERVER WEB_JS}
web=${3:?usage: compare_browser.sh NATIVE SERVER WEB_JS}
dir=$(dirname "$web")
limit=300

name=compare_browser
source "$(dirname "$0")/digests.sh"

for tool in chromium python3 timeout; do
    if ! command -v "$tool" >/dev/null; then
        echo "compare_browser: SKIP: $tool is not installed (apt-get install chromium python3)"
        exit 77
    fi
done
for file in song-hash-page.html song-hash-page.js song-hash-page.wasm; do
    [ -f "$dir/$file" ] ||
        fail "no $dir/$file (cmake --preset web && cmake --build --preset web)"
done

tmp=$(mktemp -d)
server_pid= browser_pid=
# Chromium's helper processes may still write to the profile for a moment after it ends.
cleanup() {
    [ -z "$browser_pid" ] || kill "$browser_pid" 2>/dev/null || true
    [ -z "$server_pid" ] || kill "$server_pid" 2>/dev/null || true
    wait 2>/dev/null || true
    for _ in 1 2 3 4 5; do
        rm -rf "$tmp" 2>/dev/null && return
        sleep 1
    done
    echo "compare_browser: left $tmp behind" >&2
}
trap cleanup EXIT
mkdir "$tmp/reports" "$tmp/profile"

python3 "$server" "$dir" "$tmp/reports" "$tmp/port" &
server_pid=$!
for _ in $(seq 100); do
    [ -f "$tmp/port" ] && break
    sleep 0.1
done
[ -f "$tmp/port" ] || fail "the server did not start"
url=http://127.0.0.1:$(cat "$tmp/port")/song-hash-page.html

timeout "$limit" "$native" </dev/null >"$tmp/native" || fail "$native ended with status $?"

start=$SECONDS
chromium --headless --no-sandbox --disable-gpu --disable-quic --no-first-run \
    --disable-background-networking --disable-component-update --disable-sync \
    --user-data-dir="$tmp/profile" "$url" >"$tmp/browser.log" 2>&1 &
browser_pid=$!
while [ ! -f "$tmp/reports/song-hash" ]; do
    kill -0 "$browser_pid" 2>/dev/null || fail "Chromium ended early: $(tail -5 "$tmp/browser.log")"
    [ $((SECONDS - start)) -lt "$limit" ] || fail "no report from the page in $limit s"
    sleep 0.5
done
echo "compare_browser: the page reported after $((SECONDS - start)) s"
sed 's/^/  /' "$tmp/reports/song-hash"
grep -qx 'exit 0' "$tmp/reports/song-hash" || fail "the page's song-hash did not end with 0"
same_digests "$tmp/reports/song-hash" "$tmp/native"
