#!/usr/bin/env bash
# The song as whole processes: `tarvaxen-capture --audio` (start-up's fast render on every core,
# then the WAV) against song_plain (the reference render on one thread, the same WAV), run in
# turn ROUNDS times (default 5) so that load from other processes falls on both alike. Prints
# each round, each program's median wall time and peak memory (maximum resident set, from GNU
# time), the median of the per-round ratios plain / capture, the load average, and whether the
# two WAVs are the same bytes. With SONG_PROCESS_BASELINE naming another capture tool (an older
# build's), that one runs in each round too and is set against this one.
# Usage: song_process.sh BUILD_DIR [ROUNDS] (BUILD_DIR from the ci preset, with the bench on).
set -euo pipefail

build=${1:?usage: song_process.sh BUILD_DIR [ROUNDS]}
rounds=${2:-5}
capture=$build/capture/tarvaxen-capture
plain=$build/bench/song_plain
for program in "$capture" "$plain" /usr/bin/time; do
    [ -x "$program" ] || { echo "song-process: no program at $program" >&2; exit 1; }
done
tmp=$(mktemp -d "${TMPDIR:-/tmp}/tarvaxen-song.XXXXXX")
trap 'rm -rf "$tmp"' EXIT

median() {
    sort -n | awk '{ v[NR] = $1 }
        END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# Runs a program under GNU time; prints "seconds peak-KiB" and logs its processor seconds (user
# and system), which tell on a machine where others' load takes the cores.
measure() {
    /usr/bin/time -f '%e %M %U %S' -o "$tmp/time" "$@" >/dev/null
    read -r wall peak user system <"$tmp/time"
    echo "$(basename "$1") $wall s wall, $(awk -v u="$user" -v s="$system" \
        'BEGIN { print u + s }') s processor" >>"$tmp/cpu.log"
    echo "$wall $peak"
}

baseline=${SONG_PROCESS_BASELINE:-}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a / b }'; }
echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
plain_s=() plain_kib=() capture_s=() capture_kib=() ratios=() base_s=() base_kib=() base_ratios=()
for ((r = 1; r <= rounds; ++r)); do
    read -r ps pk < <(measure "$plain" "$tmp/plain.wav")
    read -r cs ck < <(measure "$capture" --audio "$tmp/capture.wav")
    plain_s+=("$ps") plain_kib+=("$pk") capture_s+=("$cs") capture_kib+=("$ck")
    ratios+=("$(ratio "$ps" "$cs")")
    line="round $r: plain $ps s $pk KiB, capture --audio $cs s $ck KiB"
    if [ -n "$baseline" ]; then
        read -r bs bk < <(measure "$baseline" --audio "$tmp/baseline.wav")
        base_s+=("$bs") base_kib+=("$bk") base_ratios+=("$(ratio "$bs" "$cs")")
        line+=", baseline $bs s $bk KiB"
    fi
    echo "$line"
done
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
med() { printf '%s\n' "$@" | median; }
echo "song_plain: $(med "${plain_s[@]}") s, peak $(med "${plain_kib[@]}") KiB (medians of $rounds)"
echo "tarvaxen-capture --audio: $(med "${capture_s[@]}") s," \
    "peak $(med "${capture_kib[@]}") KiB (medians of $rounds)"
echo "plain / capture: $(med "${ratios[@]}")x (median of per-round ratios)"
if [ -n "$baseline" ]; then
    echo "baseline --audio: $(med "${base_s[@]}") s, peak $(med "${base_kib[@]}") KiB" \
        "(medians of $rounds)"
    echo "baseline / capture: $(med "${base_ratios[@]}")x (median of per-round ratios)"
fi
echo "processor seconds, run by run:"
sed 's/^/  /' "$tmp/cpu.log"
if cmp -s "$tmp/plain.wav" "$tmp/capture.wav"; then
    echo "the two WAVs are the same bytes"
else
    echo "the two WAVs DIFFER"
    exit 1
fi
