#!/usr/bin/env bash
# The song as whole processes: `tarvaxen-capture --audio` (start-up's fast render on every core,
# then the WAV) against song_plain (the reference render on one thread, the same WAV), run in
# turn ROUNDS times (default 5) so that load from other processes falls on both alike. Prints
# each round, each program's median wall time and peak memory (maximum resident set, from GNU
# time), the median of the per-round ratios plain / capture, the load average, and whether the
# two WAVs are the same bytes.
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

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# Runs a program under GNU time; prints "seconds peak-KiB".
measure() {
    /usr/bin/time -f '%e %M' -o "$tmp/time" "$@" >/dev/null
    cat "$tmp/time"
}

echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
plain_s=() plain_kib=() capture_s=() capture_kib=() ratios=()
for ((r = 1; r <= rounds; ++r)); do
    read -r ps pk < <(measure "$plain" "$tmp/plain.wav")
    read -r cs ck < <(measure "$capture" --audio "$tmp/capture.wav")
    plain_s+=("$ps") plain_kib+=("$pk") capture_s+=("$cs") capture_kib+=("$ck")
    ratios+=("$(awk -v p="$ps" -v c="$cs" 'BEGIN { printf "%.3f", p / c }')")
    echo "round $r: plain $ps s $pk KiB, capture --audio $cs s $ck KiB"
done
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
med() { printf '%s\n' "$@" | median; }
echo "song_plain: $(med "${plain_s[@]}") s, peak $(med "${plain_kib[@]}") KiB (medians of $rounds)"
echo "tarvaxen-capture --audio: $(med "${capture_s[@]}") s, peak $(med "${capture_kib[@]}") KiB (medians of $rounds)"
echo "plain / capture: $(med "${ratios[@]}")x (median of per-round ratios)"
if cmp -s "$tmp/plain.wav" "$tmp/capture.wav"; then
    echo "the two WAVs are the same bytes"
else
    echo "the two WAVs DIFFER"
    exit 1
fi
