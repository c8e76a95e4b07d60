#!/usr/bin/env bash
# Smoke run of the Windows program under Wine, on a machine without Windows. Two runs in one
# fresh prefix on a private Xvfb at 1920x1080: one playing into a silent PulseAudio sink, one
# with no audio driver at all. Each follows the screen until the title shows, checks that frame,
# presses Esc and expects exit code 0 within a few seconds. Every wine call has a time limit.
# Usage: smoke.sh path/to/tarvaxen.exe. Frames and logs go to $SMOKE_OUT_DIR (./windows-smoke);
# SMOKE_WINEDEBUG sets Wine's debug channels, SMOKE_START_LIMIT the seconds allowed to the title.
# Exit status: 0 pass, 1 fail, 77 skipped because a tool is not installed. Sourced (by
# bench/windows_start.sh) it defines its steps and runs nothing.
set -Eeuo pipefail

exe=${1:?usage: smoke.sh path/to/tarvaxen.exe}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
out=${SMOKE_OUT_DIR:-$PWD/windows-smoke}

# Limits in seconds. The start limit covers Wine's start and the song render before the title.
setup_limit=90
start_limit=${SMOKE_START_LIMIT:-120}
esc_limit=10

# Title geometry on the 1920x1080 screen: pen at x -0.92, baseline y -0.2, em 1.1 high, so the
# glyphs fill rows ~235-650 from x ~80 rightwards and run off the right edge. Regions as
# WxH+X+Y: two halves of a band in the title's upper part, clear of the subtitle that follows
# it at rows ~525-625, then three regions that stay black.
title_regions=(920x240+80+260 920x240+1000+260)
black_regions=(1920x200+0+0 1920x380+0+700 60x1080+0+0)
title_min_lit=16000 # of 220800 pixels in each half; the title lights 17-19%

xvfb_pid='' pulse_pid='' rec_pid='' run_pid='' run_rc=0 tmp=''

say() { echo "smoke: $*"; }
now_us() { echo "${EPOCHREALTIME/./}"; }
# Seconds since a now_us stamp, to a tenth.
since() {
    local ds=$((($(now_us) - $1) / 100000))
    echo "$((ds / 10)).$((ds % 10))"
}
fail() {
    echo "smoke: FAIL: $*" >&2
    exit 1
}

require_tools() {
    local tool
    for tool in wine wineboot wineserver Xvfb xdotool ffmpeg convert pulseaudio pactl timeout \
        x86_64-w64-mingw32-objdump; do
        if ! command -v "$tool" >/dev/null; then
            echo "smoke: SKIP: $tool is not installed (scripts/deps test installs it)"
            exit 77
        fi
    done
}

