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
import socket
import struct
import subprocess
import sys
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import RecordingServer, Session, TrayWalk, need_tools, run, wait_for  # noqa: E402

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


MONITOR = ("mpris.log", "type='signal',interface='org.freedesktop.DBus.Properties',path='/org/mpris/MediaPlayer2'")


class MediaPlayer:
    """The program's media player on the walk's session bus; the monitor logs its property changes."""

    def __init__(self, session):
        self.address = session.desktop.bus_address
        self.log_path = session.path(MONITOR[0])

    def changes(self, name):
        """The values a property took in the PropertiesChanged signals, in order."""
        with open(self.log_path) as f:
            text = f.read()
        return re.findall(r'string "%s"\s+variant\s+string "([^"]*)"' % re.escape(name), text)

    def call(self, method):
        """A method of the media player's Player interface; True when it replied."""
        # As a session-bus client: dbus-send --address does not register on
        # the bus, so no reply could reach it.
        result = subprocess.run(["dbus-send", "--session", "--print-reply", "--reply-timeout=20000",
                                 "--dest=org.mpris.MediaPlayer2.tunelark", "/org/mpris/MediaPlayer2",
                                 "org.mpris.MediaPlayer2.Player." + method],
                                env=dict(os.environ, DBUS_SESSION_BUS_ADDRESS=self.address),
                                capture_output=True, text=True, timeout=30)
        if result.returncode != 0:
            print("media player %s: %s" % (method, result.stderr.strip()))
        return result.returncode == 0

    def state(self):
        return (self.changes("PlaybackStatus") or [None])[-1]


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


def wav_size(path):
    return os.path.getsize(path) if os.path.exists(path) else 0


def wait_silent(wav, what):
    """Waits for the WAV file to stop growing; then it must stay as it is a while."""
    def settled():
        size = wav_size(wav)
        time.sleep(1.0)
        return (size,) if wav_size(wav) == size else None
    stopped = wait_for("the WAV to stop growing " + what, settled)[0]
    time.sleep(1.5)
    return [] if wav_size(wav) == stopped else ["the WAV still grew " + what]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bin-dir", required=True)
    parser.add_argument("--icecast-fixture", required=True)
    parser.add_argument("--shot", required=True, help="path of the screenshots (suffixes are added)")
    args = parser.parse_args()
    need_tools("icecast2", "ffmpeg", "dbus-monitor", "dbus-send")

    failures = []
    with Session("tunelark-player-", shot=args.shot, monitor=MONITOR) as session:
        workdir = session.workdir
        os.chmod(workdir, 0o755)  # icecast runs as another user
        state = session.path("icecast")
        os.makedirs(state)
        icecast = session.add(Icecast(args.icecast_fixture, state))
        dead = session.add(socket.socket())
        dead.bind(("127.0.0.1", 0))  # bound, never listening: connections are refused
        server = session.add(PlaylistServer(icecast.port, dead.getsockname()[1]))
        bus = MediaPlayer(session)
        desktop = session.desktop
        wav = session.path("out.wav")
        recordings = session.path("recordings")
        messages = session.path("messages.log")
        program = session.start(
            args.bin_dir, arguments=["-nos"],
            site_cfg="directory=http://127.0.0.1:9\naudio_output=wav:%s\nrecordings=%s\n" % (wav, recordings),
            settings="player=2\r\nvolume=10000\r\nplayerwin_left=6000\r\nplayerwin_top=4500\r\n",
            data={GENRE_KEY + ".dat": b"Tone FM%%#$http://127.0.0.1:%d/tone.pls\r\n"
                                      b"Dead Air%%#$http://127.0.0.1:%d/dead.pls\r\n" % (server.port, server.port)},
            # The bus has no StatusNotifierWatcher: the tray icon still embeds
            # in trayer, and the media player is there for the desktop's controls.
            env={"TUNELARK_MESSAGE_LOG": messages}, drop_env=("TUNELARK_AUDIO_OUTPUT",))
        session.reporters.append(lambda: print(
            "messages:\n" + (open(messages).read() if os.path.exists(messages) else "") +
            "media player states %s, titles %s" % (bus.changes("PlaybackStatus"), bus.changes("xesam:title"))))
        walk = TrayWalk(session)

        def player_menu(*keys):
            """Tray click, Player submenu, then keys (the first item, Play, is active)."""
            menu = walk.click_icon()
            walk.keys("Down", "Down", "Down", "Right")  # Genres, Bandwidth, Player
            walk.wait_new_menu([menu])
            walk.keys(*keys)

        def start_station(downs):
            walk.open_top_genre()
            walk.keys(*(["Down"] * downs), "Return")
            walk.wait_windows(0)

        def player_window():
            windows = [w for w in walk.windows() if desktop.geometry(w).get("WIDTH") == 325]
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
        wait_for("the tone in the WAV file", lambda: wav_size(wav) > 176400)
        # Record once the stream's first title is there, so the first file is
        # named after it whenever the stream sends its title.
        wait_for("the first title", lambda: window_name(window) == TITLES[0])
        listener = session.add(Listener(icecast.port))
        # Record on: the button right of the menu button.
        desktop.xdotool("mousemove", "--window", window, "314", "27", "click", "1")
        wait_for("the first recording", lambda: os.path.isdir(recordings) and os.listdir(recordings))
        shown = [TITLES[0]]
        for title in TITLES[1:]:
            time.sleep(TITLE_SECONDS)
            icecast.title(title)
            wait_for("the title " + title, lambda t=title: window_name(window) == t)
            shown.append(title)
        session.shot("playing")
        time.sleep(TITLE_SECONDS)
        icecast.title("After")
        wait_for("the last title", lambda: window_name(window) == "After")

        # Stop from the menu: the WAV stops growing.
        player_menu("Down", "Return")
        wait_for("Stopped on the bus", lambda: bus.state() == "Stopped")
        failures += wait_silent(wav, "after Stop")
        # Play again with the window's own play button.
        stopped = wav_size(wav)
        desktop.xdotool("mousemove", "--window", window, "244", "27", "click", "1")
        wait_for("playback after Play", lambda: wav_size(wav) > stopped + 88200)

        # The desktop's media controls: the titles came in order (the station's
        # name stands for the title until the stream sends one), Stop and Play work.
        sent = bus.changes("xesam:title")
        mpris_titles = [t for i, t in enumerate(sent) if t != "Tone FM" and (i == 0 or t != sent[i - 1])]
        if mpris_titles[:len(TITLES) + 1] != TITLES + ["After"]:
            failures.append("media player titles %s, expected %s" % (mpris_titles, TITLES + ["After"]))
        wait_for("Playing on the bus", lambda: bus.state() == "Playing")
        if not bus.call("Stop"):
            failures.append("the media player's Stop got no reply")
        wait_for("Stopped on the bus", lambda: bus.state() == "Stopped")
        failures += wait_silent(wav, "after the media player's Stop")
        stopped = wav_size(wav)
        if not bus.call("Play"):
            failures.append("the media player's Play got no reply")
        wait_for("playback after the media player's Play", lambda: wav_size(wav) > stopped + 88200)
        wait_for("Playing on the bus", lambda: bus.state() == "Playing")

        # The volume knob: a click at the far left of the bar, then a drag to the right.
        desktop.xdotool("mousemove", "--window", window, "118", "30", "click", "1")
        desktop.xdotool("mousemove", "--window", window, "120", "30", "mousedown", "1")
        for x in range(122, 180, 4):
            desktop.xdotool("mousemove", "--window", window, str(x), "30")
        desktop.xdotool("mouseup", "1")
        session.shot("knob")

        # The volume pop-up: "Volume" is the fourth item of the Player menu.
        player_menu("Down", "Down", "Return")
        volume = wait_for("the volume pop-up", lambda: [w for w in walk.windows()
                                                       if desktop.geometry(w).get("WIDTH") == 166])[0]
        walk.own_windows.add(volume)
        session.shot("volume")
        # Another window becomes the active one: the pop-up hides.
        desktop.xdotool("windowactivate", "--sync", window)
        desktop.xdotool("windowfocus", "--sync", window)
        wait_for("the pop-up to hide", lambda: volume not in desktop.search("--onlyvisible", "--class", "tunelark"))

        # A dead station: "not playing" and the error box.
        start_station(1)
        wait_for("not playing", lambda: window_name(window) == "not playing")
        wait_for("the error box", lambda: os.path.exists(messages) and "Can't play the stream" in open(messages).read())
        session.shot("dead")

        # Quit while a station plays: the program ends, the last recording is complete.
        start_station(0)
        wait_for("playing again", lambda: window_name(window) in TITLES + ["After"])
        walk.click_icon()
        walk.keys("Up", "Return")  # "Quit" is the last item
        code = program.wait()
        if code != 0:
            failures.append("tunelark ended with code %d" % code)

        duration, hz = wav_tone(wav)
        if abs(hz - TONE_HZ) > 5:
            failures.append("the WAV holds %.1f Hz, expected %d" % (hz, TONE_HZ))
        if duration < 3 * TITLE_SECONDS:
            failures.append("the WAV holds %.1f s of tone" % duration)
        listener.close()
        failures += check_recordings(recordings, bytes(listener.audio))
        print("shown titles: %s; tone %.1f Hz for %.1f s" % (shown, hz, duration))
        if failures:
            raise AssertionError("\n  " + "\n  ".join(failures))
        print("walk passed; screenshots: " + ", ".join(session.shots))
        return 0


