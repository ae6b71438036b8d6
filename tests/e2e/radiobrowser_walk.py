#!/usr/bin/env python3
"""A new user's first reload, against the radio-browser service on 127.0.0.1.

The installation's site.cfg names only the service's address, as a fresh
installation names none of a page directory: the real tunelark binary on
Xvfb with trayer reloads "Top 25 Streams" from radiobrowser_server.py, the
genre's cache file gets the stations, and starting one counts its click.

Exit code 77 means skipped (a tool of the walk is missing).
"""

import argparse
import json
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import Session, TrayWalk, need_tools, read, run, wait_for  # noqa: E402

SERVICE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support", "radiobrowser_server.py")
STATIONS = [("Lark FM", 900), ("Dawn Chorus Radio", 800), ("Meadow Jazz", 700)]
SETTINGS = ("genre=1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1\r\nbitrate=0\r\nshowsplash=0\r\n"
            "showreloadallwindow=0\r\nmaxentry=20\r\nmaxchar=50\r\nreloadonstartup=0\r\nlanguage=0\r\n"
            "player=2\r\nleftmouse=0\r\nrightmouse=0\r\n")  # player 2: a started station goes nowhere


def uuid(n):
    return "9617a958-0601-11e8-ae97-52543be04c%02d" % n


class Service:
    """radiobrowser_server.py with the stations above; every request target logged."""

    def __init__(self, workdir):
        self.log = os.path.join(workdir, "service.log")
        stations = os.path.join(workdir, "stations.json")
        with open(stations, "w") as f:
            json.dump([{"stationuuid": uuid(n), "name": name, "url": "{self}/listen.pls",
                        "url_resolved": "{self}/live%d.mp3" % n, "codec": "MP3", "bitrate": 128,
                        "hls": 0, "lastcheckok": 1, "clickcount": clicks, "tags": "jazz"}
                       for n, (name, clicks) in enumerate(STATIONS, start=1)], f)
        self.process = subprocess.Popen([sys.executable, SERVICE, "--stations", stations, "--log", self.log],
                                        stdout=subprocess.PIPE, text=True)
        self.port = int(self.process.stdout.readline().split()[1])

    def requests(self):
        try:
            with open(self.log) as f:
                return f.read().splitlines()
        except OSError:
            return []

    def close(self):
        self.process.terminate()
        self.process.wait(timeout=10)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bin-dir", required=True)
    parser.add_argument("--shot", help="where to keep the screen at a failure")
    args = parser.parse_args()
    need_tools()

    with Session("tunelark-rb-", shot=args.shot) as session:
        service = session.add(Service(session.workdir))
        program = session.start(args.bin_dir, arguments=["-nos"],
                                site_cfg="radiobrowser=http://127.0.0.1:%d\n" % service.port, settings=SETTINGS)
        session.reporters.append(lambda: print("service got %r" % service.requests()))

        walk = TrayWalk(session)
        walk.open_top_genre()
        walk.keys("Up", "Return")  # "Reload", the last item
        cache = program.user_file("data", "TopTen.dat")
        wait_for("the cache file", lambda: os.path.exists(cache) and read(cache).count(b"\r\n") == len(STATIONS))
        walk.wait_windows(0)
        walk.wait_normal_look()

        walk.open_top_genre()
        walk.keys("Return")  # the first station, the most clicked
        click = "/json/url/" + uuid(1)
        wait_for("the click and the station", lambda: len(service.requests()) >= 4)
        walk.wait_windows(0)

        failures = []
        # The station's address is fetched too, here from the service itself,
        # while the click goes out beside it.
        requests = service.requests()
        if requests[:2] != ["/json/servers", "/json/stations/topclick/20"] or \
                sorted(requests[2:]) != sorted([click, "/live1.mp3"]):
            failures.append("service got %r" % requests)
        expected_cache = b"".join(b"%s%%#$http://127.0.0.1:%d/live%d.mp3\r\n" % (name.encode(), service.port, n)
                                  for n, (name, _) in enumerate(STATIONS, start=1))
        if read(cache) != expected_cache:
            failures.append("cache file holds %r, expected %r" % (read(cache), expected_cache))
        if failures:
            raise AssertionError("\n  " + "\n  ".join(failures))
        print("walk passed")
        return 0


if __name__ == "__main__":
    run(main)
