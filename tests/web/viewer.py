#!/usr/bin/env python3
"""What a viewer meets beyond the plain show, in headless Chromium driven through DevTools (the
client of show.py). One case a run:
  context     stills at the title, the fluid and the chart are drawn and kept; the show is
              started and its WebGL context lost (WEBGL_lose_context): a note says so while the
              song, its clock and the show go on; once the context is restored the picture is
              rebuilt and the show goes on; after Esc the context is lost and restored again,
              and Replay plays; the same stills drawn then equal the first ones pixel for pixel.
              (A loss inside the fluid's window is not driven here: on SwiftShader a fluid step
              takes half a minute, and each step taken is run again. The native driver test
              holds the fluid's return to the pixel.)
  fullscreen  the button, F and a double-click enter fullscreen and F leaves it; an Esc in
              fullscreen only leaves it (the show plays on), the next Esc ends the show; on a
              phone held upright (390x844) the button offers fullscreen in landscape and asks
              the screen to turn.
  silent      no Web Audio in the browser: the page says the show runs silent, and it runs.
  song        ?song without a report: the page says what it rendered instead of going black.
  sync        the frame's clock is the sound heard, behind the time rendered by the output's
              latency where the browser gives one; prints the figures.
Exit status 0 pass, 1 fail.
Usage: viewer.py CASE URL PROFILE_DIR LIMIT_SECONDS -- CHROMIUM [FLAG...]"""
import sys
import time

import show
from show import LIT_SHARE, PLAYING, VISIBLE, Browser, fail

show.name = "page_viewer"

# A digest of the canvas's pixels, read through a 2D canvas (the drawing buffer is preserved).
CANVAS_DIGEST = """(async () => {
    const source = document.getElementById("canvas");
    const copy = document.createElement("canvas");
    copy.width = source.width; copy.height = source.height;
    const g = copy.getContext("2d");
    g.drawImage(source, 0, 0);
    const pixels = g.getImageData(0, 0, copy.width, copy.height).data;
    const digest = new Uint8Array(await crypto.subtle.digest("SHA-256", pixels));
    return Array.from(digest, (b) => b.toString(16).padStart(2, "0")).join(""); })()"""

LOSE = """(() => {
    window.loseContext = window.loseContext ||
        document.getElementById("canvas").getContext("webgl2").getExtension("WEBGL_lose_context");
    window.loseContext.loseContext(); })()"""
RESTORE = "window.loseContext.restoreContext()"
LOST = 'document.getElementById("canvas").getContext("webgl2").isContextLost()'
NOTE = 'document.getElementById("note")'
SONG_TIME = "Module.audioContext.currentTime - Module.songStart"
STILLS = (600, 2938, 9000)  # captions; the fluid's first step; the chart


def say(text):
    print(f"{show.name}: {text}", flush=True)


def stills(page, limit):
    digests = []
    for t in STILLS:
        page.evaluate(f"still({t})")
        digests.append(page.evaluate(CANVAS_DIGEST))
    return digests


# Waits for the rebuild once the context is back and the note gone; what the page said of it.
def rebuilt(page, limit, when):
    page.wait_for(f"!{LOST} && {NOTE}.hidden && said.some((line) => line.includes('GL object'))",
                  limit, f"the rebuild {when}")
    line = [line for line in page.evaluate("said") if "GL object" in line][-1]
    page.evaluate("said.splice(0, said.length, ...said.filter((line) => !line.includes('GL object')))")
    return line


def no_errors(page):
    said = page.evaluate("said")
    for line in said:
        print("  " + line)
    if any(line.startswith("error") for line in said):
        fail("the page reported an error")


