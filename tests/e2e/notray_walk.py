#!/usr/bin/env python3
"""End-to-end walk of a desktop without a tray, on a real X display.

Xvfb without a tray host and a private session bus without a
StatusNotifierWatcher, with a notification server of the test's own on it.
Tunelark says once, in a notification, that there is no tray and shows its
small window in place of the icon; that window's menu button opens the whole
menu (although the left button is set to open only the Player menu). Then
trayer starts: the icon docks and the window hides. The wheel over the icon
sets the volume in steps of 5 % (read from the media player on the bus),
the middle button plays the last run's playlist (a tone station on
127.0.0.1) and stops it;
"tunelark --menu" opens the whole menu at the pointer and "tunelark --player"
the player window, in the running program. When trayer ends, the window in
place of the icon comes back, without a second notification.

Exit code 77 means skipped (a tool of the walk is missing).
"""

import argparse
import http.server
import os
import subprocess
import sys
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import NotificationServer, Session, TrayWalk, need_tools, run, stop, wait_for  # noqa: E402

SKIN = (325, 44)
MENU_BUTTON = (292 + 9, 17 + 10)  # the middle of the window's menu button
NO_TRAY_TEXT = "This desktop shows no tray icons."
SETTINGS = ("genre=1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1\r\nbitrate=0\r\nshowsplash=0\r\n"
            "showreloadallwindow=1\r\nmaxentry=20\r\nmaxchar=50\r\nreloadonstartup=0\r\nlanguage=0\r\n"
            "playerwin_left=\r\nplayerwin_top=\r\nplayer=2\r\nplayerpath=-\r\nvolume=10000\r\n"
            "leftmouse=2\r\nrightmouse=2\r\nplayerstart=0\r\n")


class ToneStation:
    """An endless MP3 stream on 127.0.0.1: a short tone made by ffmpeg, sent again and again."""

    def __init__(self, folder):
        path = os.path.join(folder, "tone.mp3")
        subprocess.run(["ffmpeg", "-loglevel", "error", "-f", "lavfi", "-i", "sine=frequency=440:duration=4",
                        "-c:a", "libmp3lame", "-b:a", "128k", path], check=True, timeout=60)
        with open(path, "rb") as f:
            tone = f.read()
        self.stopping = threading.Event()
        stopping = self.stopping

        class Handler(http.server.BaseHTTPRequestHandler):
            protocol_version = "HTTP/1.0"

            def do_GET(self):
                self.send_response(200)
                self.send_header("Content-Type", "audio/mpeg")
                self.send_header("icy-name", "Tone Radio")
                self.end_headers()
                try:
                    while not stopping.is_set():
                        for at in range(0, len(tone), 8192):
                            self.wfile.write(tone[at:at + 8192])
                            time.sleep(0.05)
                except OSError:
                    pass  # the listener went

            def log_message(self, *args):
                pass

        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.httpd.daemon_threads = True
        self.url = "http://127.0.0.1:%d/tone" % self.httpd.server_address[1]
        threading.Thread(target=self.httpd.serve_forever, daemon=True).start()

    def close(self):
        self.stopping.set()
        self.httpd.shutdown()
        self.httpd.server_close()


