#!/usr/bin/env python3
"""End-to-end walk through the settings as a new user would go.

A first start of the real binary on Xvfb with trayer as the tray host: the
language chooser comes first (English is kept), then the tray icon. From the
tray menu "Settings" opens the settings dialog; the walk switches to German,
hides a genre, sets an external player found on PATH, adds an own entry and
presses OK. The tray menu then shows the German texts and the own entry at
once; after "Quit" (now "Beenden") settings.cfg and special.dat hold the
changes. Screenshots of every step are kept beside --shot.

Exit code 77 means skipped (a tool of the walk is missing).
"""

import argparse
import os
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tray_walk import (Desktop, DirectoryServer, TrayWalk, cannot_walk, print_program_output,  # noqa: E402
                       start_program, stop_program, wait_for)

OWN_TITLE = "Lark Own Radio"
OWN_URL = "http://127.0.0.1:9/own.pls"
PLAYER_COMMAND = "cat %1"
HIDDEN_GENRE = 3  # "Comedy"

# Places in the settings dialog, in pixels from its top left (the pages
# stand at 184, 8 and are 310 high; the window grows with its texts from
# 427 x 364). OK and Cancel sit in its bottom right corner: their places
# are counted from there.
PAGE_ROW = 14           # height of a row of the page list
PAGE_LIST = (60, 15)    # centre of the first page list row
OK_FROM_CORNER = (136, 22)
CANCEL_FROM_CORNER = (48, 22)
LANGUAGE_BOX = (300, 168)
GENRE_CHECK = (206, 44)  # check box of the first genre
GENRE_ROW = 14
SELECT_PLAYER = (203, 72)
PLAYER_FIELD = (284, 99)
NEW_ENTRY = (229, 294)


class SettingsWalk(TrayWalk):
    def __init__(self, desktop, app):  # the icon comes after the chooser
        self.desktop = desktop
        self.app = app
        self.icon = None

    def find_icon(self):
        # At a first start the splash shows too: the icon is the small one.
        if self.app.poll() is not None:
            raise AssertionError("tunelark ended early with code %d" % self.app.returncode)
        windows = self.visible_windows()
        small = [w for w in windows if self.desktop.geometry(w).get("WIDTH", 0) <= 64]
        return small[0] if len(small) == 1 and len(windows) == 1 else None

    def named_window(self, name):
        windows = self.desktop.search("--onlyvisible", "--name", "^%s$" % name)
        return windows[0] if windows else None

    def wait_named(self, name):
        return wait_for("the window " + repr(name), lambda: self.named_window(name))

    def click(self, window, x, y, button="1"):
        self.desktop.xdotool("mousemove", "--window", window, str(x), str(y), "click", button)

    def click_from_corner(self, window, place):
        size = self.desktop.geometry(window)
        self.click(window, size["WIDTH"] - place[0], size["HEIGHT"] - place[1])

    def page(self, window, number):
        x, y = PAGE_LIST
        self.click(window, x, y + number * PAGE_ROW)

    def keys(self, *keys):
        self.desktop.xdotool("key", "--delay", "100", *keys)
        time.sleep(0.3)

    def open_menu(self):
        self.click_icon()
        time.sleep(0.3)  # the menu takes the keyboard once it is mapped

    def open_settings(self, title="Tunelark Settings"):
        self.open_menu()
        # Genres, Bandwidth, Player, Settings: separators are skipped.
        menu = self.popups()[0]
        self.click(menu, 50, 80)  # "Settings": the fourth item, below two separators
        return self.wait_named(title)


