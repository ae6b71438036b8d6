#!/usr/bin/env python3
"""A station directory on 127.0.0.1 for end-to-end runs and benchmarks.

Serves pages from a folder and logs every request target, one per line:
  /directory/index.phtml?sgenre=KEY&...  ROOT/sgenre/KEY.html
  /directory/index.phtml?s=TERM&...      ROOT/s/TERM.html (TERM decoded; "/" and "\\" become "_")
  any other path                         ROOT/playlists/NAME when the query has file=NAME
                                         and that file exists, else ROOT/<path>
A missing page is answered with 404 and a page without stations.

ROOT/routes.json (optional) changes single routes, keyed like the page names
without ".html":
  {"sgenre/Funk": {"delay": 2.5}, "sgenre/Metal": {"fail": true}}
"delay" answers after that many seconds, "fail" closes the connection
without an answer (a failed transfer). Further keys shape the answer:
  "gzip": true                 send the body gzip-compressed (Content-Encoding: gzip)
  "chunked": true              chunked transfer instead of Content-Length
  "truncate": N                send only the first N bytes of the (compressed) body, then close
  "announce": N                announce N bytes as Content-Length, whatever is sent
  "trickle": [BYTES, SECONDS]  send BYTES bytes every SECONDS seconds
  "body": TEXT                 answer TEXT instead of the page file (forged pages)

Prints "PORT <n>" once it listens (use --port 0 for a free port).
"""

import argparse
import gzip
import json
import os
import sys
import time
from http.server import BaseHTTPRequestHandler
from urllib.parse import parse_qs, urlsplit

from fixture_server import LoggingServer, serve

NOT_FOUND_PAGE = b"<html><body>No stations found</body></html>"


def safe_name(text):
    return text.replace("/", "_").replace("\\", "_").replace("\0", "_")


class DirectoryHandler(BaseHTTPRequestHandler):
    server_version = "DirectoryFixture/1"

    def log_message(self, format, *args):  # the request log replaces the console log
        pass

    def route_of(self, target):
        """Route key and file for a request target."""
        parts = urlsplit(target)
        query = parse_qs(parts.query, keep_blank_values=True)
        if parts.path == "/directory/index.phtml":
            if "sgenre" in query:
                key = "sgenre/" + safe_name(query["sgenre"][0])
            else:
                key = "s/" + safe_name(query.get("s", [""])[0])
            return key, os.path.join(self.server.root, key + ".html")
        if "file" in query:
            playlist = os.path.join(self.server.root, "playlists", safe_name(query["file"][0]))
            if os.path.isfile(playlist):
                return "playlists/" + safe_name(query["file"][0]), playlist
        relative = parts.path.lstrip("/")
        return relative, os.path.join(self.server.root, relative)

    def do_GET(self):
        self.server.log_request_target(self.path)
        key, path = self.route_of(self.path)
        behaviour = self.server.routes().get(key, {})
        if behaviour.get("delay"):
            time.sleep(float(behaviour["delay"]))
        if behaviour.get("fail"):
            self.close_connection = True
            return
        if "body" in behaviour:
            body, status = behaviour["body"].encode("utf-8", "surrogateescape"), 200
        else:
            body, status = self.read_inside_root(path)
        if behaviour.get("gzip"):
            body = gzip.compress(body)
        sent = body[: int(behaviour["truncate"])] if "truncate" in behaviour else body
        chunked = bool(behaviour.get("chunked"))
        self.send_response(status)
        self.send_header("Content-Type", content_type(path))
        if behaviour.get("gzip"):
            self.send_header("Content-Encoding", "gzip")
        if chunked:
            self.send_header("Transfer-Encoding", "chunked")
        else:
            self.send_header("Content-Length", str(behaviour.get("announce", len(body))))
        self.send_header("Connection", "close")
        self.end_headers()
        step, pause = behaviour.get("trickle", [len(sent) or 1, 0])
        try:
            for at in range(0, len(sent), int(step)):
                piece = sent[at : at + int(step)]
                self.wfile.write(b"%x\r\n%s\r\n" % (len(piece), piece) if chunked else piece)
                self.wfile.flush()
                if pause:
                    time.sleep(float(pause))
            if chunked and len(sent) == len(body):
                self.wfile.write(b"0\r\n\r\n")
        except (BrokenPipeError, ConnectionResetError):
            pass  # the client gave up

    def read_inside_root(self, path):
        real = os.path.realpath(path)
        if os.path.commonpath([real, self.server.root]) != self.server.root or not os.path.isfile(real):
            return NOT_FOUND_PAGE, 404
        with open(real, "rb") as page:
            return page.read(), 200


def content_type(path):
    if path.endswith(".pls"):
        return "audio/x-scpls"
    if path.endswith(".m3u"):
        return "audio/x-mpegurl"
    return "text/html; charset=utf-8"


class DirectoryServer(LoggingServer):
    def __init__(self, port, root, log_path):
        super().__init__(port, DirectoryHandler, log_path)
        self.root = os.path.realpath(root)

    def routes(self):
        try:
            with open(os.path.join(self.root, "routes.json"), encoding="utf-8") as routes:
                return json.load(routes)
        except (OSError, ValueError):
            return {}


def main():
    parser = argparse.ArgumentParser(description="Station directory fixture on 127.0.0.1")
    parser.add_argument("--root", required=True, help="folder with the pages")
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--log", help="file that gets every request target")
    args = parser.parse_args()
    return serve(DirectoryServer(args.port, args.root, args.log))


if __name__ == "__main__":
    sys.exit(main())
