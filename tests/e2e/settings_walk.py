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
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import RecordingServer, Session, TrayWalk, need_tools, read, run  # noqa: E402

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
    def click_from_corner(self, window, place):
        size = self.desktop.geometry(window)
        self.click(window, size["WIDTH"] - place[0], size["HEIGHT"] - place[1])

    def page(self, window, number):
        x, y = PAGE_LIST
        self.click(window, x, y + number * PAGE_ROW)

    def keys(self, *keys):
        super().keys(*keys)
        time.sleep(0.3)

    def open_settings(self, title="Tunelark Settings"):
        menu = self.click_icon()
        # Genres, Bandwidth, Player, Settings: separators are skipped.
        self.click(menu, 50, 80)  # "Settings": the fourth item, below two separators
        return self.wait_named(title)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bin-dir", required=True)
    parser.add_argument("--shot", required=True, help="first of the screenshots; the others are named after it")
    args = parser.parse_args()
    need_tools()

    with Session("tunelark-settings-e2e-", shot=args.shot) as session:
        desktop = session.desktop
        shot = session.shot
        server = session.add(RecordingServer(lambda path: None))
        program = session.start(args.bin_dir, site_cfg="directory=http://127.0.0.1:%d\n" % server.port,
                                drop_env=("TUNELARK_FIRST_START_ANSWER",))

        # First start: the chooser, with the shipped languages on offer.
        walk = SettingsWalk(session)
        chooser = walk.wait_named("Tunelark INFO")
        shot()
        size = desktop.geometry(chooser)
        walk.click(chooser, size["WIDTH"] - 50, size["HEIGHT"] - 22)  # OK: English stays
        walk.wait_icon()
        walk.wait_windows(0)  # the splash is gone too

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
        walk.wait_gone("Add Own Entry")
        shot("own-entries")
        walk.click_from_corner(settings, OK_FROM_CORNER)
        walk.wait_gone("Einstellungen", "Tunelark Settings")

        # The tray menu in German, with the own entry.
        menu = walk.click_icon()
        shot("menu-german")
        walk.click(menu, 50, 10)  # "Genres"
        genres = walk.wait_new_menu([menu])
        time.sleep(0.3)
        shot("genres-german")
        # From the bottom: "Alle neu laden", "Favoriten", "Eigene".
        walk.click(genres, 50, desktop.geometry(genres)["HEIGHT"] - 60)
        walk.wait_new_menu([menu, genres])
        time.sleep(0.3)
        shot("own-german")
        walk.close_menus()

        # The dialog itself now speaks German; Cancel closes it.
        settings = walk.open_settings("Tunelark-Einstellungen")
        walk.page(settings, 1)
        shot("settings-german")
        walk.click_from_corner(settings, CANCEL_FROM_CORNER)
        walk.wait_gone("Tunelark-Einstellungen")

        # Quit from the menu: the last item, now "Beenden".
        menu = walk.click_icon()
        walk.click(menu, 30, desktop.geometry(menu)["HEIGHT"] - 12)
        code = program.wait()

        failures = []
        if code != 0:
            failures.append("tunelark ended with code %d" % code)
        config = read(program.user_file("settings.cfg")).decode("utf-8", "replace")
        for line in ("language=deutsch.vekl", "player=1", "playerpath=" + PLAYER_COMMAND,
                     "genre=1;1;1;0;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1"):
            if line + "\r\n" not in config:
                failures.append("settings.cfg lacks %r:\n%s" % (line, config))
        special = read(program.user_file("data", "special.dat"))
        if special != ("%s%%#$%s\r\n" % (OWN_TITLE, OWN_URL)).encode():
            failures.append("special.dat holds %r" % special)
        if failures:
            raise AssertionError("\n  " + "\n  ".join(failures))
        print("settings walk passed; screenshots: " + ", ".join(session.shots))
        return 0


if __name__ == "__main__":
    run(main)
