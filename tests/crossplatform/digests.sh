# Sourced by the song-hash comparisons of the WebAssembly build (compare_web.sh,
# compare_browser.sh): `fail` and the check that every song-hash output given agrees.
# The caller sets $name to prefix its messages.

fail() {
    echo "$name: FAIL: $*" >&2
    exit 1
}

# same_digests WEB OTHER...: WEB (song-hash's lines from the WebAssembly build) has both renders,
# and one MusBuf digest and one digest per table stand in all the files given.
same_digests() {
    grep -q '^musbuf reference ' "$1" || fail "$1 has no reference render"
    grep -q '^musbuf fast-' "$1" || fail "$1 has no fast render"
    local musbufs digests table
    musbufs=$(awk '$1 == "musbuf" { print $3 }' "$@" | sort -u)
    [ "$(wc -l <<<"$musbufs")" -eq 1 ] || fail "MusBuf differs: $(tr '\n' ' ' <<<"$musbufs")"
    for table in sine-table noise-table; do
        digests=$(awk -v t="$table" '$1 == t { print $2 }' "$@" | sort -u)
        [ "$(wc -l <<<"$digests")" -eq 1 ] && [ -n "$digests" ] ||
            fail "$table differs: $(tr '\n' ' ' <<<"$digests")"
    done
    echo "$name: one MusBuf: $musbufs"
}
