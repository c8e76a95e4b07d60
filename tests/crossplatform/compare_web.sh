#!/usr/bin/env bash
# The song's bits in WebAssembly: runs song-hash natively and its `web` build under node, and
# wants every MusBuf digest the two print (the reference render and each kernel set; the
# WebAssembly build has the portable set alone) to be one value and each table's digest to agree.
# Usage: compare_web.sh NATIVE WEB_JS. Each run has a time limit.
# Exit status: 0 pass, 1 fail, 77 skipped because node is not installed.
set -Eeuo pipefail

native=${1:?usage: compare_web.sh NATIVE WEB_JS}
web=${2:?usage: compare_web.sh NATIVE WEB_JS}

name=compare_web
source "$(dirname "$0")/digests.sh"

for tool in node timeout; do
    if ! command -v "$tool" >/dev/null; then
        echo "compare_web: SKIP: $tool is not installed (apt-get install nodejs)"
        exit 77
    fi
done
[ -f "$web" ] || fail "no WebAssembly program at $web (cmake --preset web && cmake --build --preset web)"
[ -f "${web%.js}.wasm" ] || fail "no ${web%.js}.wasm beside $web"

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# run NAME LIMIT COMMAND...: the digests one program prints, into $tmp/NAME.
run() {
    local name=$1 limit=$2 start=$SECONDS
    shift 2
    timeout "$limit" "$@" </dev/null >"$tmp/$name" ||
        fail "$name: $* ended with status ${PIPESTATUS[0]}"
    grep -q '^musbuf ' "$tmp/$name" || fail "$name printed no MusBuf digest"
    echo "compare_web: $name ($((SECONDS - start)) s)"
    sed 's/^/  /' "$tmp/$name"
}

run native 300 "$native"
run wasm 300 node "$web"

# Both renders in WebAssembly, and their MusBuf the native one.
same_digests "$tmp/wasm" "$tmp/native"
