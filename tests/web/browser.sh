# shellcheck shell=bash
# Sourced by the browser tests of the page (tests/web/*.sh): skips when Chromium, python3 or the
# `web` build is missing, serves a folder with the tests' server (server.py) on 127.0.0.1, and
# opens pages in headless Chromium until they post a report. The caller sets $name (message
# prefix) and calls serve first. Every wait has a time limit; what it starts it ends, by its id.

fail() {
    echo "$name: FAIL: $*" >&2
    exit 1
}

skip() {
    echo "$name: SKIP: $*"
    exit 77
}

# need_tools: skips unless Chromium, python3 and timeout are installed.
need_tools() {
    local tool
    for tool in chromium python3 timeout; do
        command -v "$tool" >/dev/null ||
            skip "$tool is not installed (apt-get install chromium python3)"
    done
}

# need_files DIR FILE...: skips unless the `web` build made them.
need_files() {
    local dir=$1 file
    shift
    for file in "$@"; do
        [ -f "$dir/$file" ] ||
            skip "no $dir/$file (cmake --preset web && cmake --build --preset web)"
    done
}

# Headless Chromium as every test runs it: no sandbox (tests run as root), nothing fetched from
# outside, WebGL through SwiftShader (the CPU renderer, as there is no GPU), and sound allowed to
# start without a gesture, so a page's AudioContext runs as it would after a click.
chromium=(chromium --headless --no-sandbox --disable-background-networking
    --disable-component-update --disable-sync --no-first-run --disable-quic
    --use-angle=swiftshader --enable-unsafe-swiftshader
    --autoplay-policy=no-user-gesture-required)

tmp=$(mktemp -d)
server_pid= browser_pid=
# Chromium's helper processes may still write to a profile for a moment after it ends.
cleanup() {
    [ -z "$browser_pid" ] || kill "$browser_pid" 2>/dev/null || true
    [ -z "$server_pid" ] || kill "$server_pid" 2>/dev/null || true
    wait 2>/dev/null || true
    for _ in 1 2 3 4 5; do
        rm -rf "$tmp" 2>/dev/null && return
        sleep 1
    done
    echo "$name: left $tmp behind" >&2
}
trap cleanup EXIT
mkdir "$tmp/reports"

# serve SERVER DIR: serves DIR; $base is its address afterwards.
serve() {
    python3 "$1" "$2" "$tmp/reports" "$tmp/port" &
    server_pid=$!
    for _ in $(seq 100); do
        [ -f "$tmp/port" ] && break
        sleep 0.1
    done
    [ -f "$tmp/port" ] || fail "the server did not start"
    base=http://127.0.0.1:$(cat "$tmp/port")
}

# open_page PATH REPORT LIMIT [CHROMIUM FLAG...]: opens $base/PATH in a new headless Chromium
# with a fresh profile and waits at most LIMIT seconds for the page
# to post REPORT; then ends that Chromium. The report is $tmp/reports/REPORT.
open_page() {
    local path=$1 report=$2 limit=$3 start=$SECONDS profile
    shift 3
    profile=$(mktemp -d -p "$tmp" profile.XXXX)
    "${chromium[@]}" --user-data-dir="$profile" "$@" "$base/$path" >"$tmp/browser.log" 2>&1 &
    browser_pid=$!
    while [ ! -f "$tmp/reports/$report" ]; do
        kill -0 "$browser_pid" 2>/dev/null ||
            fail "Chromium ended before $report: $(tail -5 "$tmp/browser.log")"
        [ $((SECONDS - start)) -lt "$limit" ] ||
            fail "no $report from $path in $limit s: $(tail -5 "$tmp/browser.log")"
        sleep 0.5
    done
    kill "$browser_pid" 2>/dev/null || true
    wait "$browser_pid" 2>/dev/null || true
    browser_pid=
    echo "$name: $path reported $report after $((SECONDS - start)) s"
}
