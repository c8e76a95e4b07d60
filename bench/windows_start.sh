#!/usr/bin/env bash
# Start-up of the Windows programs under Wine: the normal build against the small one, each
# started ROUNDS times (default 5) in turn in one prefix on one private Xvfb, no audio driver,
# timed from wine's start to the first recorded frame that shows the title (five frames a second),
# then ended at once (Esc and a clean exit are the smoke run's business). Prints every time, each
# build's median and the median of the per-round ratios small / normal. Uses the smoke run's
# steps (tests/windows/smoke.sh) and its tools.
# Usage: windows_start.sh NORMAL.exe SMALL.exe [ROUNDS]. Logs and title frames go to
# $SMOKE_OUT_DIR (./windows-start).
set -Eeuo pipefail

normal=${1:?usage: windows_start.sh NORMAL.exe SMALL.exe [ROUNDS]}
small=${2:?usage: windows_start.sh NORMAL.exe SMALL.exe [ROUNDS]}
rounds=${3:-5}
export SMOKE_OUT_DIR=${SMOKE_OUT_DIR:-$PWD/windows-start}
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/windows/smoke.sh
source "$here/../tests/windows/smoke.sh" "$normal"
setup_limit=300 # a fresh prefix on a loaded machine

median() {
    sort -n | awk '{ v[NR] = $1 }
        END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# One run of $exe up to the title; then the program and its Wine server are ended.
start_to_title() {
    local name=$1
    start_recording "$name"
    WINEDLLOVERRIDES="mscoree,mshtml=;winealsa.drv,winepulse.drv=" \
        timeout -k 5 $((start_limit + 60)) wine "$exe" </dev/null >"$out/$name.log" 2>&1 &
    run_pid=$!
    wait_for_title "$name" "$out/$name.log"
    stop_recording
    kill "$run_pid" 2>/dev/null || true
    timeout 20 wineserver -k 2>/dev/null || true
    wait "$run_pid" 2>/dev/null || true
    run_pid=''
}

# Seconds to the title of one run, from the smoke run's "title after" line.
title_seconds() {
    start_to_title "$1" | tee -a "$out/runs.txt" | sed -n 's/.*: title after \([0-9.]*\) s.*/\1/p'
}

require_tools
mkdir -p "$out"
rm -f "$out"/*.log "$out"/*.png "$out"/*.txt
tmp=$(mktemp -d "${TMPDIR:-/tmp}/tarvaxen-start.XXXXXX")
trap cleanup EXIT
trap 'exit 130' INT TERM
start_xvfb
make_prefix
normal_times=() small_times=() ratios=()
for ((r = 1; r <= rounds; ++r)); do
    exe=$normal
    n=$(title_seconds "normal-$r")
    exe=$small
    s=$(title_seconds "small-$r")
    [[ -n $n && -n $s ]] || fail "round $r: no title time (see $out/runs.txt)"
    normal_times+=("$n") small_times+=("$s")
    ratios+=("$(awk -v s="$s" -v n="$n" 'BEGIN { printf "%.3f", s / n }')")
    echo "round $r: normal $n s, small $s s"
done
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
for build in normal small; do
    program=${!build} times="${build}_times[@]"
    echo "$build $(stat -c %s "$program") bytes: title after" \
        "$(printf '%s\n' "${!times}" | median) s (median of $rounds)"
done
echo "small / normal: $(printf '%s\n' "${ratios[@]}" | median) (median of per-round ratios)"
