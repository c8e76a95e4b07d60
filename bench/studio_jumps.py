#!/usr/bin/env python3
"""How long tarvaxen-studio takes from a jump to the frame on screen, and what its timings
overlay says, on a virtual X server. Prints a table; asserts nothing.

Usage: bench/studio_jumps.py build/studio/tarvaxen-studio [REPEATS]
Each jump is sent as "at T" followed by "idle", timed from the send to the answer, REPEATS times
(3 by default) from a caption frame elsewhere; the median is printed. The fluid jump goes to a
frame few steps into the scene (each step costs seconds without a GPU): its time per fluid
step gives the cost of a jump to the middle of the scene, printed as an estimate.
"""
import os
import statistics
import subprocess
import sys
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "studio"))
import session_test as st  # noqa: E402  (the sessions' Xvfb and command plumbing)

FLUID_START = 2934


def frames_up_to(t):
    """Frames of a 60 fps run from t = 0 at or before t (frame k at k * 1000 // 180)."""
    return ((t + 1) * 180 + 999) // 1000


def steps_due(t):
    """Fluid steps the show has taken by t: its 60 fps frames inside the fluid window."""
    return frames_up_to(t) - frames_up_to(FLUID_START - 1)


def jump(s, t):
    seen = len(s.out)
    start = time.monotonic()
    s.send(f"at {t}", "idle")
    s.wait_for(f"idle t={t}", seen=seen)
    return time.monotonic() - start


def timings(s):
    seen = len(s.out)
    s.send("timings", "idle")
    end = s.wait_for("idle t=", seen=seen)
    return s.out[seen:end]


def main():
    studio = os.path.abspath(sys.argv[1])
    repeats = int(sys.argv[2]) if len(sys.argv) > 2 else 3
    away = 16500  # the first text block: captions only
    fluid_t = 2945
    targets = [("caption (title)", 600), ("chart", 9100), ("cube", 23000),
               (f"fluid, {steps_due(fluid_t)} steps", fluid_t)]
    with st.Xvfb():
        folder = os.getcwd()
        s = st.Studio(studio, folder, "--at", str(away),
                      env=dict(os.environ, SDL_AUDIODRIVER="dummy"))
        s.idle()
        rows, overlay = [], {}
        for name, t in targets:
            times = []
            for _ in range(repeats):
                jump(s, away)
                times.append(jump(s, t))
            overlay[t] = timings(s)
            rows.append((name, t, statistics.median(times)))
        s.quit()
    print("| jump to | t | median latency |")
    print("|---|---|---|")
    for name, t, seconds in rows:
        print(f"| {name} | {t} | {seconds:.2f} s |")
    fluid = rows[-1]
    per_step = fluid[2] / steps_due(fluid_t)
    mid = (FLUID_START + 8332) // 2
    print(f"| fluid mid-scene (estimate: {steps_due(mid)} steps at {per_step:.2f} s) "
          f"| {mid} | {per_step * steps_due(mid) / 60:.1f} min |")
    for t, lines in overlay.items():
        print(f"\noverlay at t {t}:")
        for line in lines:
            print("  " + line)


if __name__ == "__main__":
    main()
