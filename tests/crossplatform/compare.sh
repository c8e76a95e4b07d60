#!/usr/bin/env bash
# The song's bits on three platforms: runs song-hash natively (Linux x86-64), its Windows build
# under Wine and its AArch64 build under qemu-user, and wants every MusBuf digest they print (the
# reference render and each kernel set) to be one value and each table's digest to agree.
# Under qemu-user, 10 to 30 times slower than native, only the fast render runs.
# Usage: compare.sh NATIVE WINDOWS_EXE ARM64. Wine runs in a fresh prefix; every run has a time
# limit. Exit status: 0 pass, 1 fail, 77 skipped because Wine or qemu-user is not installed.
set -Eeuo pipefail

native=${1:?usage: compare.sh NATIVE WINDOWS_EXE ARM64}
windows=${2:?usage: compare.sh NATIVE WINDOWS_EXE ARM64}
arm64=${3:?usage: compare.sh NATIVE WINDOWS_EXE ARM64}
arm64_root=/usr/aarch64-linux-gnu

fail() {
    echo "compare: FAIL: $*" >&2
    exit 1
}

for tool in wine wineserver qemu-aarch64 timeout; do
    if ! command -v "$tool" >/dev/null; then
        echo "compare: SKIP: $tool is not installed (scripts/deps test installs it)"
        exit 77
    fi
done
[ -f "$windows" ] || fail "no Windows program at $windows (cmake --preset windows && cmake --build --preset windows)"
[ -f "$arm64" ] || fail "no AArch64 program at $arm64 (cmake --preset arm64 && cmake --build --preset arm64)"

tmp=$(mktemp -d)
export WINEPREFIX=$tmp/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
cleanup() {
    timeout 20 wineserver -k 2>/dev/null || true
    rm -rf "$tmp"
}
trap cleanup EXIT

# run NAME LIMIT COMMAND...: the digests one platform prints, into $tmp/NAME.
run() {
    local name=$1 limit=$2 start=$SECONDS
    shift 2
    timeout "$limit" "$@" </dev/null | tr -d '\r' >"$tmp/$name" ||
        fail "$name: $* ended with status ${PIPESTATUS[0]}"
    grep -q '^musbuf ' "$tmp/$name" || fail "$name printed no MusBuf digest"
    echo "compare: $name ($((SECONDS - start)) s)"
    sed 's/^/  /' "$tmp/$name"
}

run linux-x86-64 300 "$native"
run windows-x86-64 300 wine "$windows"
run linux-aarch64 600 qemu-aarch64 -L "$arm64_root" "$arm64" --fast-only

# One MusBuf for every render on every platform; each table the same everywhere.
cd "$tmp"
musbufs=$(awk '$1 == "musbuf" { print $3 }' linux-* windows-* | sort -u)
[ "$(wc -l <<<"$musbufs")" -eq 1 ] || fail "MusBuf differs: $(tr '\n' ' ' <<<"$musbufs")"
for table in sine-table noise-table; do
    digests=$(awk -v t="$table" '$1 == t { print $2 }' linux-* windows-* | sort -u)
    [ "$(wc -l <<<"$digests")" -eq 1 ] && [ -n "$digests" ] ||
        fail "$table differs: $(tr '\n' ' ' <<<"$digests")"
done
echo "compare: one MusBuf on all three platforms: $musbufs"
