#!/usr/bin/env python3
"""End-to-end walk through the internal player on a real X display.

Runs a private Icecast fed by ffmpeg (the engine's fixture), a playlist
server on 127.0.0.1 and the real tunelark binary with player=2, the WAV
output and a recordings folder of its own, under Xvfb with trayer. Through
the tray menu it opens the player window, starts a station, records while
the server changes the song title, stops, plays again, drags the volume
knob, opens the volume pop-up, starts a dead station, and quits while a
station plays. It checks the tone in the WAV file (frequency and length),
the titles in the order they were sent, one recording per title starting
at a frame header whose bytes are the stream's own, the error box of the
dead station, and that Quit leaves nothing running. Screenshots are kept.

Exit code 77 means skipped (a tool of the walk is missing).
"""

import argparse
import json
import os
import re
import shutil
import signal
import socket
import struct
import subprocess
import sys
import tempfile
import threading
import time
import urllib.request

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tray_walk import SKIP, Desktop, RecordingServer, TrayWalk, wait_for  # noqa: E402

GENRE_KEY = "TopTen"
TITLES = ["Lark Song One", "Dawn Chorus: Two?", "Meadow * Three"]
TITLE_SECONDS = 4.0
TONE_HZ = 440


class PlaylistServer(RecordingServer):
    """Answers /tone.pls with the Icecast tone and /dead.pls with a stream nobody serves."""

    def __init__(self, icecast_port, dead_port):
        bodies = {
            "/tone.pls": b"[playlist]\nNumberOfEntries=1\nFile1=http://127.0.0.1:%d/tone.mp3\nTitle1=Tone\n"
                         % icecast_port,
            "/dead.pls": b"[playlist]\nFile1=http://127.0.0.1:%d/gone.mp3\n" % dead_port,
        }
        super().__init__(lambda path: ("audio/x-scpls", bodies[path]) if path in bodies else None)


class Icecast:
    def __init__(self, fixture, state, burst=True):
        self.fixture = fixture
        self.state = state
        subprocess.run([sys.executable, fixture, "start", state, "--mounts", "mp3"] + ([] if burst else ["--no-burst"]),
                       check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=60)
        with open(os.path.join(state, "server.json")) as f:
            self.port = json.load(f)["port"]

    def title(self, song):
        subprocess.run([sys.executable, self.fixture, "title", self.state, "/tone.mp3", song], check=True, timeout=20)

    def close(self):
        subprocess.run([sys.executable, self.fixture, "stop", self.state], timeout=60)


class Listener:
    """A second listener of the mount, keeping the audio bytes it gets."""

    def __init__(self, port):
        self.audio = bytearray()
        self.stopping = False
        self.sock = socket.create_connection(("127.0.0.1", port), timeout=10)
        self.sock.sendall(b"GET /tone.mp3 HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n")
        head = b""
        while b"\r\n\r\n" not in head:
            head += self.sock.recv(1)
        self.thread = threading.Thread(target=self.run, daemon=True)
        self.thread.start()

    def run(self):
        while not self.stopping:
            try:
                data = self.sock.recv(65536)
            except OSError:
                return
            if not data:
                return
            self.audio += data

    def close(self):
        self.stopping = True
        self.sock.close()
        self.thread.join(timeout=5)


MPEG1_L3_KBPS = [0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320]


class PlayerTrayWalk(TrayWalk):
    """The tray walk with the player's own windows left out of the menu count."""

    def __init__(self, desktop, app):
        self.own_windows = set()
        super().__init__(desktop, app)

    def popups(self):
        return [w for w in super().popups() if w not in self.own_windows]


class SessionBus:
    """A private session bus with a monitor of the media player's property changes."""

    def __init__(self, workdir):
        self.daemon = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address"],
                                       stdout=subprocess.PIPE, text=True)
        self.address = self.daemon.stdout.readline().strip()
        self.log_path = os.path.join(workdir, "mpris.log")
        self.monitor = subprocess.Popen(
            ["dbus-monitor", "--address", self.address,
             "type='signal',interface='org.freedesktop.DBus.Properties',path='/org/mpris/MediaPlayer2'"],
            stdout=open(self.log_path, "w"), stderr=subprocess.DEVNULL)

    def changes(self, name):
        """The values a property took in the PropertiesChanged signals, in order."""
        with open(self.log_path) as f:
            text = f.read()
        return re.findall(r'string "%s"\s+variant\s+string "([^"]*)"' % re.escape(name), text)

    def call(self, method):
        """A method of the media player's Player interface; True when it replied."""
        # As a session-bus client: dbus-send --address does not register on
        # the bus, so no reply could reach it.
        result = subprocess.run(["dbus-send", "--session", "--print-reply", "--reply-timeout=5000",
                                 "--dest=org.mpris.MediaPlayer2.tunelark", "/org/mpris/MediaPlayer2",
                                 "org.mpris.MediaPlayer2.Player." + method],
                                env=dict(os.environ, DBUS_SESSION_BUS_ADDRESS=self.address),
                                capture_output=True, text=True, timeout=10)
        if result.returncode != 0:
            print("media player %s: %s" % (method, result.stderr.strip()))
        return result.returncode == 0

    def close(self):
        for process in (self.monitor, self.daemon):
            process.terminate()
            process.wait(timeout=10)


