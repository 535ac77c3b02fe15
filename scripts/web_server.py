"""Serves a folder of the web build on a loopback address, as a plain static
host would: .wasm as application/wasm, the page's own Content-Security-Policy
(read from its meta element, so that the header can never mask what the page
ships) repeated as a header with frame-ancestors, which works only there;
nothing cached without asking. Prints the URL on its first line.

Usage: web_server.py FOLDER [--port N]   (0, the default: any free port)"""

import argparse
import functools
import glob
import gzip
import hashlib
import html.parser
import http.server
import json
import os
import socket
import sys
import threading


REPORTS = "/policy-violations"


class _PolicyMeta(html.parser.HTMLParser):
    def __init__(self):
        super().__init__()
        self.policy = None

    def handle_starttag(self, tag, attributes):
        attributes = dict(attributes)
        if tag == "meta" and (attributes.get("http-equiv") or "").lower() == "content-security-policy":
            self.policy = self.policy or attributes.get("content")


def page_policy(folder):
    """The Content-Security-Policy that the folder's page carries: its
    index.html's, else the first other page's that has one; None if none does."""
    pages = dict.fromkeys([os.path.join(folder, "index.html")] + sorted(glob.glob(os.path.join(folder, "*.html"))))
    for page in pages:
        if os.path.exists(page):
            parser = _PolicyMeta()
            with open(page, encoding="utf-8") as f:
                parser.feed(f.read())
            if parser.policy:
                return parser.policy
    return None


class Handler(http.server.SimpleHTTPRequestHandler):
    protocol_version = "HTTP/1.1"  # connections kept open, as any web server keeps them
    # Headers and body go out in separate writes: with Nagle's algorithm the
    # body would wait for the client's delayed acknowledgement (about 40 ms on
    # loopback), a delay of this server's, not of the page it serves.
    disable_nagle_algorithm = True
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".webmanifest": "application/manifest+json",
        ".svg": "image/svg+xml",
    }

    def __init__(self, *args, policy=None, **kwargs):
        self.policy = policy
        super().__init__(*args, **kwargs)

    def end_headers(self):
        if self.policy:
            reporting = f"; report-uri {REPORTS}" if self.server.reports is not None else ""
            self.send_header("Content-Security-Policy", self.policy + "; frame-ancestors 'none'" + reporting)
        self.send_header("X-Content-Type-Options", "nosniff")
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def do_GET(self):
        self.server.requested.append(self.path)
        if self.server.compress and "gzip" in self.headers.get("Accept-Encoding", ""):
            path = self.translate_path(self.path)
            if os.path.isdir(path):
                path = os.path.join(path, "index.html")
            if os.path.isfile(path):
                self.send_compressed(path)
                return
        super().do_GET()

    def send_compressed(self, path):
        """The file gzip-compressed, as most hosts send what they serve;
        revalidated by its ETag."""
        with open(path, "rb") as f:
            data = f.read()
        tag = '"' + hashlib.sha256(data).hexdigest()[:16] + '"'
        if self.headers.get("If-None-Match") == tag:
            self.send_response(304)
            self.send_header("ETag", tag)
            self.end_headers()
            return
        body = gzip.compress(data, 6, mtime=0)
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Encoding", "gzip")
        self.send_header("Content-Length", str(len(body)))
        self.send_header("ETag", tag)
        self.end_headers()
        self.wfile.write(body)

    def do_POST(self):
        """The policy's violation reports, kept for the tests; nothing else is posted."""
        length = int(self.headers.get("Content-Length") or 0)
        body = self.rfile.read(length)
        if self.path != REPORTS or self.server.reports is None:
            self.send_error(405)
            return
        try:
            report = json.loads(body).get("csp-report", {})
        except ValueError:
            report = {"unreadable": body.decode(errors="replace")}
        self.server.reports.append(f"{report.get('violated-directive') or report.get('effective-directive')} "
                                   f"{report.get('blocked-uri')}")
        self.send_response(204)
        self.end_headers()

    def log_message(self, format, *args):  # quiet: the URL is what matters
        pass


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def __init__(self, *args, reports=None, compress=False, **kwargs):
        super().__init__(*args, **kwargs)
        self.compress = compress  # gzip what the client accepts so
        self.connections = set()
        self.reports = reports  # a list to keep the policy's violation reports in, or None
        self.requested = []  # the paths asked for, in order

    def handle_error(self, request, client_address):
        # A browser that closes a connection while a response is on its way
        # (a page left, a worker's fetch abandoned) is no fault of the server.
        if isinstance(sys.exc_info()[1], (BrokenPipeError, ConnectionResetError)):
            return
        super().handle_error(request, client_address)

    def get_request(self):
        connection, address = super().get_request()
        self.connections.add(connection)
        return connection, address

    def stop(self):
        """Gone as a network is: no new connection, and the kept-open ones cut."""
        self.shutdown()
        self.server_close()
        for connection in list(self.connections):
            try:
                connection.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass  # already closed by its client


def start(folder, port=0, policy=None, reports=False, compress=False):
    """A server of folder on 127.0.0.1, serving from a thread; returns it
    (stop() ends it) and its URL. policy: the Content-Security-Policy sent,
    by default the folder's page's own. reports: the browser asked to post
    each violation of the policy, which the server keeps in server.reports
    (for browsers whose drivers cannot listen to the page before it runs).
    compress: every file gzip-compressed for a client that accepts it."""
    policy = policy or page_policy(folder)
    server = Server(("127.0.0.1", port), functools.partial(Handler, directory=folder, policy=policy),
                    reports=[] if reports else None, compress=compress)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server, f"http://127.0.0.1:{server.server_address[1]}/"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("folder")
    parser.add_argument("--port", type=int, default=0)
    args = parser.parse_args()
    server, url = start(args.folder, args.port)
    print(url, flush=True)
    try:
        threading.Event().wait()
    except KeyboardInterrupt:
        server.stop()
    return 0


if __name__ == "__main__":
    sys.exit(main())