class NoTrayWalk(TrayWalk):
    def window_type(self, window):
        return self.desktop.x("xprop", "-id", window, "_NET_WM_WINDOW_TYPE")

    def skinned(self, kind):
        """The visible skinned windows of a kind: NORMAL the window in place of the
        tray, UTILITY the player window."""
        return [w for w in self.visible_windows()
                if (self.desktop.geometry(w).get("WIDTH"), self.desktop.geometry(w).get("HEIGHT")) == SKIN
                and "_NET_WM_WINDOW_TYPE_" + kind in self.window_type(w)]

    def media_player(self, name):
        """A property of the media player on the bus, as dbus-send prints it (its last word)."""
        result = subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.mpris.MediaPlayer2.tunelark",
                                 "/org/mpris/MediaPlayer2", "org.freedesktop.DBus.Properties.Get",
                                 "string:org.mpris.MediaPlayer2.Player", "string:" + name],
                                env=self.desktop.env, capture_output=True, text=True)
        words = result.stdout.split()
        return words[-1] if result.returncode == 0 and words else None

    def volume(self):
        """The media player's volume, 0 to 1."""
        value = self.media_player("Volume")
        return round(float(value), 3) if value else None

    def wait_playback(self, wanted):
        wait_for("the media player " + wanted, lambda: self.media_player("PlaybackStatus") == '"%s"' % wanted)

    def expect_whole_menu(self, what):
        """The menu open is the whole menu: its first item, "Genres", opens a
        submenu (the Player menu's first item is "Play")."""
        menu = self.wait_menus(1)[0]
        self.keys("Down", "Right")
        try:
            self.wait_new_menu([menu])
        except AssertionError:
            raise AssertionError(what + " opened a menu whose first item has no submenu")
        self.close_menus()

    def wait_volume(self, wanted):
        wait_for("the volume %s" % wanted, lambda: self.volume() == wanted)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bin-dir", required=True)
    parser.add_argument("--notification-server", required=True)
    parser.add_argument("--shot")
    options = parser.parse_args()
    need_tools("dbus-send", "ffmpeg")

    with Session("tunelark-notray-", options.shot, tray=False) as session:
        server = session.add(NotificationServer(options.notification_server, session.desktop.env))
        session.reporters.append(lambda: print("notifications: %r" % server.notes))
        station = session.add(ToneStation(session.workdir))
        session.start(options.bin_dir, arguments=["-nos"], settings=SETTINGS,
                      user={"tmpdata.m3u": (station.url + "\r\n").encode()},
                      env={"TUNELARK_NO_TRAY_DELAY_MS": "1500", "TUNELARK_AUDIO_OUTPUT": "null"})
        walk = NoTrayWalk(session)

        window = wait_for("the window in place of the tray", lambda: (walk.skinned("NORMAL") or [None])[0])
        walk.own_windows.add(window)
        told = wait_for("the notification", lambda: server.telling(NO_TRAY_TEXT))
        if told[0][:2] != ["Tunelark", "Tunelark"]:
            raise AssertionError("notification from %r" % told[0][:2])
        session.shot("window")

        walk.click(window, *MENU_BUTTON)
        walk.expect_whole_menu("the window's menu button")

        tray = session.desktop.start_tray()
        walk.wait_icon()
        wait_for("the window in place of the tray to hide", lambda: not walk.skinned("NORMAL"))

        walk.wait_volume(1.0)
        walk.point_at_icon()
        session.desktop.xdotool("click", "5")
        walk.wait_volume(0.95)
        session.desktop.xdotool("click", "5", "click", "5", "click", "4")
        walk.wait_volume(0.9)

        # The middle button plays the last run's playlist, and stops it.
        walk.wait_playback("Stopped")
        session.desktop.xdotool("click", "2")
        walk.wait_playback("Playing")
        session.desktop.xdotool("click", "2")
        walk.wait_playback("Stopped")

        code, output = session.program.command("--menu")
        if code != 0:
            raise AssertionError("tunelark --menu: %d %s" % (code, output))
        walk.expect_whole_menu("tunelark --menu")

        if walk.skinned("UTILITY"):
            raise AssertionError("the player window shows before it is asked for")
        code, output = session.program.command("--player")
        if code != 0:
            raise AssertionError("tunelark --player: %d %s" % (code, output))
        wait_for("the player window", lambda: walk.skinned("UTILITY"))

        # The tray goes: the window in place of the icon comes back, untold.
        stop(tray)
        wait_for("the window in place of the tray again", lambda: walk.skinned("NORMAL"))

        session.program.end()
        server.expect_told_once(NO_TRAY_TEXT)
    return 0


if __name__ == "__main__":
    run(main)
