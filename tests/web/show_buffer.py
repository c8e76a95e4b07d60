#!/usr/bin/env python3
"""The sound the page's show plays, against the native song: the page's song report (index.html
?song) gives the timeline's end as the page's program has it, the length and rate of the show's
AudioBuffer and the SHA-256 of its float channels (left, then right). The buffer must hold the
song up to the picture's end, the end's 3 ms units at 44.1 frames a millisecond rounded to the
nearest frame (halves up), and each float must be the native song's 16-bit sample over 32,768
there. MUSBUF is the native MusBuf's bytes (song-hash --out), interleaved 16-bit frames.
Exit status 0 pass, 1 fail.
Usage: show_buffer.py MUSBUF REPORT"""
import array
import hashlib
import sys
from fractions import Fraction


def fail(text):
    print("page_song: FAIL: " + text, file=sys.stderr)
    sys.exit(1)


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    report = {}
    with open(sys.argv[2]) as f:
        for line in f:
            key, _, value = line.strip().partition(" ")
            report[key] = value.split()
    for key in ("timeline-end", "show-frames", "show-buffer"):
        if key not in report:
            fail(f"no {key} line in the page's report")
    end_units = int(report["timeline-end"][0])
    exact = Fraction(end_units * 3 * 441, 10)  # frames: 3 ms a unit, 44.1 frames a millisecond
    frames = int(exact + Fraction(1, 2))
    rate = 44100
    if report["show-frames"] != [str(frames), str(rate)]:
        fail(f"the show's buffer holds {' at '.join(report['show-frames'])} Hz; the picture's "
             f"end ({end_units} units, {exact} frames) wants {frames} frames at {rate}")
    samples = array.array("h")
    with open(sys.argv[1], "rb") as f:
        samples.frombytes(f.read())
    if sys.byteorder != "little":
        samples.byteswap()
    if len(samples) < 2 * frames:
        fail(f"the native song has {len(samples) // 2} frames, fewer than the show's {frames}")
    floats = array.array("f")
    for channel in (0, 1):
        floats.extend(s / 32768 for s in samples[channel:2 * frames:2])
    if sys.byteorder != "little":
        floats.byteswap()
    want = hashlib.sha256(floats.tobytes()).hexdigest()
    if report["show-buffer"] != [want]:
        fail(f"the show's buffer is {report['show-buffer']}, the native song's first {frames} "
             f"frames as floats {want}")
    print(f"page_song: the show's buffer is the native song's first {frames} frames "
          f"({frames / rate:.3f} s), as floats")


if __name__ == "__main__":
    main()
