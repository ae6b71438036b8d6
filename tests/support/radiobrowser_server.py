#!/usr/bin/env python3
"""The radio-browser station service on 127.0.0.1 for end-to-end runs and benchmarks.

Serves the stations of a JSON file (an array of station objects as the
service sends them) the way the service answers, and logs every request
target, one per line:
  /json/servers                       this server as the only mirror
  /json/stations/search?...           tag (exact with tagExact=true, else part of a tag),
                                      name (part of the name, any case), bitrateMax,
                                      hidebroken, order=clickcount, reverse, limit
  /json/stations/topclick/N           the N most clicked stations that passed their check
  /json/url/UUID                      counts a click on the station, answers its addresses
  a station's own address on this server  an empty playlist (the walks start no stream)
Anything else is answered with 404 and an empty array. In the stations'
addresses "{self}" stands for this server's own address.

Prints "PORT <n>" once it listens (use --port 0 for a free port).
"""

import argparse
import json
import sys
import threading
from http.server import BaseHTTPRequestHandler
from urllib.parse import parse_qs, unquote, urlsplit

from fixture_server import LoggingServer, serve


def as_int(text, default):
    try:
        return int(text)
    except (TypeError, ValueError):
        return default


def station_tags(station):
    return [tag.strip().lower() for tag in str(station.get("tags", "")).split(",") if tag.strip()]


def search(stations, query):
    def first(name, default=""):
        return query.get(name, [default])[0]

    found = list(stations)
    if "tag" in query:
        tag = first("tag").lower()
        exact = first("tagExact", "false") == "true"
        found = [s for s in found
                 if any(t == tag if exact else tag in t for t in station_tags(s))]
    if "name" in query:
        name = first("name").lower()
        found = [s for s in found if name in str(s.get("name", "")).lower()]
    if "bitrateMax" in query:
        most = as_int(first("bitrateMax"), 1000000)
        found = [s for s in found if as_int(s.get("bitrate"), 0) <= most]
    if first("hidebroken", "false") == "true":
        found = [s for s in found if s.get("lastcheckok") == 1]
    if first("order") == "clickcount":
        found.sort(key=lambda s: as_int(s.get("clickcount"), 0), reverse=first("reverse", "false") == "true")
    limit = as_int(first("limit"), 100000)
    return found[:max(limit, 0)]


def top_clicked(stations, count):
    checked = [s for s in stations if s.get("lastcheckok") == 1]
    checked.sort(key=lambda s: as_int(s.get("clickcount"), 0), reverse=True)
    return checked[:max(count, 0)]


class ServiceHandler(BaseHTTPRequestHandler):
    server_version = "RadioBrowserFixture/1"

    def log_message(self, format, *args):  # the request log replaces the console log
        pass

    def answer(self):
        parts = urlsplit(self.path)
        query = parse_qs(parts.query, keep_blank_values=True)
        stations = self.server.stations
        if parts.path == "/json/servers":
            return 200, [{"name": "127.0.0.1:%d" % self.server.server_address[1], "ip": "127.0.0.1"}]
        if parts.path == "/json/stations/search":
            return 200, search(stations, query)
        if parts.path.startswith("/json/stations/topclick/"):
            return 200, top_clicked(stations, as_int(parts.path.rsplit("/", 1)[1], 0))
        if parts.path.startswith("/json/url/"):
            uuid = unquote(parts.path[len("/json/url/"):])
            for station in stations:
                if station.get("stationuuid") == uuid:
                    with self.server.lock:
                        station["clickcount"] = as_int(station.get("clickcount"), 0) + 1
                        self.server.answers.clear()
                    return 200, {"ok": True, "message": "retrieved station url", "stationuuid": uuid,
                                 "name": station.get("name"), "url": station.get("url_resolved")}
            return 200, {"ok": False, "message": "station not found"}
        return 404, []

    def own_station_playlist(self):
        address = self.server.own + self.path
        if not any(address in (s.get("url"), s.get("url_resolved")) for s in self.server.stations):
            return None
        return b"[playlist]\r\nNumberOfEntries=0\r\nVersion=2\r\n"

    def do_GET(self):
        self.server.log_request_target(self.path)
        playlist = self.own_station_playlist()
        if playlist is not None:
            self.send_response(200)
            self.send_header("Content-Type", "audio/x-scpls")
            self.send_header("Content-Length", str(len(playlist)))
            self.send_header("Connection", "close")
            self.end_headers()
            self.wfile.write(playlist)
            return
        if self.path.startswith("/json/url/"):
            status, value = self.answer()
            body = json.dumps(value).encode("utf-8")
        else:
            status, body = self.server.answer_of(self.path, self.answer)
        self.send_response(status)
        self.send_header("Content-Type", "application/json; charset=utf-8")
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Connection", "close")
        self.end_headers()
        self.wfile.write(body)


class ServiceServer(LoggingServer):
    def __init__(self, port, stations, log_path):
        super().__init__(port, ServiceHandler, log_path)
        self.stations = stations
        self.lock = threading.Lock()
        self.answers = {}  # encoded answers by request target, until the next click

    def answer_of(self, target, make):
        with self.lock:
            if target not in self.answers:
                status, value = make()
                self.answers[target] = status, json.dumps(value).encode("utf-8")
            return self.answers[target]


def main():
    parser = argparse.ArgumentParser(description="radio-browser service fixture on 127.0.0.1")
    parser.add_argument("--stations", required=True, help="JSON file with the station array")
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--log", help="file that gets every request target")
    args = parser.parse_args()
    with open(args.stations, encoding="utf-8") as source:
        stations = [s for s in json.load(source) if isinstance(s, dict)]
    server = ServiceServer(args.port, stations, args.log)
    own = "http://127.0.0.1:%d" % server.server_address[1]
    server.own = own
    for station in stations:
        for field in ("url", "url_resolved"):
            if isinstance(station.get(field), str):
                station[field] = station[field].replace("{self}", own)
    return serve(server)


if __name__ == "__main__":
    sys.exit(main())
