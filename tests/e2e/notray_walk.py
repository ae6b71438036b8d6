#!/usr/bin/env python3
"""End-to-end walk of a desktop without a tray, on a real X display.

Xvfb without a tray host and a private session bus without a
StatusNotifierWatcher, with a notification server of the test's own on it.
Tunelark says once, in a notification, that there is no tray and shows its
small window in place of the icon; that window's menu button opens the whole
menu (although the left button is set to open only the Player menu). Then
trayer starts: the icon docks and the window hides. The wheel over the icon
sets the volume in steps of 5 % (read from the media player on the bus);
"tunelark --menu" opens the whole menu at the pointer and "tunelark --player"
the player window, in the running program.

Exit code 77 means skipped (a tool of the walk is missing).
"""

import argparse
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import NotificationServer, Session, TrayWalk, need_tools, run, wait_for  # noqa: E402

SKIN = (325, 44)
MENU_BUTTON = (292 + 9, 17 + 10)  # the middle of the window's menu button
NO_TRAY_TEXT = "This desktop shows no tray icons."
SETTINGS = ("genre=1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1\r\nbitrate=0\r\nshowsplash=0\r\n"
            "showreloadallwindow=1\r\nmaxentry=20\r\nmaxchar=50\r\nreloadonstartup=0\r\nlanguage=0\r\n"
            "playerwin_left=\r\nplayerwin_top=\r\nplayer=2\r\nplayerpath=-\r\nvolume=10000\r\n"
            "leftmouse=2\r\nrightmouse=2\r\nplayerstart=0\r\n")


class NoTrayWalk(TrayWalk):
    def window_type(self, window):
        return self.desktop.x("xprop", "-id", window, "_NET_WM_WINDOW_TYPE")

    def skinned(self, kind):
        """The visible skinned windows of a kind: NORMAL the window in place of the
        tray, UTILITY the player window."""
        return [w for w in self.visible_windows()
                if (self.desktop.geometry(w).get("WIDTH"), self.desktop.geometry(w).get("HEIGHT")) == SKIN
                and "_NET_WM_WINDOW_TYPE_" + kind in self.window_type(w)]

    def volume(self):
        """The media player's volume on the bus, 0 to 1."""
        result = subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.mpris.MediaPlayer2.tunelark",
                                 "/org/mpris/MediaPlayer2", "org.freedesktop.DBus.Properties.Get",
                                 "string:org.mpris.MediaPlayer2.Player", "string:Volume"],
                                env=self.desktop.env, capture_output=True, text=True)
        words = result.stdout.split()
        return round(float(words[-1]), 3) if result.returncode == 0 and "double" in words else None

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
    need_tools("dbus-send")

    with Session("tunelark-notray-", options.shot, tray=False) as session:
        server = session.add(NotificationServer(options.notification_server, session.desktop.env))
        session.reporters.append(lambda: print("notifications: %r" % server.notes))
        session.start(options.bin_dir, arguments=["-nos"], settings=SETTINGS,
                      env={"TUNELARK_NO_TRAY_DELAY_MS": "1500"})
        walk = NoTrayWalk(session)

        window = wait_for("the window in place of the tray", lambda: (walk.skinned("NORMAL") or [None])[0])
        walk.own_windows.add(window)
        told = wait_for("the notification", lambda: server.telling(NO_TRAY_TEXT))
        if told[0][:2] != ["Tunelark", "Tunelark"]:
            raise AssertionError("notification from %r" % told[0][:2])
        session.shot("window")

        walk.click(window, *MENU_BUTTON)
        walk.expect_whole_menu("the window's menu button")

        session.desktop.start_tray()
        walk.wait_icon()
        wait_for("the window in place of the tray to hide", lambda: not walk.skinned("NORMAL"))

        walk.wait_volume(1.0)
        walk.point_at_icon()
        session.desktop.xdotool("click", "5")
        walk.wait_volume(0.95)
        session.desktop.xdotool("click", "5", "click", "5", "click", "4")
        walk.wait_volume(0.9)

        code, output = session.program.command("--menu")
        if code != 0:
            raise AssertionError("tunelark --menu: %d %s" % (code, output))
        walk.expect_whole_menu("tunelark --menu")

        code, output = session.program.command("--player")
        if code != 0:
            raise AssertionError("tunelark --player: %d %s" % (code, output))
        wait_for("the player window", lambda: walk.skinned("UTILITY"))

        session.program.end()
        server.expect_told_once(NO_TRAY_TEXT)
    return 0


if __name__ == "__main__":
    run(main)
