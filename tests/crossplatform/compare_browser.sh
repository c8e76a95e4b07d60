#!/usr/bin/env bash
# The song's bits in a browser: serves the `web` build's song-hash page on 127.0.0.1 (the tests'
# server), opens it in headless Chromium, takes the lines the page posts back and wants every
# MusBuf digest in them and in the native song-hash's output to be one value, the tables too.
# Usage: compare_browser.sh NATIVE SERVER WEB_JS, WEB_JS being the node build's song-hash.js,
# beside which the page lies. Serving and the browser are the page tests' (tests/web/browser.sh).
# Exit status: 0 pass, 1 fail, 77 skipped because Chromium or python3 is not installed.
set -Eeuo pipefail

native=${1:?usage: compare_browser.sh NATIVE SERVER WEB_JS}
server=${2:?usage: compare_browser.sh NATIVE SERVER WEB_JS}
web=${3:?usage: compare_browser.sh NATIVE SERVER WEB_JS}
dir=$(dirname "$web")
limit=300

name=compare_browser
source "$(dirname "$0")/digests.sh"
source "$(dirname "$0")/../web/browser.sh"
need_tools
need_files "$dir" song-hash-page.html song-hash-page.js song-hash-page.wasm

serve "$server" "$dir"
timeout "$limit" "$native" </dev/null >"$tmp/native" || fail "$native ended with status $?"
open_page song-hash-page.html song-hash "$limit"
sed 's/^/  /' "$tmp/reports/song-hash"
grep -qx 'exit 0' "$tmp/reports/song-hash" || fail "the page's song-hash did not end with 0"
same_digests "$tmp/reports/song-hash" "$tmp/native"
