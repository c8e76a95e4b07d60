#!/usr/bin/env python3
"""The page's start as a viewer meets it, timed in headless Chromium (through its DevTools
protocol, the page tests' client in tests/web/show.py): each run opens a site folder in a fresh
browser, clicks Start as soon as it shows, and measures
  ready   from navigation to the Start button seen (polled every 0.25 s),
  first   from the click to the end of the first animation frame that drew with the song playing,
  longest the longest task of the page's main thread from the click to two seconds after that
          first frame (Chromium reports tasks over 50 ms; 0 when there was none),
  during  the longest task from the click to the first frame alone.
Several sites are run in turn, run after run, so that the machine's load falls on all alike, and
their medians are printed side by side. Not a test: nothing here passes or fails.
Usage: page_start.py [--runs N] NAME=SITE_DIR [NAME=SITE_DIR...]"""
import argparse
import json
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time
import urllib.request

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "tests", "web"))
from show import DevTools  # noqa: E402

CHROMIUM = ["chromium", "--headless", "--no-sandbox", "--disable-background-networking",
            "--disable-component-update", "--disable-sync", "--no-first-run", "--disable-quic",
            "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
            "--autoplay-policy=no-user-gesture-required"]

# Put in every document before its own scripts: long tasks and the click's time are kept, and
# the first animation frame that ends with the song playing marks the first frame of the show.
WATCH = """
window.benchTasks = [];
new PerformanceObserver((list) => {
    for (const e of list.getEntries()) benchTasks.push([e.startTime, e.duration]);
}).observe({entryTypes: ["longtask"]});
document.addEventListener("click", (e) => { if (!window.benchClick) window.benchClick = e.timeStamp; }, true);
const benchFrame = window.requestAnimationFrame.bind(window);
window.requestAnimationFrame = (callback) => benchFrame((now) => {
    callback(now);
    if (window.benchClick && !window.benchFirst && window.Module && Module.songSource)
        window.benchFirst = performance.now();
});
"""


def serve(site, workdir):
    port_file = os.path.join(workdir, "port")
    server = subprocess.Popen([sys.executable, os.path.join(here, "..", "tests", "web", "server.py"),
                               site, workdir, port_file])
    end = time.monotonic() + 10
    while not os.path.exists(port_file) and time.monotonic() < end:
        time.sleep(0.1)
    with open(port_file) as f:
        return server, int(f.read())


def open_browser(profile):
    browser = subprocess.Popen(CHROMIUM + ["--remote-debugging-port=0", f"--user-data-dir={profile}",
                                           "about:blank"],
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                               start_new_session=True)
    port_file = os.path.join(profile, "DevToolsActivePort")
    end = time.monotonic() + 60
    port = None
    while port is None and time.monotonic() < end:
        time.sleep(0.1)
        if os.path.exists(port_file):
            with open(port_file) as f:
                line = f.readline().strip()
            port = int(line) if line.isdigit() else None
    if port is None:
        sys.exit("page_start: Chromium did not open its DevTools port")
    pages = []
    while not pages and time.monotonic() < end:
        with urllib.request.urlopen(f"http://127.0.0.1:{port}/json/list") as answer:
            pages = [t for t in json.load(answer) if t["type"] == "page"]
        time.sleep(0.1)
    return browser, DevTools(pages[0]["webSocketDebuggerUrl"], 300)


def one_run(site, workdir):
    server, port = serve(site, tempfile.mkdtemp(dir=workdir))
    profile = tempfile.mkdtemp(dir=workdir)
    browser, page = open_browser(profile)
    try:
        page.call("Page.enable")
        page.call("Page.addScriptToEvaluateOnNewDocument", source=WATCH)
        begin = time.monotonic()
        page.call("Page.navigate", url=f"http://127.0.0.1:{port}/index.html")
        page.wait_for('!document.getElementById("start").hidden', 300, "the start button")
        ready = (time.monotonic() - begin) * 1000
        page.click("start")
        page.wait_for("window.benchFirst", 300, "the first frame of the show")
        time.sleep(2)
        click, first, tasks = page.evaluate("[benchClick, benchFirst, benchTasks]")
        after = [d for s, d in tasks if s + d > click and s < first + 2000]
        during = [d for s, d in tasks if s + d > click and s < first]
        return {"ready": ready, "first": first - click, "longest": max(after, default=0),
                "during": max(during, default=0)}
    finally:
        # The chromium command is a script that starts the browser: end the whole group.
        os.killpg(browser.pid, signal.SIGTERM)
        browser.wait(timeout=10)
        server.terminate()
        server.wait(timeout=10)
        shutil.rmtree(profile, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("sites", nargs="+", metavar="NAME=SITE_DIR")
    args = parser.parse_args()
    sites = [s.split("=", 1) for s in args.sites]
    results = {name: [] for name, _ in sites}
    with tempfile.TemporaryDirectory(ignore_cleanup_errors=True) as workdir:
        for run in range(args.runs):
            for name, site in sites:
                r = one_run(site, workdir)
                results[name].append(r)
                print(f"run {run + 1} {name}: " +
                      ", ".join(f"{k} {v:.0f} ms" for k, v in r.items()), flush=True)
    print("\nmedians of", args.runs, "runs (ms):")
    print(f"{'site':<12}{'ready':>8}{'first':>8}{'longest':>9}{'during':>8}")
    for name, runs in results.items():
        med = {k: statistics.median(r[k] for r in runs) for k in runs[0]}
        print(f"{name:<12}{med['ready']:>8.0f}{med['first']:>8.0f}{med['longest']:>9.0f}"
              f"{med['during']:>8.0f}")


if __name__ == "__main__":
    main()
