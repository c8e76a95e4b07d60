#!/usr/bin/env python3
"""The tests' web server: serves ROOT's files on 127.0.0.1 at a free port, which it writes to
PORT_FILE once it listens, and stores the body of every POST /report/NAME as OUT_DIR/NAME (a
name of letters, digits, '-' and '.'), which is how a page hands its results to a test.
Nothing else is accepted; the path of every request answered 404 is appended to
OUT_DIR/not-found. Runs until killed; logs nothing.
Usage: server.py ROOT OUT_DIR PORT_FILE"""
import functools
import http.server
import os
import re
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript"}

    def __init__(self, *args, out_dir, **kwargs):
        self.out_dir = out_dir
        super().__init__(*args, **kwargs)

    def do_POST(self):
        match = re.fullmatch(r"/report/([A-Za-z0-9.-]+)", self.path)
        if not match or match.group(1).startswith("."):
            self.send_error(404)
            return
        body = self.rfile.read(int(self.headers.get("Content-Length", 0)))
        # Written beside its name and renamed, so a reader never sees half a report.
        path = os.path.join(self.out_dir, match.group(1))
        with open(path + ".part", "wb") as f:
            f.write(body)
        os.replace(path + ".part", path)
        self.send_response(204)
        self.end_headers()

    # A page's requests that found nothing are kept, one path a line, for a test to see.
    def send_error(self, code, *args, **kwargs):
        if code == 404:
            with open(os.path.join(self.out_dir, "not-found"), "a") as f:
                f.write(self.path + "\n")
        super().send_error(code, *args, **kwargs)

    def end_headers(self):
        self.send_header("Cache-Control", "no-store")
        super().end_headers()

    def log_message(self, *args):
        pass


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    root, out_dir, port_file = sys.argv[1:]
    handler = functools.partial(Handler, directory=root, out_dir=out_dir)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    with open(port_file + ".part", "w") as f:
        f.write(str(server.server_address[1]))
    os.replace(port_file + ".part", port_file)
    server.serve_forever()


if __name__ == "__main__":
    main()