# A program that loads on any Windows 10/11: 64-bit, GUI, importing system DLLs only.
check_binary() {
    [ -f "$exe" ] ||
        fail "no Windows program at $exe (build the windows or windows-size preset)"
    local dump dlls foreign
    dump=$(x86_64-w64-mingw32-objdump -p "$exe")
    grep -q 'file format pei-x86-64' <<<"$dump" || fail "$exe is not a 64-bit Windows program"
    grep -q 'Subsystem.*Windows GUI' <<<"$dump" || fail "$exe is not a GUI program (console window)"
    dlls=$(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$dump" | sort -fu)
    foreign=$(grep -viE '^(gdi32|kernel32|msvcrt|opengl32|user32|winmm)\.dll$' <<<"$dlls" || true)
    [ -z "$foreign" ] ||
        fail "$exe imports DLLs Windows does not have: $(tr "\n" " " <<<"$foreign")"
    say "$(basename "$exe"): $(stat -c %s "$exe") bytes, imports $(tr "\n" " " <<<"$dlls")"
}

cleanup() {
    set +e
    trap - ERR
    [ -n "$run_pid" ] && kill "$run_pid" 2>/dev/null
    [ -n "$rec_pid" ] && kill "$rec_pid" 2>/dev/null
    [ -n "${WINEPREFIX:-}" ] && timeout 20 wineserver -k 2>/dev/null
    [ -n "$pulse_pid" ] && kill "$pulse_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    [ -n "$tmp" ] && rm -rf "$tmp"
}

# wait_until LIMIT WHAT COMMAND...: polls COMMAND until it succeeds; fails after LIMIT seconds.
wait_until() {
    local limit=$1 what=$2
    shift 2
    local end=$((SECONDS + limit))
    until "$@"; do
        ((SECONDS < end)) || fail "$what took longer than $limit s"
        sleep 0.1
    done
}

start_xvfb() {
    Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$tmp/display" 2>"$out/xvfb.log" &
    xvfb_pid=$!
    wait_until 20 "Xvfb's start" test -s "$tmp/display"
    DISPLAY=:$(head -n1 "$tmp/display")
    export DISPLAY
}

pulse_ready() { timeout 5 pactl info >/dev/null 2>&1; }

# A null sink: waveOut really plays, into nothing. Its own runtime dir and home keep it private.
start_pulse() {
    export XDG_RUNTIME_DIR=$tmp/run PULSE_SERVER=unix:$tmp/pulse.sock
    mkdir -m 700 "$XDG_RUNTIME_DIR" "$tmp/home"
    env -u DISPLAY HOME="$tmp/home" pulseaudio -n --daemonize=no --exit-idle-time=-1 \
        --use-pid-file=no -L "module-null-sink sink_name=nul" \
        -L "module-native-protocol-unix auth-anonymous=1 socket=$tmp/pulse.sock" \
        >"$out/pulseaudio.log" 2>&1 &
    pulse_pid=$!
    wait_until 20 "PulseAudio's start" pulse_ready
}

make_prefix() {
    export WINEPREFIX=$tmp/prefix WINEARCH=win64 WINEDEBUG=${SMOKE_WINEDEBUG:--all,err+all}
    export WINEDLLOVERRIDES="mscoree,mshtml="
    {
        timeout "$setup_limit" wineboot -u &&
            timeout "$setup_limit" wineserver -w &&
            timeout "$setup_limit" wine reg import "$here/prefix.reg" &&
            timeout "$setup_limit" wineserver -w
    } >"$out/prefix.log" 2>&1 || {
        cat "$out/prefix.log" >&2
        fail "could not make a Wine prefix"
    }
}

# Records the screen five times a second: every frame as a PNG, and for every frame and region
# the share of black pixels (luma below 16), logged by ffmpeg as it goes. A screenshot on
# demand takes seconds on a busy machine, and the title may be up for little more than one.
start_recording() {
    local graph='[0:v]split[full][grey];[grey]format=gray,split=5[r0][r1][r2][r3][r4]' k=0 region
    for region in "${title_regions[@]}" "${black_regions[@]}"; do
        graph+=";[r$k]crop=${region//[x+]/:},blackframe@r$k=amount=0:threshold=16,nullsink"
        k=$((k + 1))
    done
    mkdir -p "$tmp/frames"
    rm -f "$tmp/frames"/*
    : >"$out/$1-frames.log" # there before ffmpeg starts writing, for the first look
    timeout $((start_limit + 60)) ffmpeg -nostdin -nostats -hide_banner -f x11grab -framerate 5 \
        -video_size 1920x1080 -draw_mouse 0 -i "$DISPLAY" -filter_complex "$graph" \
        -map '[full]' -fps_mode passthrough -f image2 -atomic_writing 1 "$tmp/frames/%05d.png" \
        2>>"$out/$1-frames.log" &
    rec_pid=$!
}

stop_recording() {
    kill "$rec_pid" 2>/dev/null || true
    wait "$rec_pid" || true
    rec_pid=''
}

# first_title_frame LOG FROM: the first frame from FROM on whose regions look like the title:
# at least 10% lit in each band half, nothing lit in the others. Frames count from 0.
first_title_frame() {
    awk -v from="$2" '
        /^\[blackframe@r[0-4] @ [^ ]*\] frame:[0-9]+ pblack:[0-9]+ / {
            r = substr($1, 14, 1); f = substr($4, 7) + 0; black[f, r] = substr($5, 8) + 0
            if (++seen[f] < 5 || f < from) next
            if (black[f, 0] <= 90 && black[f, 1] <= 90 &&
                black[f, 2] == 100 && black[f, 3] == 100 && black[f, 4] == 100) {
                print f
                exit
            }
        }' "$1"
}

# band_history LOG: the left band's black share frame by frame, as runs ("12x100 40x0 9x80"):
# white while the song renders, black, then the title at about 80.
band_history() {
    awk '/^\[blackframe@r0 @ [^ ]*\] frame:[0-9]+ pblack:[0-9]+ / { print substr($5, 8) }' "$1" |
        uniq -c | awk '{ printf "%sx%s ", $1, $2 }' | cut -c1-200
}

# lit_counts IMAGE: the number of pixels whose brightest channel is above 6% in each region.
lit_counts() {
    local args=() region
    for region in "${title_regions[@]}" "${black_regions[@]}"; do
        args+=('(' mpr:lit -crop "$region" ')')
    done
    convert "$1" -grayscale Brightness -threshold 6% -write mpr:lit +delete "${args[@]}" \
        -format '%[fx:int(mean*w*h+0.5)] ' info:
}

# True when the counts show the title: both band halves well lit, every black region dark.
shows_title() {
    local counts=("$@")
    ((counts[0] >= title_min_lit && counts[1] >= title_min_lit)) &&
        ((counts[2] == 0 && counts[3] == 0 && counts[4] == 0))
}

running() { kill -0 "$run_pid" 2>/dev/null; }

# Sets run_rc to the ended run's exit code: 124 for the time limit, 137 after a crash.
reap() {
    run_rc=0
    wait "$run_pid" || run_rc=$?
    run_pid=''
}

print_log_and_fail() {
    local log=$1
    shift
    echo "---- $log (last 80 lines)" >&2
    tail -n 80 "$log" >&2 || true
    fail "$@"
}

# Follows the recording until a frame looks like the title, then checks that frame's PNG
# pixel by pixel; keeps it as NAME-title.png.
wait_for_title() {
    local name=$1 log=$2 started=$SECONDS stamp from=0 misses=0 frame png counts=()
    stamp=$(now_us)
    while ((SECONDS - started < start_limit)); do
        frame=$(first_title_frame "$out/$name-frames.log" "$from")
        if [ -z "$frame" ]; then
            if ! running; then
                reap
                print_log_and_fail "$log" "$name: ended with exit code $run_rc before the" \
                    "title (frames x band's black %: $(band_history "$out/$name-frames.log"))"
            fi
            sleep 0.2
            continue
        fi
        printf -v png '%s/frames/%05d.png' "$tmp" $((frame + 1))
        wait_until 10 "frame $frame's PNG" test -f "$png"
        read -r -a counts <<<"$(lit_counts "$png")"
        if shows_title "${counts[@]}"; then
            cp "$png" "$out/$name-title.png"
            say "$name: title after $(since "$stamp") s; lit pixels: band" \
                "${counts[0]}+${counts[1]}, top/bottom/left ${counts[2]}/${counts[3]}/${counts[4]}"
            return
        fi
        cp "$png" "$out/$name-frame$frame.png"
        ((++misses < 3)) || fail "$name: the title's frames have lit pixels where the screen" \
            "should be black (${counts[*]}; see $out/$name-frame$frame.png)"
        from=$((frame + 1))
    done
    png=$(find "$tmp/frames" -name '*.png' | sort | tail -n 1)
    [ -n "$png" ] && cp "$png" "$out/$name-last.png"
    print_log_and_fail "$log" "$name: no title within $start_limit s (frames x band's black %:" \
        "$(band_history "$out/$name-frames.log"); see $out/$name-last.png, $name-frames.log)"
}

# The song is playing when the program's stream on the null sink has the song's format and is
# not corked: a buffer that waveOut refuses (a header of the wrong size, say) leaves it corked.
check_playing() {
    local inputs=$out/$1-sink-inputs.txt
    timeout 5 pactl list sink-inputs >"$inputs"
    if ! grep -q 'Sample Specification: s16le 2ch 44100Hz' "$inputs" ||
        ! grep -q 'Corked: no' "$inputs"; then
        fail "$1: no 44.1 kHz 16-bit stereo stream playing on the PulseAudio sink (see $inputs)"
    fi
    say "$1: a 44.1 kHz 16-bit stereo stream plays into the null sink"
}

press_escape() {
    timeout 5 xdotool keydown Escape
    sleep 0.2
    timeout 5 xdotool keyup Escape
}

# run NAME DLL-OVERRIDES: one run of the program, from start to Esc.
run() {
    local name=$1 log=$out/$1.log
    start_recording "$name"
    WINEDLLOVERRIDES=$2 timeout -k 5 $((start_limit + 60)) wine "$exe" </dev/null >"$log" 2>&1 &
    run_pid=$!
    wait_for_title "$name" "$log"
    stop_recording
    if [ -n "${PULSE_SERVER:-}" ]; then check_playing "$name"; fi
    local pressed=$SECONDS stamp
    stamp=$(now_us)
    press_escape
    while running && ((SECONDS - pressed < esc_limit)); do sleep 0.1; done
    running && print_log_and_fail "$log" "$name: still running $esc_limit s after Esc"
    reap
    ((run_rc == 0)) || print_log_and_fail "$log" "$name: exit code $run_rc after Esc"
    say "$name: exit code 0, $(since "$stamp") s after Esc"
    timeout 30 wineserver -w || timeout 10 wineserver -k || true
}

main() {
    require_tools
    check_binary
    mkdir -p "$out"
    rm -f "$out"/*.log "$out"/*.png "$out"/*.txt
    tmp=$(mktemp -d "${TMPDIR:-/tmp}/tarvaxen-smoke.XXXXXX")
    trap cleanup EXIT
    trap 'echo "smoke: FAIL: line $LINENO: $BASH_COMMAND" >&2' ERR
    trap 'exit 130' INT TERM
    start_xvfb
    start_pulse
    make_prefix
    run sound "mscoree,mshtml="
    unset PULSE_SERVER
    run silent "mscoree,mshtml=;winealsa.drv,winepulse.drv="
    say "PASS in $SECONDS s (screenshots and logs in $out)"
}

# Sourced, the caller runs the steps it wants.
[[ ${BASH_SOURCE[0]} != "$0" ]] || main
