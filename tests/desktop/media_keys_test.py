#!/usr/bin/env python3
"""The media keys against the real program on a private session bus.

The program runs offscreen with the null audio output and the internal
player; its favorites are three stations of a stream server on 127.0.0.1.
tunelark.ini names the station played last: after the start CanPlay is
true and Play plays it; Next and Previous step through the favorites round
their ends; the station stepped to last is kept in tunelark.ini and played
by Play after the next start.

Exit code 77 means skipped (dbus-daemon, dbus-send or ffmpeg is missing).
"""

import argparse
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from harness import DEADLINE, SKIP, wait_for  # noqa: E402

SERVICE = "org.mpris.MediaPlayer2.tunelark"
PATH = "/org/mpris/MediaPlayer2"
PLAYER = "org.mpris.MediaPlayer2.Player"


class StreamServer:
    """Playlists /<name>.pls, each naming the endless MP3 stream /<name>.mp3."""

    def __init__(self, tone):
        self.requests = []
        owner = self

        class Handler(BaseHTTPRequestHandler):
            protocol_version = "HTTP/1.0"

            def do_GET(self):
                owner.requests.append(self.path)
                name, ext = os.path.splitext(self.path)
                if ext == ".pls":
                    body = b"[playlist]\nNumberOfEntries=1\nFile1=http://127.0.0.1:%d%s.mp3\n" % (owner.port, name.encode())
                    self.send_response(200)
                    self.send_header("Content-Type", "audio/x-scpls")
                    self.send_header("Content-Length", str(len(body)))
                    self.end_headers()
                    self.wfile.write(body)
                elif ext == ".mp3":
                    self.send_response(200)
                    self.send_header("Content-Type", "audio/mpeg")
                    self.send_header("icy-name", name[1:])
                    self.end_headers()
                    at = 0
                    try:
                        while not owner.stopping:
                            self.wfile.write(tone[at:at + 8192])
                            at = (at + 8192) % (len(tone) - 8192)
                            time.sleep(0.2)  # about twice the stream's own pace
                    except OSError:
                        pass
                else:
                    self.send_response(404)
                    self.end_headers()

            def log_message(self, *args):
                pass

        self.stopping = False
        self.httpd = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.httpd.daemon_threads = True
        self.port = self.httpd.server_address[1]
        threading.Thread(target=self.httpd.serve_forever, daemon=True).start()

    def address(self, name):
        return "http://127.0.0.1:%d/%s.pls" % (self.port, name)

    def close(self):
        self.stopping = True
        self.httpd.shutdown()
        self.httpd.server_close()


class Bus:
    def __init__(self):
        self.daemon = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address"],
                                       stdout=subprocess.PIPE, text=True)
        self.address = self.daemon.stdout.readline().strip()
        if not self.address:
            raise AssertionError("dbus-daemon did not start")

    def send(self, *arguments):
        """dbus-send to the media player as a client of the bus; its reply, or None."""
        result = subprocess.run(["dbus-send", "--session", "--print-reply", "--reply-timeout=20000",
                                 "--dest=" + SERVICE, PATH, *arguments],
                                env=dict(os.environ, DBUS_SESSION_BUS_ADDRESS=self.address),
                                capture_output=True, text=True, timeout=30)
        return result.stdout if result.returncode == 0 else None

    def get(self, name, interface=PLAYER):
        return self.send("org.freedesktop.DBus.Properties.Get", "string:" + interface, "string:" + name)

    def flag(self, name, interface=PLAYER):
        reply = self.get(name, interface)
        return reply is not None and "boolean true" in reply

    def station(self):
        """The station the media player shows as playing; None when it does not play."""
        status = self.get("PlaybackStatus") or ""
        metadata = self.get("Metadata") or ""
        found = re.search(r'string "xesam:album"\s+variant\s+string "([^"]*)"', metadata)
        return found.group(1) if '"Playing"' in status and found else None

    def call(self, method, interface=PLAYER):
        if self.send(interface + "." + method) is None:
            raise AssertionError("the media player did not answer " + method)

    def close(self):
        self.daemon.terminate()
        self.daemon.wait(timeout=30)


