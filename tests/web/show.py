#!/usr/bin/env python3
"""The page's show as a person sees it, in headless Chromium driven through its DevTools
protocol (a WebSocket on 127.0.0.1; the client here needs nothing beyond the standard library):
the start screen shows the build's version in its corner, the start button is clicked with the
mouse, the song renders and plays on a running
AudioContext whose clock advances with the wall clock, the canvas shows captions, Esc (a real key press) stops the
song and shows the replay button, and the replay plays again until the timeline's end, which
stops it and offers the replay once more.
Prints what it measured (the song's render time in the page). Exit status 0 pass, 1 fail.
Usage: show.py URL PROFILE_DIR LIMIT_SECONDS VERSION -- CHROMIUM [FLAG...]"""
import base64
import json
import os
import socket
import struct
import subprocess
import sys
import time
import urllib.parse
import urllib.request


name = "page_show"  # what messages start with; a script that imports this one sets its own


def fail(text):
    print(name + ": FAIL: " + text, file=sys.stderr)
    sys.exit(1)


class DevTools:
    """One WebSocket to a page target: commands sent, answers matched by id, events ignored."""

    def __init__(self, url, limit):
        parts = urllib.parse.urlparse(url)
        self.sock = socket.create_connection((parts.hostname, parts.port), timeout=limit)
        key = base64.b64encode(os.urandom(16)).decode()
        self.sock.sendall((f"GET {parts.path} HTTP/1.1\r\nHost: {parts.netloc}\r\n"
                           "Upgrade: websocket\r\nConnection: Upgrade\r\n"
                           f"Sec-WebSocket-Key: {key}\r\nSec-WebSocket-Version: 13\r\n\r\n")
                          .encode())
        answer = b""
        while b"\r\n\r\n" not in answer:
            chunk = self.sock.recv(4096)
            if not chunk:
                fail("the DevTools socket closed during its handshake")
            answer += chunk
        if b" 101 " not in answer.split(b"\r\n", 1)[0]:
            fail("no WebSocket from DevTools: " + answer.split(b"\r\n", 1)[0].decode())
        self.pending = answer.split(b"\r\n\r\n", 1)[1]
        self.next_id = 1

    def _read(self, n):
        while len(self.pending) < n:
            chunk = self.sock.recv(65536)
            if not chunk:
                fail("the DevTools socket closed")
            self.pending += chunk
        data, self.pending = self.pending[:n], self.pending[n:]
        return data

    def _frame(self):
        message = b""
        while True:
            head = self._read(2)
            final, opcode, length = head[0] & 0x80, head[0] & 0x0F, head[1] & 0x7F
            if length == 126:
                length = struct.unpack(">H", self._read(2))[0]
            elif length == 127:
                length = struct.unpack(">Q", self._read(8))[0]
            payload = self._read(length)
            if opcode == 8:
                fail("DevTools closed the connection")
            if opcode in (0, 1, 2):
                message += payload
                if final:
                    return message

    def call(self, method, **params):
        ident = self.next_id
        self.next_id += 1
        payload = json.dumps({"id": ident, "method": method, "params": params}).encode()
        mask = os.urandom(4)
        header = bytes([0x81])
        if len(payload) < 126:
            header += bytes([0x80 | len(payload)])
        else:
            header += bytes([0x80 | 126]) + struct.pack(">H", len(payload))
        masked = bytes(b ^ mask[i % 4] for i, b in enumerate(payload))
        self.sock.sendall(header + mask + masked)
        while True:
            answer = json.loads(self._frame())
            if answer.get("id") == ident:
                if "error" in answer:
                    fail(f"{method}: {answer['error']}")
                return answer["result"]

    def evaluate(self, expression, throws_fail=True):
        result = self.call("Runtime.evaluate", expression=expression, returnByValue=True,
                           awaitPromise=True)
        if "exceptionDetails" in result:
            if not throws_fail:
                return None
            fail(f"{expression}: {result['exceptionDetails'].get('text')}")
        return result["result"].get("value")

    # Waits until `expression` is true; one that throws (the page not loaded yet) is not.
    def wait_for(self, expression, limit, what):
        end = time.monotonic() + limit
        while time.monotonic() < end:
            if self.evaluate(expression, throws_fail=False):
                return
            time.sleep(0.25)
        said = self.evaluate("said.join('; ')", throws_fail=False)
        fail(f"{what} not within {limit} s; the page said: {said}")

    def click(self, element_id, clicks=1):
        x, y = self.evaluate(f"""(() => {{
            const r = document.getElementById("{element_id}").getBoundingClientRect();
            return [r.left + r.width / 2, r.top + r.height / 2]; }})()""")
        for count in range(1, clicks + 1):
            for kind in ("mousePressed", "mouseReleased"):
                self.call("Input.dispatchMouseEvent", type=kind, x=x, y=y, button="left",
                          clickCount=count)

    def double_click(self, element_id):
        self.click(element_id, 2)

    def press_key(self, key, code, key_code):
        for kind in ("keyDown", "keyUp"):
            self.call("Input.dispatchKeyEvent", type=kind, key=key, code=code,
                      windowsVirtualKeyCode=key_code, nativeVirtualKeyCode=key_code)

    def press_escape(self):
        self.press_key("Escape", "Escape", 27)