def after_id3_tag(data):
    """The audio after the ID3v2 tag a recording begins with; None without one."""
    if len(data) < 10 or data[:3] != b"ID3":
        return None
    size = 0
    for byte in data[6:10]:
        size = size << 7 | (byte & 0x7F)
    return data[10 + size:]


def check_recordings(folder, heard):
    """One file per title, each from a frame header, each a piece of the stream as a listener got it."""
    failures = []
    names = sorted(os.listdir(folder)) if os.path.isdir(folder) else []
    # Record goes on while the stream's first title plays. Where the first
    # metadata block came before the press, the file holds the kept audio from
    # the stream's start and its name says the song began before; where the
    # press came first, the file starts at that block and is named plainly.
    first = [n for n in names if n.startswith("Lark Song One")]
    expected = sorted(["Dawn Chorus Two.mp3", "Meadow  Three.mp3", "After.mp3"] + first)
    if names != expected or first not in (["Lark Song One.mp3"], ["Lark Song One (part).mp3"]):
        return ["recordings %r, expected one file per title" % names]
    for name in names:
        with open(os.path.join(folder, name), "rb") as f:
            data = after_id3_tag(f.read())
        if data is None:
            failures.append("%s does not start with an ID3 tag" % name)
            continue
        length = mp3_frame_length(data, 0)
        if not length or not mp3_frame_length(data, length):
            failures.append("%s does not start with two MP3 frames" % name)
    # A title recorded whole lies in the second listener's bytes as one piece.
    for name in ("Dawn Chorus Two.mp3", "Meadow  Three.mp3"):
        with open(os.path.join(folder, name), "rb") as f:
            data = after_id3_tag(f.read()) or b""
        if len(data) < 3 * 16000:
            failures.append("%s holds only %d bytes" % (name, len(data)))
        elif heard.find(data) < 0:
            failures.append("%s (%d bytes) is not a piece of the stream" % (name, len(data)))
    return failures


if __name__ == "__main__":
    run(main)