def mp3_frame_length(data, at):
    if at + 4 > len(data) or data[at] != 0xFF or (data[at + 1] & 0xFE) != 0xFA:
        return 0
    rate = data[at + 2] >> 4
    sr = (data[at + 2] >> 2) & 3
    if rate in (0, 15) or sr == 3:
        return 0
    return 144 * MPEG1_L3_KBPS[rate] * 1000 // [44100, 48000, 32000][sr] + ((data[at + 2] >> 1) & 1)


def wav_tone(path):
    """(seconds, Hz) of the 16-bit WAV at path, measured from its zero crossings."""
    with open(path, "rb") as f:
        data = f.read()
    if len(data) < 44 or data[:4] != b"RIFF":
        return 0.0, 0.0
    channels, rate = struct.unpack_from("<HI", data, 22)
    samples = (len(data) - 44) // 2 // channels
    left = struct.unpack_from("<%dh" % samples, data, 44) if channels == 1 else \
        struct.unpack_from("<%dh" % (samples * channels), data, 44)[::channels]
    loud = [i for i, v in enumerate(left) if abs(v) > 500]
    if not loud:
        return samples / rate, 0.0
    first, last = loud[0], loud[-1]
    crossings = sum(1 for i in range(first + 1, last) if left[i - 1] < 0 <= left[i])
    return (last - first) / rate, crossings * rate / max(1, last - first)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bin-dir", required=True)
    parser.add_argument("--icecast-fixture", required=True)
    parser.add_argument("--shot", required=True, help="path of the screenshots (suffixes are added)")
    args = parser.parse_args()

    missing = [tool for tool in ("Xvfb", "trayer", "xdotool", "import", "icecast2", "ffmpeg",
                                 "dbus-daemon", "dbus-monitor", "dbus-send")
               if not shutil.which(tool)]
    if missing:
        print("SKIPPED: the player walk needs " + ", ".join(missing), flush=True)
        return SKIP

    shot_base = os.path.splitext(args.shot)[0]
    with tempfile.TemporaryDirectory(prefix="tunelark-player-") as workdir:
        os.chmod(workdir, 0o755)  # icecast runs as another user
        state = os.path.join(workdir, "icecast")
        os.makedirs(state)
        icecast = Icecast(args.icecast_fixture, state)
        dead = socket.socket()
        dead.bind(("127.0.0.1", 0))  # bound, never listening: connections are refused
        server = PlaylistServer(icecast.port, dead.getsockname()[1])
        desktop = Desktop()
        bus = SessionBus(workdir)
        app = None
        failures = []
        try:
            installation = os.path.join(workdir, "installation")
            shutil.copytree(args.bin_dir, installation)
            wav = os.path.join(workdir, "out.wav")
            recordings = os.path.join(workdir, "recordings")
            with open(os.path.join(installation, "site.cfg"), "w") as f:
                f.write("directory=http://127.0.0.1:9\naudio_output=wav:%s\nrecordings=%s\n" % (wav, recordings))
            home = os.path.join(workdir, "home")
            user = os.path.join(home, ".config", "velquor", "vek")
            os.makedirs(os.path.join(user, "data"))
            with open(os.path.join(user, "settings.cfg"), "w") as f:
                f.write("player=2\r\nvolume=10000\r\nplayerwin_left=6000\r\nplayerwin_top=4500\r\n")
            with open(os.path.join(user, "data", GENRE_KEY + ".dat"), "wb") as f:
                f.write(b"Tone FM%%#$http://127.0.0.1:%d/tone.pls\r\nDead Air%%#$http://127.0.0.1:%d/dead.pls\r\n"
                        % (server.port, server.port))
            runtime = os.path.join(workdir, "runtime")
            os.makedirs(runtime, mode=0o700)
            messages = os.path.join(workdir, "messages.log")
            env = dict(desktop.env, HOME=home, XDG_RUNTIME_DIR=runtime, QT_QPA_PLATFORM="xcb", LC_ALL="C.UTF-8",
                       TUNELARK_MESSAGE_LOG=messages)
            for name in ("XDG_CONFIG_HOME", "WAYLAND_DISPLAY", "TUNELARK_AUDIO_OUTPUT"):
                env.pop(name, None)
            # A bus without a StatusNotifierWatcher: the tray icon still embeds
            # in trayer, and the media player is there for the desktop's controls.
            env["DBUS_SESSION_BUS_ADDRESS"] = bus.address
            log = open(os.path.join(workdir, "tunelark.log"), "w")
            app = subprocess.Popen([os.path.join(installation, "tunelark"), "-nos"], env=env,
                                   stdout=log, stderr=subprocess.STDOUT)
            walk = PlayerTrayWalk(desktop, app)

            def player_menu(*keys):
                """Tray click, Player submenu, then keys (the first item, Play, is active)."""
                walk.click_icon()
                desktop.xdotool("key", "Down", "Down", "Down", "Right")  # Genres, Bandwidth, Player
                walk.wait_popups(2)
                desktop.xdotool("key", *keys)

            def start_station(ups):
                stations = walk.open_top_genre()
                del stations
                desktop.xdotool("key", *(["Down"] * ups), "Return")
                walk.wait_popups(0)

            def player_window():
                windows = [w for w in walk.popups() if desktop.geometry(w).get("WIDTH") == 325]
                return windows[0] if windows else None

            def window_name(window):
                return desktop.xdotool("getwindowname", window).strip()

            # The station first: Play and Stop are disabled until a playlist exists.
            icecast.title(TITLES[0])
            start_station(0)
            # "Open Window" is the third item of the Player menu after Play and Stop.
            player_menu("Down", "Down", "Down", "Return")
            window = wait_for("the player window", player_window)
            walk.own_windows.add(window)
            geometry = desktop.geometry(window)
            if (geometry["X"], geometry["Y"]) != (400, 300):
                failures.append("player window at %d,%d, expected 400,300 from the settings"
                                % (geometry["X"], geometry["Y"]))
            # Record on: the button right of the menu button.
            desktop.xdotool("mousemove", "--window", window, "314", "27", "click", "1")
            wait_for("the tone in the WAV file", lambda: os.path.exists(wav) and os.path.getsize(wav) > 176400)
            wait_for("the first title", lambda: window_name(window) == TITLES[0])
            listener = Listener(icecast.port)
            shown = [TITLES[0]]
            for title in TITLES[1:]:
                time.sleep(TITLE_SECONDS)
                icecast.title(title)
                wait_for("the title " + title, lambda t=title: window_name(window) == t, deadline=20)
                shown.append(title)
            desktop.screenshot(shot_base + "-playing.png")
            time.sleep(TITLE_SECONDS)
            icecast.title("After")
            wait_for("the last title", lambda: window_name(window) == "After", deadline=20)
            time.sleep(1)
            listener.close()

            # Stop from the menu: the WAV stops growing.
            player_menu("Down", "Return")
            time.sleep(1.5)
            stopped = os.path.getsize(wav)
            time.sleep(1.5)
            if os.path.getsize(wav) != stopped:
                failures.append("the WAV still grew after Stop")
            # Play again with the window's own play button.
            desktop.xdotool("mousemove", "--window", window, "244", "27", "click", "1")
            wait_for("playback after Play", lambda: os.path.getsize(wav) > stopped + 88200, deadline=20)

            # The desktop's media controls: the titles came in order (the station's
            # name stands for the title until the stream sends one), Stop and Play work.
            sent = bus.changes("xesam:title")
            mpris_titles = [t for i, t in enumerate(sent) if t != "Tone FM" and (i == 0 or t != sent[i - 1])]
            if mpris_titles[:len(TITLES) + 1] != TITLES + ["After"]:
                failures.append("media player titles %s, expected %s" % (mpris_titles, TITLES + ["After"]))
            if not bus.call("Stop"):
                failures.append("the media player's Stop got no reply")
            wait_for("Stopped on the bus", lambda: bus.changes("PlaybackStatus")[-1:] == ["Stopped"])
            time.sleep(1.5)
            stopped = os.path.getsize(wav)
            time.sleep(1.5)
            if os.path.getsize(wav) != stopped:
                failures.append("the WAV still grew after the media player's Stop")
            if not bus.call("Play"):
                failures.append("the media player's Play got no reply")
            wait_for("playback after the media player's Play", lambda: os.path.getsize(wav) > stopped + 88200,
                     deadline=20)
            wait_for("Playing on the bus", lambda: bus.changes("PlaybackStatus")[-1:] == ["Playing"])

            # The volume knob: a click at the far left of the bar, then a drag to the right.
            desktop.xdotool("mousemove", "--window", window, "118", "30", "click", "1")
            desktop.xdotool("mousemove", "--window", window, "120", "30", "mousedown", "1")
            for x in range(122, 180, 4):
                desktop.xdotool("mousemove", "--window", window, str(x), "30")
            desktop.xdotool("mouseup", "1")
            desktop.screenshot(shot_base + "-knob.png")

            # The volume pop-up: "Volume" is the fourth item of the Player menu.
            player_menu("Down", "Down", "Return")
            volume = wait_for("the volume pop-up", lambda: [w for w in walk.popups()
                                                           if desktop.geometry(w).get("WIDTH") == 166])[0]
            walk.own_windows.add(volume)
            desktop.screenshot(shot_base + "-volume.png")
            # Another window becomes the active one: the pop-up hides.
            desktop.xdotool("windowactivate", "--sync", window)
            desktop.xdotool("windowfocus", "--sync", window)
            wait_for("the pop-up to hide", lambda: volume not in desktop.search("--onlyvisible", "--class", "tunelark"))

            # A dead station: "not playing" and the error box.
            start_station(1)
            wait_for("not playing", lambda: window_name(window) == "not playing", deadline=20)
            wait_for("the error box", lambda: os.path.exists(messages) and "Can't play the stream" in open(messages).read())
            desktop.screenshot(shot_base + "-dead.png")

            # Quit while a station plays: the program ends, the last recording is complete.
            start_station(0)
            wait_for("playing again", lambda: window_name(window) in TITLES + ["After"], deadline=20)
            walk.click_icon()
            desktop.xdotool("key", "Up", "Return")  # "Quit" is the last item
            app.wait(timeout=20)
            if app.returncode != 0:
                failures.append("tunelark ended with code %d" % app.returncode)

            duration, hz = wav_tone(wav)
            if abs(hz - TONE_HZ) > 5:
                failures.append("the WAV holds %.1f Hz, expected %d" % (hz, TONE_HZ))
            if duration < 3 * TITLE_SECONDS:
                failures.append("the WAV holds %.1f s of tone" % duration)
            failures += check_recordings(recordings, bytes(listener.audio))
            print("shown titles: %s; tone %.1f Hz for %.1f s" % (shown, hz, duration))
            if failures:
                print("FAILED:\n  " + "\n  ".join(failures))
                with open(os.path.join(workdir, "tunelark.log")) as f:
                    print("tunelark's output:\n" + f.read()[-4000:])
                return 1
            print("walk passed; screenshots: %s-*.png" % shot_base)
            return 0
        except AssertionError:
            desktop.screenshot(shot_base + "-failed.png")
            print("screen at the failure: " + shot_base + "-failed.png")
            with open(os.path.join(workdir, "tunelark.log")) as f:
                print("tunelark's output:\n" + f.read()[-4000:])
            if os.path.exists(os.path.join(workdir, "messages.log")):
                print("messages:\n" + open(os.path.join(workdir, "messages.log")).read())
            print("media player states %s, titles %s" % (bus.changes("PlaybackStatus"), bus.changes("xesam:title")))
            raise
        finally:
            if app is not None and app.poll() is None:
                app.send_signal(signal.SIGTERM)
                try:
                    app.wait(timeout=15)
                except subprocess.TimeoutExpired:
                    app.kill()
                    app.wait()
            desktop.close()
            bus.close()
            server.close()
            icecast.close()
            dead.close()