# The share of the canvas, seen at 192x108, that is not black.
LIT_SHARE = """(() => {
    const small = document.createElement("canvas");
    small.width = 192; small.height = 108;
    const g = small.getContext("2d");
    g.drawImage(document.getElementById("canvas"), 0, 0, 192, 108);
    const pixels = g.getImageData(0, 0, 192, 108).data;
    let lit = 0;
    for (let i = 0; i < pixels.length; i += 4) if (pixels[i] + pixels[i + 1] + pixels[i + 2] > 60) ++lit;
    return lit / (192 * 108); })()"""

VISIBLE = '!document.getElementById("{}").hidden'
PLAYING = "Module.songSource != null"


class Browser:
    """Chromium (COMMAND, headless) on URL with the fresh profile PROFILE, its page reached through
    DevTools: `with Browser(...) as page:`; the browser ends with the block."""

    def __init__(self, command, url, profile, limit):
        self.command, self.url, self.profile, self.limit = command, url, profile, limit

    def __enter__(self):
        self.browser = subprocess.Popen(self.command + ["--remote-debugging-port=0",
                                                        f"--user-data-dir={self.profile}",
                                                        self.url],
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            return self._connect()
        except BaseException:
            self.__exit__()
            raise

    def _connect(self):
        port_file = os.path.join(self.profile, "DevToolsActivePort")
        end = time.monotonic() + 30
        while not os.path.exists(port_file) and time.monotonic() < end:
            time.sleep(0.1)
        if not os.path.exists(port_file):
            fail("Chromium did not open its DevTools port")
        with open(port_file) as f:
            port = int(f.readline())
        pages = []
        while not pages and time.monotonic() < end:
            with urllib.request.urlopen(f"http://127.0.0.1:{port}/json/list") as answer:
                pages = [t for t in json.load(answer) if t["type"] == "page"]
            time.sleep(0.1)
        if not pages:
            fail("no page in Chromium")
        return DevTools(pages[0]["webSocketDebuggerUrl"], self.limit)

    def __exit__(self, *_):
        self.browser.terminate()
        try:
            self.browser.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.browser.kill()


def main():
    if len(sys.argv) < 7 or sys.argv[5] != "--":
        sys.exit(__doc__)
    url, profile, limit, version = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4]
    with Browser(sys.argv[6:], url, profile, limit) as page:
        page.wait_for(VISIBLE.format("start"), limit, "the start button")
        corner = page.evaluate(f'{VISIBLE.format("version")} && '
                               'document.getElementById("version").textContent')
        if corner != f"Tarvaxen {version}":
            fail(f"the start screen's corner shows {corner!r}, not the version {version}")
        page.click("start")
        page.wait_for(PLAYING, limit, "the song playing after the start click")
        state = page.evaluate("Module.audioContext.state")
        if state != "running":
            fail(f"the AudioContext is {state}, not running")
        # The show opens with captions (the title, then the subtitle): something is lit.
        page.wait_for(f"{LIT_SHARE} > 0.005", limit, "the captions on the canvas")
        # The song's clock runs with the wall clock (a page busy drawing may answer late, so
        # the wall time is taken around both readings).
        wall = time.monotonic()
        before = page.evaluate("Module.audioContext.currentTime")
        time.sleep(2)
        after = page.evaluate("Module.audioContext.currentTime")
        wall = time.monotonic() - wall
        if not 1.5 < after - before <= wall + 0.5:
            fail(f"the song's clock went from {before} to {after} s in {wall:.2f} s")
        page.press_escape()
        page.wait_for(f"{VISIBLE.format('replay')} && !({PLAYING})", limit,
                      "the replay button and the song stopped after Esc")
        page.click("replay")
        page.wait_for(f"!{VISIBLE.format('replay')} && {PLAYING}", limit,
                      "the song playing again after the replay click")
        # Left alone, the replay ends with the timeline, on the song's clock: not before the
        # song has played the timeline's units of 3 ms, as many as the program has.
        end_units = page.evaluate("Module._tarvaxen_timeline_end()")
        replay_start = page.evaluate("Module.audioContext.currentTime")
        page.wait_for(f"{VISIBLE.format('replay')} && !({PLAYING})", limit + 90,
                      "the replay button after the timeline's end")
        played = page.evaluate("Module.audioContext.currentTime") - replay_start
        print(f"page_show: the replay ended after {played:.2f} s of the song")
        if played < end_units * 3 / 1000:
            fail(f"the replay ended after {played:.2f} s, before the timeline's "
                 f"{end_units * 3 / 1000} s")
        said = page.evaluate("said")
        print("page_show: the page said:")
        for line in said:
            print("  " + line)
        if any(line.startswith("error") for line in said):
            fail("the page reported an error")
        print("page_show: start, song, Esc, replay and the end as a person sees them")


if __name__ == "__main__":
    main()
