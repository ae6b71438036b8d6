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
import http.server
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

SKIP = 77
DEADLINE = 30.0  # seconds for any one thing to happen; generous for slow machines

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


class RecordingServer:
    """An HTTP server on 127.0.0.1, on a thread of its own, that records every
    request target; answer(path) gives the content type and body, or None for 404."""

    def __init__(self, answer):
        self.requests = []
        owner = self

        class Handler(http.server.BaseHTTPRequestHandler):
            def do_GET(self):
                owner.requests.append(self.path)
                found = answer(self.path)
                content_type, body = found if found else ("text/plain", b"")
                self.send_response(200 if found else 404)
                self.send_header("Content-Type", content_type)
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                self.wfile.write(body)

            def log_message(self, *args):
                pass

        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.port = self.httpd.server_address[1]
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()

    def close(self):
        self.httpd.shutdown()
        self.httpd.server_close()


class DirectoryServer(RecordingServer):
    """A directory stand-in: every query gets the same page."""

    def __init__(self):
        super().__init__(lambda path: ("text/html; charset=ISO-8859-1", directory_page()))


def wait_for(what, check, deadline=DEADLINE):
    end = time.monotonic() + deadline
    while True:
        result = check()
        if result:
            return result
        if time.monotonic() > end:
            raise AssertionError("timed out waiting for " + what)
        time.sleep(0.05)


class Desktop:
    """Xvfb plus trayer; every process started here is stopped here."""

    def __init__(self):
        self.processes = []
        try:
            self.start_display()
        except BaseException:
            self.close()
            raise

    def start_display(self):
        read_fd, write_fd = os.pipe()
        self.start(["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "1024x768x24",
                    "-nolisten", "tcp", "-noreset"], pass_fds=(write_fd,))
        os.close(write_fd)
        with os.fdopen(read_fd) as pipe:
            number = pipe.readline().strip()
        if not number:
            raise AssertionError("Xvfb did not start")
        self.display = ":" + number
        self.env = dict(os.environ, DISPLAY=self.display)
        self.start(["trayer", "--edge", "top", "--align", "left", "--widthtype", "request",
                    "--height", "32", "--SetDockType", "true"], env=self.env)
        wait_for("the tray host", lambda: self.search("--class", "trayer"))

    def start(self, command, **kwargs):
        process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, **kwargs)
        self.processes.append(process)
        return process

    def xdotool(self, *args):
        result = subprocess.run(["xdotool", *args], env=self.env, capture_output=True, text=True)
        return result.stdout if result.returncode == 0 else ""

    def search(self, *args):
        return self.xdotool("search", *args).split()

    def geometry(self, window):
        values = {}
        for line in self.xdotool("getwindowgeometry", "--shell", window).splitlines():
            key, _, value = line.partition("=")
            values[key] = int(value) if value.lstrip("-").isdigit() else value
        return values

    def screenshot(self, path):
        subprocess.run(["import", "-window", "root", path], env=self.env, check=True)

    def close(self):
        for process in reversed(self.processes):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(timeout=10)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()