def case_context(page, limit):
    page.wait_for(VISIBLE.format("start"), limit, "the start button")
    before = stills(page, limit)
    page.click("start")
    page.wait_for(f"{PLAYING} && {SONG_TIME} > 1", limit, "a second of the song")
    page.evaluate(LOSE)
    page.wait_for(f"{LOST} && !{NOTE}.hidden && {NOTE}.textContent.includes('picture is lost')",
                  limit, "the note on the lost picture mid-show")
    # The song and its clock go on, and so does the show.
    first = page.evaluate(SONG_TIME)
    time.sleep(1)
    second = page.evaluate(SONG_TIME)
    if not (second - first > 0.5 and page.evaluate(PLAYING)):
        fail(f"the song's clock went from {first} to {second} s with the picture lost")
    if page.evaluate(VISIBLE.format("replay")):
        fail("the show ended when the picture was lost")
    page.evaluate(RESTORE)
    say(f"mid-show, {first:.1f} s into the song: " + rebuilt(page, limit, "mid-show"))
    page.wait_for(f"{LIT_SHARE} > 0.005", limit, "the picture back mid-show")
    page.press_escape()
    page.wait_for(f"{VISIBLE.format('replay')} && !({PLAYING})", limit, "the show ended by Esc")
    page.evaluate(LOSE)
    page.wait_for(f"{LOST} && !{NOTE}.hidden", limit, "the note on the lost picture after Esc")
    page.evaluate(RESTORE)
    say("after Esc: " + rebuilt(page, limit, "after Esc"))
    page.click("replay")
    page.wait_for(f"!{VISIBLE.format('replay')} && {PLAYING} && {LIT_SHARE} > 0.005", limit,
                  "the replay playing with a picture")
    page.press_escape()
    page.wait_for(f"{VISIBLE.format('replay')}", limit, "the replay ended by Esc")
    after = stills(page, limit)
    for t, one, other in zip(STILLS, before, after):
        if one != other:
            fail(f"the still at {t} differs after the context came back")
    say("the stills after two losses equal the stills before: " +
        ", ".join(str(t) for t in STILLS))
    no_errors(page)


FULLSCREEN = "!!document.fullscreenElement"


def case_fullscreen(page, limit):
    page.wait_for(VISIBLE.format("fullscreen"), limit, "the fullscreen button")
    page.click("fullscreen")
    page.wait_for(f"{FULLSCREEN} && !{VISIBLE.format('fullscreen')}", limit,
                  "fullscreen after the button")
    page.click("start")
    page.wait_for(PLAYING, limit, "the song playing after the start click")
    # Each step: what it does, how, and whether the page is in fullscreen afterwards.
    steps = (("Esc in fullscreen", "escape", False), ("F", "f", True), ("F again", "f", False),
             ("double-click", "dblclick", True), ("Esc in fullscreen", "escape", False))
    for what, how, inside in steps:
        if how == "escape":
            page.press_escape()
        elif how == "f":
            page.press_key("f", "KeyF", 70)
        else:
            page.double_click("canvas")
        wanted = FULLSCREEN if inside else "!" + FULLSCREEN
        page.wait_for(wanted, limit, f"fullscreen {'on' if inside else 'off'} after {what}")
        if not page.evaluate(f"{PLAYING} && !{VISIBLE.format('replay')}"):
            fail(f"the show ended after {what}")
        say(f"{what}: fullscreen {'on' if inside else 'off'}, the show plays on")
    page.press_escape()
    page.wait_for(f"{VISIBLE.format('replay')} && !({PLAYING})", limit,
                  "the show ended by Esc out of fullscreen")
    say("Esc out of fullscreen ended the show")

    # A phone held upright; the test stands in for the screen's lock, which needs a phone.
    page.call("Emulation.setDeviceMetricsOverride", width=390, height=844, deviceScaleFactor=3,
              mobile=True, screenOrientation={"type": "portraitPrimary", "angle": 0})
    page.evaluate("""(() => { window.lockedTo = [];
        screen.orientation.lock = (o) => { lockedTo.push(o); return Promise.resolve(); }; })()""")
    page.wait_for(f"{VISIBLE.format('fullscreen')} && document.getElementById('fullscreen')"
                  ".textContent.includes('landscape')", limit, "the offer of landscape")
    strip = page.evaluate("""(() => {
        const c = document.getElementById("canvas").getBoundingClientRect();
        const b = document.getElementById("fullscreen").getBoundingClientRect();
        return [c.width, c.height, b.top >= c.bottom]; })()""")
    if not strip[2]:
        fail(f"the offer overlaps the {strip[0]}x{strip[1]} strip")
    page.click("fullscreen")
    page.wait_for(f"{FULLSCREEN} && lockedTo.includes('landscape')", limit,
                  "fullscreen and landscape asked for on the upright phone")
    say(f"upright phone: a {strip[0]:.0f}x{strip[1]:.0f} strip, the offer below it; "
        "fullscreen entered and landscape asked for")
    no_errors(page)


