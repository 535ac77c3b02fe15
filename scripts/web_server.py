"""Serves a folder of the web build on a loopback address, as a plain static
host would: .wasm as application/wasm, the page's own Content-Security-Policy
(read from its meta element, so that the header can never mask what the page
ships) repeated as a header with frame-ancestors, which works only there;
nothing cached without asking. Prints the URL on its first line.

Usage: web_server.py FOLDER [--port N]   (0, the default: any free port)"""

import argparse
import functools
import glob
import html.parser
import http.server
import os
import socket
import sys
import threading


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
            self.send_header("Content-Security-Policy", self.policy + "; frame-ancestors 'none'")
        self.send_header("X-Content-Type-Options", "nosniff")
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, format, *args):  # quiet: the URL is what matters
        pass


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def __init__(self, *args, **kwargs):
        super().__init__(*args, **kwargs)
        self.connections = set()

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


def start(folder, port=0, policy=None):
    """A server of folder on 127.0.0.1, serving from a thread; returns it
    (stop() ends it) and its URL. policy: the Content-Security-Policy sent,
    by default the folder's page's own."""
    policy = policy or page_policy(folder)
    server = Server(("127.0.0.1", port), functools.partial(Handler, directory=folder, policy=policy))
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