class TrayWalk:
    def __init__(self, desktop, app):
        self.desktop = desktop
        self.app = app
        self.icon = wait_for("the tray icon", self.find_icon)

    def visible_windows(self):
        return [w for w in self.desktop.search("--onlyvisible", "--class", "tunelark")
                if self.desktop.geometry(w).get("WIDTH", 0) > 1]

    def find_icon(self):
        if self.app.poll() is not None:
            raise AssertionError("tunelark ended early with code %d" % self.app.returncode)
        windows = self.visible_windows()
        return windows[0] if len(windows) == 1 else None

    def popups(self):
        return [w for w in self.visible_windows() if w != self.icon]

    def wait_popups(self, count):
        def settled():
            popups = self.popups()
            return (popups,) if len(popups) == count else None  # a tuple: true even with no menu
        return wait_for("%d open menus" % count, settled)[0]

    def click_icon(self, open_windows=0):
        """Opens the tray menu; open_windows: dialogs already on the screen."""
        geometry = self.desktop.geometry(self.icon)
        self.desktop.xdotool("mousemove", "--window", self.icon,
                             str(geometry["WIDTH"] // 2), str(geometry["HEIGHT"] // 2), "click", "1")
        self.wait_popups(open_windows + 1)

    def menus_while_held(self, button):
        """Presses button on the icon, counts the menus open while it is held, releases it."""
        geometry = self.desktop.geometry(self.icon)
        self.desktop.xdotool("mousemove", "--window", self.icon, str(geometry["WIDTH"] // 2), str(geometry["HEIGHT"] // 2))
        self.desktop.xdotool("mousedown", str(button))
        time.sleep(0.5)  # long enough for a menu opened by the press to show
        held = len(self.popups())
        self.desktop.xdotool("mouseup", str(button))
        self.wait_popups(1)
        self.close_menus()
        return held

    def open_top_genre(self):
        """Tray click, then Genres > Top 25 Streams by keyboard; returns the station menu."""
        self.click_icon()
        self.desktop.xdotool("key", "Down", "Right")  # "Genres" is the first item
        before = set(self.wait_popups(2))
        self.desktop.xdotool("key", "Right")  # "Top 25 Streams" is the first genre
        return (set(self.wait_popups(3)) - before).pop()

    def open_search_window(self):
        """Tray click, then Genres > Search > "New Search"; returns the search window."""
        self.click_icon()
        self.desktop.xdotool("key", "Down", "Right")
        self.wait_popups(2)
        # From the first head upwards: "Reload all", "Favorites", "Search".
        self.desktop.xdotool("key", "Up", "Up", "Up", "Right")
        self.wait_popups(3)
        self.desktop.xdotool("key", "Return")

        def search_window():
            windows = [w for w in self.popups() if self.desktop.geometry(w).get("WIDTH") == 336]
            return windows[0] if windows else None
        return wait_for("the search window", search_window)

    def open_about(self):
        """Tray click, then "About" (the item above "Quit"); returns the about dialog."""
        self.click_icon()
        self.desktop.xdotool("key", "Up", "Up", "Return")

        def about_window():
            windows = [w for w in self.popups() if self.desktop.geometry(w).get("WIDTH") == ABOUT_SIZE[0]]
            return windows[0] if windows else None
        return wait_for("the about dialog", about_window)

    def quit(self, open_windows=0):
        """Tray click, then "Quit", the last item."""
        self.click_icon(open_windows)
        self.desktop.xdotool("key", "Up", "Return")

    def close_menus(self):
        for _ in range(3):
            self.desktop.xdotool("key", "Escape")
        self.wait_popups(0)


def cannot_walk(bin_dir):
    """SKIP when a tool of the walk is missing, 1 without a binary, else None."""
    missing = [tool for tool in ("Xvfb", "trayer", "xdotool", "import") if not shutil.which(tool)]
    if missing:
        print("SKIPPED: the end-to-end walk needs " + ", ".join(missing), flush=True)
        return SKIP
    if not os.access(os.path.join(bin_dir, "tunelark"), os.X_OK):
        print("FAILED: no tunelark binary in " + bin_dir)
        return 1
    return None


def start_program(desktop, bin_dir, workdir, server, arguments, drop_env=(), site_cfg=None, settings=None):
    """Runs a copy of the installation folder, pointed at the server (or with
    the site.cfg given), with a fresh HOME holding the settings.cfg given, if
    any; returns the process and the HOME folder."""
    installation = os.path.join(workdir, "installation")
    shutil.copytree(bin_dir, installation)
    with open(os.path.join(installation, "site.cfg"), "w") as f:
        f.write(site_cfg if site_cfg is not None else "directory=http://127.0.0.1:%d\n" % server.port)
    home = os.path.join(workdir, "home")
    runtime = os.path.join(workdir, "runtime")
    os.makedirs(home)
    os.makedirs(runtime, mode=0o700)
    if settings is not None:
        user = os.path.join(home, ".config", "velquor", "vek")
        os.makedirs(user)
        with open(os.path.join(user, "settings.cfg"), "w", newline="") as f:
            f.write(settings)
    env = dict(desktop.env, HOME=home, XDG_RUNTIME_DIR=runtime, QT_QPA_PLATFORM="xcb", LC_ALL="C.UTF-8")
    # No session bus: Qt embeds its tray icon in trayer (XEmbed).
    for name in ("XDG_CONFIG_HOME", "DBUS_SESSION_BUS_ADDRESS", "WAYLAND_DISPLAY", *drop_env):
        env.pop(name, None)
    log = open(os.path.join(workdir, "tunelark.log"), "w")
    app = subprocess.Popen([os.path.join(installation, "tunelark"), *arguments], env=env,
                           stdout=log, stderr=subprocess.STDOUT)
    return app, home


def stop_program(app):
    if app is not None and app.poll() is None:
        app.send_signal(signal.SIGTERM)
        try:
            app.wait(timeout=15)
        except subprocess.TimeoutExpired:
            app.kill()
            app.wait()


def print_program_output(workdir):
    with open(os.path.join(workdir, "tunelark.log")) as f:
        print("tunelark's output:\n" + f.read()[-4000:])


def read_cache(path):
    with open(path, "rb") as f:
        return f.read()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bin-dir", required=True)
    parser.add_argument("--shot", required=True, help="where to keep the screenshot of the open menu")
    args = parser.parse_args()

    unable = cannot_walk(args.bin_dir)
    if unable is not None:
        return unable

    with tempfile.TemporaryDirectory(prefix="tunelark-e2e-") as workdir:
        server = DirectoryServer()
        desktop = Desktop()
        app = None
        try:
            app, home = start_program(desktop, args.bin_dir, workdir, server, ["-nos"])

            walk = TrayWalk(desktop, app)
            held = {button: walk.menus_while_held(button) for button in (1, 3)}
            stations = walk.open_top_genre()
            empty_height = desktop.geometry(stations)["HEIGHT"]
            desktop.xdotool("key", "Up", "Return")  # the last item of a genre is "Reload"

            cache = os.path.join(home, ".config", "velquor", "vek", "data", GENRE_KEY + ".dat")
            wait_for("the directory query", lambda: server.requests)
            wait_for("the cache file", lambda: os.path.exists(cache) and read_cache(cache).count(b"\r\n") >= len(STATIONS))
            walk.wait_popups(0)

            stations = walk.open_top_genre()
            desktop.screenshot(args.shot)
            full_height = desktop.geometry(stations)["HEIGHT"]
            walk.close_menus()

            # The skinned search window: type a term, hover over "OK", accept.
            search = walk.open_search_window()
            desktop.xdotool("type", "--delay", "20", SEARCH_TERM)
            desktop.xdotool("mousemove", "--window", search, "108", "122")
            desktop.xdotool("mousemove", "--window", search, "109", "122")
            search_shot = os.path.splitext(args.shot)[0] + "-search.png"
            desktop.screenshot(search_shot)
            desktop.xdotool("key", "Return")
            search_cache = os.path.join(home, ".config", "velquor", "vek", "data", "search.dat")
            wait_for("the search query", lambda: len(server.requests) >= 2)
            wait_for("the search cache file", lambda: os.path.exists(search_cache))
            walk.wait_popups(0)

            # The about dialog: shown from the tray, OK hides it, the second
            # "About" shows it again, and "Quit" with it open ends the program.
            about = walk.open_about()
            about_shot = os.path.splitext(args.shot)[0] + "-about.png"
            desktop.screenshot(about_shot)
            about_geometry = desktop.geometry(about)
            desktop.xdotool("mousemove", "--window", about, str(ABOUT_OK[0]), str(ABOUT_OK[1]))
            desktop.xdotool("mousemove", "--window", about, str(ABOUT_OK[0] + 1), str(ABOUT_OK[1]))
            hover_shot = os.path.splitext(args.shot)[0] + "-about-hover.png"
            desktop.screenshot(hover_shot)  # OK with its hover face
            desktop.xdotool("click", "1")
            walk.wait_popups(0)
            again = walk.open_about()
            walk.quit(open_windows=1)
            wait_for("the end after Quit", lambda: app.poll() is not None)
            settings = os.path.join(home, ".config", "velquor", "vek", "settings.cfg")

            failures = []
            if (about_geometry["WIDTH"], about_geometry["HEIGHT"]) != ABOUT_SIZE:
                failures.append("the about dialog is %dx%d, expected %dx%d"
                                % (about_geometry["WIDTH"], about_geometry["HEIGHT"], *ABOUT_SIZE))
            if again != about:
                failures.append("the second About showed a new window")
            if app.returncode != 0:
                failures.append("Quit with the about dialog open ended with code %d" % app.returncode)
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
            if read_cache(cache) != expected_cache:
                failures.append("cache file holds %r, expected %r" % (read_cache(cache), expected_cache))
            if full_height <= empty_height:
                failures.append("the genre menu did not grow after the reload (%d -> %d pixels)"
                                % (empty_height, full_height))
            if failures:
                print("FAILED:\n  " + "\n  ".join(failures))
                return 1
            print("walk passed; screenshots: %s, %s and %s" % (args.shot, search_shot, about_shot))
            return 0
        except AssertionError:
            failed_shot = os.path.splitext(args.shot)[0] + "-failed.png"
            desktop.screenshot(failed_shot)
            print("screen at the failure: " + failed_shot)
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
