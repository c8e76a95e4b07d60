#!/usr/bin/env python3
"""The site as a static host publishes it: a static server publishes every file under the folder
it serves, so SITE_DIR's listing (every file, in every folder under it) must be exactly the
site's files; each is served whole by the tests' server (Python's http.server, as the README
serves the site), and no file names a folder of the build machine (the
FORBIDDEN paths: the source and build trees). Exit status 0 pass, 1 fail, 77 skipped (no web
build).
Usage: site_files.py SERVER SITE_DIR FORBIDDEN..."""
import os
import subprocess
import sys
import tempfile
import time
import urllib.request

# The page and its script, the page's program, the song worker's program, the caption face's
# licence.
SITE = {"index.html", "song.js", "tarvaxen.js", "tarvaxen.wasm", "tarvaxen-song.js",
        "tarvaxen-song.wasm", "caption_face.LICENSE"}


def fail(text):
    print("site_files: FAIL: " + text, file=sys.stderr)
    sys.exit(1)


def listing(site):
    return {os.path.relpath(os.path.join(folder, name), site)
            for folder, _, names in os.walk(site) for name in names}


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    server, site = sys.argv[1], sys.argv[2]
    forbidden = [os.path.realpath(path) for path in sys.argv[3:]]
    if not os.path.isfile(os.path.join(site, "index.html")):
        print(f"site_files: SKIP: no {site}/index.html (cmake --preset web && "
              "cmake --build --preset web)")
        sys.exit(77)
    with tempfile.TemporaryDirectory() as tmp:
        port_file = os.path.join(tmp, "port")
        served = subprocess.Popen([sys.executable, server, site, tmp, port_file])
        try:
            end = time.monotonic() + 10
            while not os.path.exists(port_file) and time.monotonic() < end:
                time.sleep(0.1)
            with open(port_file) as f:
                base = f"http://127.0.0.1:{f.read()}/"
            listed = listing(site)
            if listed != SITE:
                fail(f"the served folder lists {sorted(listed)}; the site is {sorted(SITE)} "
                     f"(more: {sorted(listed - SITE)}, missing: {sorted(SITE - listed)})")
            for name in sorted(SITE):
                with urllib.request.urlopen(base + name) as answer:
                    body = answer.read()
                if len(body) != os.path.getsize(os.path.join(site, name)):
                    fail(f"{name} was served short")
                for path in forbidden:
                    if path.encode() in body:
                        fail(f"{name} names {path}, a folder of the build machine")
                print(f"site_files: {name} {len(body)} bytes")
        finally:
            served.terminate()
            served.wait(timeout=10)
    print("site_files: the served folder holds the site's files and nothing else")


if __name__ == "__main__":
    main()
