#!/usr/bin/env python3
"""End-to-end walk through the tray menu on a real X display.

Starts Xvfb with trayer as the tray host, a directory server on 127.0.0.1 and
the real tunelark binary from a copied installation folder with a temporary
HOME. Holds each button down on the tray icon (no menu may open before the
release), clicks the tray icon, opens "Genres" > "Top 25 Streams", clicks
"Reload", and checks that the server got the exact query and that the genre's
cache file was written. Reopens the menu to see the stations and keeps a
screenshot of it. Opens "About" from the tray menu (screenshot), closes it
with its OK button, opens it again and quits from the tray menu while it is
open.

Exit code 77 means skipped (a tool of the walk is missing).
"""

import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import RecordingServer, Session, TrayWalk, need_tools, read, run, wait_for  # noqa: E402

GENRE_KEY = "TopTen"
EXPECTED_QUERY = "/directory/index.phtml?sgenre=TopTen&maxbitrate=999&numresult=20"
SEARCH_TERM = "lark song"
EXPECTED_SEARCH = "/directory/index.phtml?s=lark%20song&maxbitrate=999&numresult=20"
STATIONS = ["Lark FM", "Dawn Chorus Radio", "Meadow Jazz"]
ABOUT_SIZE = (490, 340)
ABOUT_OK = (385 + 38, 300 + 12)  # the middle of its OK button


def playlist_link(n):
    return "/sbin/orvane-playlist.pls?rn=%d&file=filename.pls" % n


def directory_page():
    rows = "".join(
        '<tr><td><a href="%s">[Tune In]</a></td>\r\n'
        '<td><a href="http://station%d.test/" target="_blank">%s</a></td></tr>\r\n'
        % (playlist_link(n), n, title)
        for n, title in enumerate(STATIONS, start=1))
    return ("<html><head><title>Directory</title></head><body><table>\r\n%s"
            "</table></body></html>\r\n" % rows).encode("latin-1")


class DirectoryServer(RecordingServer):
    """A directory stand-in: every query gets the same page."""

    def __init__(self):
        super().__init__(lambda path: ("text/html; charset=ISO-8859-1", directory_page()))


class MenuWalk(TrayWalk):
    def window_of_width(self, what, width):
        def found():
            windows = [w for w in self.windows() if self.desktop.geometry(w).get("WIDTH") == width]
            return windows[0] if windows else None
        return wait_for(what, found)

    def open_search_window(self):
        """Tray click, then Genres > Search > "New Search"; returns the search window."""
        menu = self.click_icon()
        self.keys("Down", "Right")
        genres = self.wait_new_menu([menu])
        # From the first head upwards: "Reload all", "Favorites", "Search".
        self.keys("Up", "Up", "Up", "Right")
        self.wait_new_menu([menu, genres])
        self.keys("Return")
        return self.window_of_width("the search window", 336)

    def open_about(self):
        """Tray click, then "About" (the item above "Quit"); returns the about dialog."""
        self.click_icon()
        self.keys("Up", "Up", "Return")
        return self.window_of_width("the about dialog", ABOUT_SIZE[0])

    def quit(self):
        """Tray click, then "Quit", the last item."""
        self.click_icon()
        self.keys("Up", "Return")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bin-dir", required=True)
    parser.add_argument("--shot", required=True, help="where to keep the screenshot of the open menu")
    args = parser.parse_args()
    need_tools()

    with Session("tunelark-e2e-", shot=args.shot) as session:
        server = session.add(DirectoryServer())
        program = session.start(args.bin_dir, arguments=["-nos"],
                                site_cfg="directory=http://127.0.0.1:%d\n" % server.port)
        walk = MenuWalk(session)
        desktop = session.desktop

        held = {button: walk.menus_while_held(button) for button in (1, 3)}
        stations = walk.open_top_genre()
        empty_height = desktop.geometry(stations)["HEIGHT"]
        walk.keys("Up", "Return")  # the last item of a genre is "Reload"

        cache = program.user_file("data", GENRE_KEY + ".dat")
        wait_for("the directory query", lambda: server.requests)
        wait_for("the cache file", lambda: os.path.exists(cache) and read(cache).count(b"\r\n") >= len(STATIONS))
        walk.wait_windows(0)
        walk.wait_normal_look()

        stations = walk.open_top_genre()
        session.shot()
        full_height = desktop.geometry(stations)["HEIGHT"]
        walk.close_menus()

        # The skinned search window: type a term, hover over "OK", accept.
        search = walk.open_search_window()
        desktop.xdotool("type", "--delay", "20", SEARCH_TERM)
        desktop.xdotool("mousemove", "--window", search, "108", "122")
        desktop.xdotool("mousemove", "--window", search, "109", "122")
        session.shot("search")
        walk.keys("Return")
        search_cache = program.user_file("data", "search.dat")
        wait_for("the search query", lambda: len(server.requests) >= 2)
        wait_for("the search cache file", lambda: os.path.exists(search_cache))
        walk.wait_windows(0)
        walk.wait_normal_look()

        # The about dialog: shown from the tray, OK hides it, the second
        # "About" shows it again, and "Quit" with it open ends the program.
        about = walk.open_about()
        session.shot("about")
        about_geometry = desktop.geometry(about)
        desktop.xdotool("mousemove", "--window", about, str(ABOUT_OK[0]), str(ABOUT_OK[1]))
        desktop.xdotool("mousemove", "--window", about, str(ABOUT_OK[0] + 1), str(ABOUT_OK[1]))
        session.shot("about-hover")  # OK with its hover face
        desktop.xdotool("click", "1")
        walk.wait_windows(0)
        again = walk.open_about()
        walk.quit()
        code = program.wait("the end after Quit")
        settings = program.user_file("settings.cfg")

        failures = []
        if (about_geometry["WIDTH"], about_geometry["HEIGHT"]) != ABOUT_SIZE:
            failures.append("the about dialog is %dx%d, expected %dx%d"
                            % (about_geometry["WIDTH"], about_geometry["HEIGHT"], *ABOUT_SIZE))
        if again != about:
            failures.append("the second About showed a new window")
        if code != 0:
            failures.append("Quit with the about dialog open ended with code %d" % code)
        if not os.path.exists(settings):
            failures.append("Quit wrote no settings.cfg")
        for button, count in held.items():
            if count:
                failures.append("button %d opened %d menus while it was held down" % (button, count))
        if server.requests != [EXPECTED_QUERY, EXPECTED_SEARCH]:
            failures.append("server got %r, expected %r" % (server.requests, [EXPECTED_QUERY, EXPECTED_SEARCH]))
        expected_cache = b"".join(
            b"%s%%#$http://127.0.0.1:%d%s\r\n" % (title.encode(), server.port, playlist_link(n).encode())
            for n, title in enumerate(STATIONS, start=1))
        if read(cache) != expected_cache:
            failures.append("cache file holds %r, expected %r" % (read(cache), expected_cache))
        if full_height <= empty_height:
            failures.append("the genre menu did not grow after the reload (%d -> %d pixels)"
                            % (empty_height, full_height))
        if failures:
            raise AssertionError("\n  " + "\n  ".join(failures))
        print("walk passed; screenshots: " + ", ".join(session.shots))
        return 0


if __name__ == "__main__":
    run(main)