def case_silent(page, limit, url):
    page.call("Page.enable")
    page.call("Page.addScriptToEvaluateOnNewDocument",
              source="window.AudioContext = undefined; window.webkitAudioContext = undefined;")
    page.call("Page.navigate", url=url)
    page.wait_for(VISIBLE.format("start"), limit, "the start button")
    page.click("start")
    page.wait_for(f"!{NOTE}.hidden && {NOTE}.textContent.includes('runs silent')", limit,
                  "the note that the show runs silent")
    page.wait_for(f"{LIT_SHARE} > 0.005", limit, "the silent show's picture")
    say("without Web Audio: " + page.evaluate(f"{NOTE}.textContent"))


def case_song(page, limit):
    status = 'document.getElementById("status")'
    page.wait_for(f"!{status}.hidden && {status}.textContent.includes('SHA-256')", limit,
                  "what ?song rendered, on the page")
    say("?song without a report shows: " + page.evaluate(f"{status}.textContent"))
    no_errors(page)


# In one task: the time the context has rendered, then a frame, whose clock reads the time heard.
FRAME_CLOCK = """(() => {
    const context = Module.audioContext;
    const rendered = context.currentTime;
    try { Module._tarvaxen_frame(); } catch (error) {}
    return [rendered, Module.songHeard, context.outputLatency || 0, context.baseLatency || 0];
    })()"""


def case_sync(page, limit):
    page.wait_for(VISIBLE.format("start"), limit, "the start button")
    page.click("start")
    page.wait_for(PLAYING, limit, "the song playing after the start click")
    page.wait_for(f"{SONG_TIME} > 1", limit, "a second of the song")
    lags, latencies = [], []
    for _ in range(9):
        rendered, heard, output, base = page.evaluate(FRAME_CLOCK)
        lags.append((rendered - heard) * 1000)
        latencies.append((output, base))
        time.sleep(0.2)
    lags.sort()
    output, base = latencies[-1]
    say(f"output latency {output * 1000:.1f} ms, base latency {base * 1000:.1f} ms; the frame's "
        f"clock behind the time rendered by {lags[len(lags) // 2]:.1f} ms (median of "
        f"{len(lags)}, {lags[0]:.1f} to {lags[-1]:.1f})")
    if output > 0 and not 0.5 * output * 1000 <= lags[len(lags) // 2] <= output * 1000 + 100:
        fail("the frame's clock does not hold back the output latency")


def main():
    if len(sys.argv) < 7 or sys.argv[5] != "--":
        sys.exit(__doc__)
    case, url, profile, limit = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
    start = "about:blank" if case == "silent" else url
    with Browser(sys.argv[6:], start, profile, limit) as page:
        if case == "context":
            case_context(page, limit)
        elif case == "fullscreen":
            case_fullscreen(page, limit)
        elif case == "silent":
            case_silent(page, limit, url)
        elif case == "song":
            case_song(page, limit)
        elif case == "sync":
            case_sync(page, limit)
        else:
            sys.exit(__doc__)


if __name__ == "__main__":
    main()