def read(path):
    with open(path, "rb") as f:
        return f.read()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bin-dir", required=True)
    parser.add_argument("--shot", required=True, help="first of the screenshots; the others are named after it")
    args = parser.parse_args()

    unable = cannot_walk(args.bin_dir)
    if unable is not None:
        return unable
    base = os.path.splitext(args.shot)[0]
    shots = []

    def shot(name):
        path = args.shot if not shots else "%s-%s.png" % (base, name)
        desktop.screenshot(path)
        shots.append(path)

    with tempfile.TemporaryDirectory(prefix="tunelark-settings-e2e-") as workdir:
        server = DirectoryServer()
        desktop = Desktop()
        app = None
        try:
            app, home = start_program(desktop, args.bin_dir, workdir, server, [],
                                      drop_env=("TUNELARK_FIRST_START_ANSWER",))
            user_folder = os.path.join(home, ".config", "velquor", "vek")

            # First start: the chooser, with the shipped languages on offer.
            walk = SettingsWalk(desktop, app)
            chooser = walk.wait_named("Tunelark INFO")
            shot("chooser")
            size = desktop.geometry(chooser)
            walk.click(chooser, size["WIDTH"] - 50, size["HEIGHT"] - 22)  # OK: English stays
            walk.icon = wait_for("the tray icon", walk.find_icon)

            settings = walk.open_settings()
            desktop.xdotool("windowactivate", "--sync", settings)
            shot("settings")

            # Program page: the language box, "Deutsch" right below the built-in entry.
            walk.click(settings, *LANGUAGE_BOX)
            time.sleep(0.5)
            walk.keys("Down")
            walk.keys("Return")
            shot("german-chosen")
            # Genre page: hide "Comedy".
            walk.page(settings, 2)
            walk.click(settings, GENRE_CHECK[0], GENRE_CHECK[1] + HIDDEN_GENRE * GENRE_ROW)
            shot("genres")
            # Player page: a player found on PATH.
            walk.page(settings, 1)
            walk.click(settings, *SELECT_PLAYER)
            walk.click(settings, *PLAYER_FIELD)
            desktop.xdotool("type", "--delay", "20", PLAYER_COMMAND)
            shot("player")
            # Own entries: "New Entry" opens "Add Own Entry" over the dialog.
            walk.page(settings, 3)
            walk.click(settings, *NEW_ENTRY)
            walk.wait_named("Add Own Entry")
            desktop.xdotool("type", "--delay", "20", OWN_TITLE)
            walk.keys("Tab")
            desktop.xdotool("type", "--delay", "20", OWN_URL)
            time.sleep(0.3)
            shot("own-entry")
            walk.keys("Return")  # OK is the default button
            wait_for("the entry dialog to close", lambda: walk.named_window("Add Own Entry") is None)
            shot("own-entries")
            walk.click_from_corner(settings, OK_FROM_CORNER)
            wait_for("the settings dialog to close", lambda: walk.named_window("Einstellungen") is None
                     and walk.named_window("Tunelark Settings") is None)

            # The tray menu in German, with the own entry.
            walk.open_menu()
            shot("menu-german")
            menu = walk.popups()[0]
            walk.click(menu, 50, 10)  # "Genres"
            genres = (set(walk.wait_popups(2)) - {menu}).pop()
            time.sleep(0.3)
            shot("genres-german")
            # From the bottom: "Alle neu laden", "Favoriten", "Eigene".
            walk.click(genres, 50, desktop.geometry(genres)["HEIGHT"] - 60)
            time.sleep(0.5)
            shot("own-german")
            walk.close_menus()

            # The dialog itself now speaks German; Cancel closes it.
            settings = walk.open_settings("Tunelark-Einstellungen")
            walk.page(settings, 1)
            shot("settings-german")
            walk.click_from_corner(settings, CANCEL_FROM_CORNER)
            wait_for("the settings dialog to close", lambda: walk.named_window("Tunelark-Einstellungen") is None)

            # Quit from the menu: the last item, now "Beenden".
            walk.open_menu()
            menu = walk.popups()[0]
            walk.click(menu, 30, desktop.geometry(menu)["HEIGHT"] - 12)
            app.wait(timeout=30)

            failures = []
            if app.returncode != 0:
                failures.append("tunelark ended with code %d" % app.returncode)
            config = read(os.path.join(user_folder, "settings.cfg")).decode("utf-8", "replace")
            for line in ("language=deutsch.vekl", "player=1", "playerpath=" + PLAYER_COMMAND,
                         "genre=1;1;1;0;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1"):
                if line + "\r\n" not in config:
                    failures.append("settings.cfg lacks %r:\n%s" % (line, config))
            special = read(os.path.join(user_folder, "data", "special.dat"))
            if special != ("%s%%#$%s\r\n" % (OWN_TITLE, OWN_URL)).encode():
                failures.append("special.dat holds %r" % special)
            if failures:
                print("FAILED:\n  " + "\n  ".join(failures))
                return 1
            print("settings walk passed; screenshots: " + ", ".join(shots))
            return 0
        except AssertionError:
            shot("failed")
            print("screen at the failure: " + shots[-1])
            print_program_output(workdir)
            raise
        finally:
            stop_program(app)
            desktop.close()
            server.close()


if __name__ == "__main__":
    try:
        sys.exit(main())
    except AssertionError as error:
        print("FAILED: %s" % error)
        sys.exit(1)
