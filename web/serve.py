#!/usr/bin/env python3
"""Serves the browser build's site: a file's brotli or gzip copy where the browser takes it,
the types browsers insist on (wasm), and caching by name: content-hashed files are kept for a
year, everything else is asked for again.

Usage: serve.py SITE_DIR PORT [BIND]    (BIND defaults to 127.0.0.1)
"""
import errno
import functools
import http.server
import os
import re
import socketserver
import sys

TYPES = {".html": "text/html; charset=utf-8", ".js": "text/javascript", ".wasm": "application/wasm",
         ".data": "application/octet-stream", ".webmanifest": "application/manifest+json",
         ".png": "image/png", ".ico": "image/x-icon", ".json": "application/json"}
HASHED = re.compile(r"\.[0-9a-f]{12}\.[a-z]+$")


class Handler(http.server.SimpleHTTPRequestHandler):
    def do_GET(self):
        self.serve(True)

    def do_HEAD(self):
        self.serve(False)

    def serve(self, with_body):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        name = os.path.basename(path)
        if not os.path.isfile(path):
            self.send_error(404, "not found")
            return
        accepted = self.headers.get("Accept-Encoding", "")
        encoding, sent = None, path
        for coding, suffix in (("br", ".br"), ("gzip", ".gz")):
            if re.search(r"\b" + coding + r"\b", accepted) and os.path.isfile(path + suffix):
                encoding, sent = coding, path + suffix
                break
        self.send_response(200)
        self.send_header("Content-Type", TYPES.get(os.path.splitext(name)[1], "application/octet-stream"))
        if encoding:
            self.send_header("Content-Encoding", encoding)
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("Content-Length", str(os.path.getsize(sent)))
        self.send_header("Cache-Control", "public, max-age=31536000, immutable" if HASHED.search(name) else "no-cache")
        self.end_headers()
        if with_body:
            with open(sent, "rb") as f:
                self.copyfile(f, self.wfile)

    def log_message(self, format, *args):
        if os.environ.get("GEARYARD_WEB_QUIET") != "1":
            super().log_message(format, *args)


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    allow_reuse_address = False


def main():
    if len(sys.argv) not in (3, 4):
        sys.exit(__doc__)
    site, port = sys.argv[1], int(sys.argv[2])
    bind = sys.argv[3] if len(sys.argv) == 4 else "127.0.0.1"
    handler = functools.partial(Handler, directory=os.path.abspath(site))
    try:
        server = Server((bind, port), handler)
    except OSError as e:
        if e.errno == errno.EADDRINUSE:
            sys.exit(f"web: port {port} is taken; choose another: scripts/web PORT")
        raise
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