def check_recordings(folder, heard):
    """One file per title, each from a frame header, each a piece of the stream as a listener got it."""
    failures = []
    names = sorted(os.listdir(folder)) if os.path.isdir(folder) else []
    expected = sorted(["Dawn Chorus Two.mp3", "Lark Song One.mp3", "Meadow  Three.mp3", "After.mp3"])
    if names != expected:
        return ["recordings %r, expected %r" % (names, expected)]
    for name in names:
        with open(os.path.join(folder, name), "rb") as f:
            data = f.read()
        length = mp3_frame_length(data, 0)
        if not length or not mp3_frame_length(data, length):
            failures.append("%s does not start with two MP3 frames" % name)
    # A title recorded whole lies in the second listener's bytes as one piece.
    for name in ("Dawn Chorus Two.mp3", "Meadow  Three.mp3"):
        with open(os.path.join(folder, name), "rb") as f:
            data = f.read()
        if len(data) < 3 * 16000:
            failures.append("%s holds only %d bytes" % (name, len(data)))
        elif heard.find(data) < 0:
            failures.append("%s (%d bytes) is not a piece of the stream" % (name, len(data)))
    return failures


if __name__ == "__main__":
    try:
        sys.exit(main())
    except AssertionError as error:
        print("FAILED: %s" % error)
        sys.exit(1)