class Program:
    """tunelark from a copy of the installation folder, offscreen, with HOME in folder."""

    def __init__(self, bin_dir, folder, bus):
        self.installation = os.path.join(folder, "installation")
        if not os.path.isdir(self.installation):
            shutil.copytree(bin_dir, self.installation)
            with open(os.path.join(self.installation, "site.cfg"), "w") as f:
                f.write("directory=http://127.0.0.1:9\naudio_output=null\n")
        home = os.path.join(folder, "home")
        runtime = os.path.join(folder, "runtime")
        os.makedirs(runtime, mode=0o700, exist_ok=True)
        env = dict(os.environ, HOME=home, XDG_RUNTIME_DIR=runtime, QT_QPA_PLATFORM="offscreen",
                   DBUS_SESSION_BUS_ADDRESS=bus.address, LC_ALL="C.UTF-8",
                   TUNELARK_MESSAGE_LOG=os.path.join(folder, "messages.log"))
        for name in ("XDG_CONFIG_HOME", "XDG_CACHE_HOME", "DISPLAY", "WAYLAND_DISPLAY", "TUNELARK_AUDIO_OUTPUT"):
            env.pop(name, None)
        self.log = open(os.path.join(folder, "tunelark.log"), "a")
        self.process = subprocess.Popen([os.path.join(self.installation, "tunelark"), "-nos"], env=env,
                                        stdout=self.log, stderr=subprocess.STDOUT)

    def quit(self):
        self.process.send_signal(signal.SIGTERM)
        self.process.wait(timeout=DEADLINE)
        self.log.close()
        return self.process.returncode

    def close(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        self.log.close()


def make_tone(folder):
    path = os.path.join(folder, "tone.mp3")
    subprocess.run(["ffmpeg", "-hide_banner", "-nostdin", "-loglevel", "error", "-y", "-f", "lavfi",
                    "-i", "sine=frequency=440:duration=10", "-c:a", "libmp3lame", "-b:a", "128k", path],
                   check=True, timeout=120)
    with open(path, "rb") as f:
        return f.read()


def walk(bin_dir, folder):
    server = StreamServer(make_tone(folder))
    bus = Bus()
    program = None
    try:
        user = os.path.join(folder, "home", ".config", "velquor", "vek")
        os.makedirs(os.path.join(user, "data"))
        with open(os.path.join(user, "settings.cfg"), "w", newline="") as f:
            f.write("player=2\r\nvolume=10000\r\n")
        with open(os.path.join(user, "data", "favs.dat"), "wb") as f:
            for name in ("Alpha", "Bravo", "Charlie"):
                f.write(("%s%%#$%s\r\n" % (name, server.address(name.lower()))).encode())
        ini = os.path.join(user, "tunelark.ini")
        with open(ini, "wb") as f:
            f.write(b"notify=0\r\nlaststation=Bravo\r\nlastaddress=" + server.address("bravo").encode() + b"\r\n")

        program = Program(bin_dir, folder, bus)
        wait_for("the media player on the bus", lambda: bus.get("CanPlay") is not None)
        assert bus.flag("CanPlay"), "CanPlay with a station played last time"
        assert bus.flag("CanRaise", "org.mpris.MediaPlayer2")
        assert not bus.flag("CanGoNext"), "CanGoNext before anything plays"

        bus.call("Play")
        wait_for("the station played last", lambda: bus.station() == "Bravo")
        assert bus.flag("CanGoNext") and bus.flag("CanGoPrevious"), "a favorite has neighbours"
        for method, station in (("Next", "Charlie"), ("Next", "Alpha"), ("Previous", "Charlie")):
            bus.call(method)
            wait_for("%s to play after %s" % (station, method), lambda: bus.station() == station)
        bus.call("Raise", "org.mpris.MediaPlayer2")
        wanted = ["/bravo.pls", "/charlie.pls", "/alpha.pls", "/charlie.pls"]
        playlists = [r for r in server.requests if r.endswith(".pls")]
        assert playlists == wanted, "playlists fetched %s, expected %s" % (playlists, wanted)
        assert program.quit() == 0, "the program ended with an error"
        with open(ini, "rb") as f:
            kept = f.read()
        assert kept.startswith(b"notify=0\r\n"), kept
        assert b"laststation=Charlie\r\nlastaddress=" + server.address("charlie").encode() + b"\r\n" in kept, kept

        # After the next start Play plays the station played last.
        program = Program(bin_dir, folder, bus)
        wait_for("the media player on the bus again", lambda: bus.get("CanPlay") is not None)
        bus.call("Play")
        wait_for("the station of the last run", lambda: bus.station() == "Charlie")
        assert program.quit() == 0
        program = None
    except AssertionError:
        if program is not None:
            program.close()
        with open(os.path.join(folder, "tunelark.log"), errors="replace") as f:
            print("tunelark's output:\n" + f.read()[-4000:])
        raise
    finally:
        if program is not None:
            program.close()
        bus.close()
        server.close()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bin-dir", required=True)
    args = parser.parse_args()
    missing = [tool for tool in ("dbus-daemon", "dbus-send", "ffmpeg") if not shutil.which(tool)]
    if missing:
        print("skipped: needs " + ", ".join(missing))
        return SKIP
    with tempfile.TemporaryDirectory(prefix="media-keys-") as folder:
        try:
            walk(args.bin_dir, folder)
        except AssertionError as error:
            print("FAILED: %s" % error)
            return 1
    print("media keys: passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
