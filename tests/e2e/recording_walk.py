#!/usr/bin/env python3
"""End-to-end: recordings survive the program's sudden death.

The real tunelark binary (temporary HOME, player=2, null output, a
recordings folder of its own) plays a station of a private Icecast fed by
ffmpeg, on a fresh Xvfb with trayer. Recording on, the server sends the
titles "Song A", "Song B" and "Song A" again; while the third file is being
written the program is killed (SIGKILL). Then: three files, the first A's,
"Song B.mp3" and one more of A ("Song A (part).mp3", "Song B.mp3" and "Song
A.mp3" when the song counts as begun before what the pre-record buffer kept,
else "Song A.mp3", "Song B.mp3" and "Song A (2).mp3"); the first two exactly
as they were when their titles ended; every file an ID3 tag followed by MPEG frames that parse
one after the other (only the last may be cut short), and each a piece of
the stream as a second listener got it.

Exit code 77 means skipped (a tool of the walk is missing).
"""

import argparse
import os
import socket
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import Session, TrayWalk, need_tools, run, wait_for  # noqa: E402
from player_walk import GENRE_KEY, Icecast, Listener, PlaylistServer, after_id3_tag, mp3_frame_length  # noqa: E402

ENOUGH = 3 * 16000  # three seconds of the 128 kbit/s tone


def size(path):
    return os.path.getsize(path) if os.path.exists(path) else 0


def read(path):
    with open(path, "rb") as f:
        return f.read()


def frame_problem(data):
    """None when data is MPEG frames back to back, the last one possibly cut; else what is wrong."""
    at = 0
    frames = 0
    while at + 4 <= len(data):
        length = mp3_frame_length(data, at)
        if not length:
            return "no frame header at byte %d of %d (after %d frames)" % (at, len(data), frames)
        at += length
        frames += 1
    return None if frames >= 2 else "only %d frames" % frames


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bin-dir", required=True)
    parser.add_argument("--icecast-fixture", required=True)
    parser.add_argument("--shot", required=True, help="path of the screenshots (suffixes are added)")
    args = parser.parse_args()
    need_tools("icecast2", "ffmpeg")

    failures = []
    with Session("tunelark-recording-", shot=args.shot) as session:
        os.chmod(session.workdir, 0o755)  # icecast runs as another user
        state = session.path("icecast")
        os.makedirs(state)
        icecast = session.add(Icecast(args.icecast_fixture, state))
        dead = session.add(socket.socket())
        dead.bind(("127.0.0.1", 0))
        server = session.add(PlaylistServer(icecast.port, dead.getsockname()[1]))
        desktop = session.desktop
        recordings = session.path("recordings")
        program = session.start(
            args.bin_dir, arguments=["-nos"],
            site_cfg="directory=http://127.0.0.1:9\naudio_output=null\nrecordings=%s\n" % recordings,
            settings="player=2\r\nvolume=10000\r\nplayerwin_left=6000\r\nplayerwin_top=4500\r\n",
            data={GENRE_KEY + ".dat": b"Tone FM%%#$http://127.0.0.1:%d/tone.pls\r\n" % server.port},
            drop_env=("TUNELARK_AUDIO_OUTPUT",))
        walk = TrayWalk(session)
        session.reporters.append(lambda: print("recordings: %s" % sorted(
            "%s %d" % (n, size(os.path.join(recordings, n))) for n in os.listdir(recordings))
            if os.path.isdir(recordings) else "no recordings folder"))

        def player_window():
            windows = [w for w in walk.windows() if desktop.geometry(w).get("WIDTH") == 325]
            return windows[0] if windows else None

        def window_name(window):
            return desktop.xdotool("getwindowname", window).strip()

        def recording(name):
            """The path of a recording once it holds a few seconds."""
            path = os.path.join(recordings, name)
            wait_for(name + " to grow", lambda: size(path) > ENOUGH)
            return path

        icecast.title("Song A")
        # Before the program: every byte it gets, this listener gets too.
        listener = session.add(Listener(icecast.port))
        walk.open_top_genre()
        walk.keys("Return")
        walk.wait_windows(0)
        # "Open Window": the Player submenu's third item after Play and Stop.
        menu = walk.click_icon()
        walk.keys("Down", "Down", "Down", "Right")
        walk.wait_new_menu([menu])
        walk.keys("Down", "Down", "Down", "Return")
        window = wait_for("the player window", player_window)
        walk.own_windows.add(window)
        wait_for("the first title", lambda: window_name(window) == "Song A")
        desktop.xdotool("mousemove", "--window", window, "314", "27", "click", "1")  # Record
        wait_for("the first recording", lambda: os.path.isdir(recordings) and os.listdir(recordings))
        begun = os.listdir(recordings)[0]
        if begun not in ("Song A (part).mp3", "Song A.mp3"):
            raise AssertionError("the first recording is %r" % begun)
        again = "Song A.mp3" if begun == "Song A (part).mp3" else "Song A (2).mp3"
        first = recording(begun)

        icecast.title("Song B")
        second = recording("Song B.mp3")
        kept = {first: read(first)}  # closed once the next title's file grows
        icecast.title("Song A")
        third = recording(again)
        kept[second] = read(second)
        session.shot("recording")

        program.process.kill()
        program.process.wait(timeout=30)
        listener.close()
        heard = bytes(listener.audio)

        names = sorted(os.listdir(recordings))
        if names != sorted([begun, "Song B.mp3", again]):
            failures.append("recordings %r" % names)
        for path in (first, second, third):
            name = os.path.basename(path)
            data = read(path)
            if path in kept and data != kept[path]:
                failures.append("%s changed after its title ended (%d bytes, then %d)"
                                % (name, len(kept[path]), len(data)))
            audio = after_id3_tag(data)
            if audio is None:
                failures.append("%s does not start with an ID3 tag" % name)
                continue
            problem = frame_problem(audio)
            if problem:
                failures.append("%s: %s" % (name, problem))
            if heard.find(audio) < 0:
                failures.append("%s (%d bytes) is not a piece of the stream" % (name, len(audio)))
        print("recordings after the kill: %s" % ", ".join("%s %d" % (n, size(os.path.join(recordings, n)))
                                                        for n in names))
        if failures:
            raise AssertionError("\n  " + "\n  ".join(failures))
        print("walk passed; screenshots: " + ", ".join(session.shots))
        return 0


if __name__ == "__main__":
    run(main)
