"""What the end-to-end walks share: a desktop of their own and the program on it.

A Session holds one walk's temporary folder and everything started for it: a
Desktop (a fresh Xvfb, trayer as the tray host, a private session bus), the
real tunelark binary run as a Program from a copy of the installation folder
with a temporary HOME, and the servers the walk adds. On a failure it keeps a
screenshot and prints what the program wrote. A TrayWalk finds the tray icon,
clicks it and waits for menus and windows. run() turns a walk's main into the
exit code: 0 passed, 1 failed, 77 skipped (a tool of the walk is missing).

Every step waits on a condition with a generous time-out, so a slow build
(the sanitizer one) or a loaded machine only makes a walk slower.
"""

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
DEADLINE = 60.0  # seconds for any one thing to happen; generous for sanitizer builds under load



class Skipped(Exception):
    pass


def wait_for(what, check, deadline=DEADLINE):
    end = time.monotonic() + deadline
    while True:
        result = check()
        if result:
            return result
        if time.monotonic() > end:
            raise AssertionError("timed out waiting for " + what)
        time.sleep(0.05)


def need_tools(*tools):
    """Skips the walk unless the desktop's tools and these are on PATH."""
    missing = [tool for tool in ("Xvfb", "trayer", "xdotool", "xprop", "xwininfo", "import",
                                 "dbus-daemon", *tools) if not shutil.which(tool)]
    if missing:
        raise Skipped("the end-to-end walk needs " + ", ".join(missing))


def read(path):
    with open(path, "rb") as f:
        return f.read()


def stop(process, timeout=30):
    if process is not None and process.poll() is None:
        process.send_signal(signal.SIGTERM)
        try:
            process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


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


class NotificationServer:
    """The test's notification server (tests/support/notification_server) on a
    walk's bus: every Notify it got, as [app name, summary, body]."""

    def __init__(self, binary, env):
        self.process = subprocess.Popen([binary], env=env, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        text=True)
        if self.process.stdout.readline().strip() != "ready":
            raise AssertionError("the notification server did not start")
        self.notes = []
        self.reader = threading.Thread(target=self.read, daemon=True)
        self.reader.start()

    def read(self):
        for line in self.process.stdout:
            fields = line.rstrip("\n").split("\t")
            if fields[0] == "notify":
                self.notes.append(fields[1:])

    def telling(self, text):
        """The notifications whose body holds text."""
        return [note for note in self.notes if text in note[2]]

    def expect_told_once(self, text):
        told = self.telling(text)
        if len(told) != 1:
            raise AssertionError("%r was told %d times" % (text, len(told)))

    def close(self):
        self.process.stdin.close()
        self.process.wait(timeout=30)


class Desktop:
    """A fresh Xvfb, trayer docked at its top and a private session bus without
    a StatusNotifierWatcher, so Qt embeds its tray icon in trayer (XEmbed).
    monitor=(log path, match rule) records the bus's messages with dbus-monitor;
    tray=False leaves trayer out until start_tray()."""

    def __init__(self, monitor=None, tray=True):
        self.processes = []
        try:
            self.start_display(tray)
            self.start_bus(monitor)
        except BaseException:
            self.close()
            raise

    def start(self, command, **kwargs):
        kwargs.setdefault("stdout", subprocess.DEVNULL)
        kwargs.setdefault("stderr", subprocess.DEVNULL)
        process = subprocess.Popen(command, **kwargs)
        self.processes.append(process)
        return process

    def start_display(self, tray=True):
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
        self.root = self.x("xwininfo", "-root").split("Window id:")[1].split()[0]
        if tray:
            self.start_tray()

    def start_tray(self):
        """Starts trayer; its process."""
        tray = self.start(["trayer", "--edge", "top", "--align", "left", "--widthtype", "request",
                           "--height", "32", "--SetDockType", "true"], env=self.env)
        wait_for("the tray host", lambda: self.search("--class", "trayer"))
        return tray

    def start_bus(self, monitor):
        daemon = self.start(["dbus-daemon", "--session", "--nofork", "--print-address"],
                            stdout=subprocess.PIPE, text=True)
        self.bus_address = daemon.stdout.readline().strip()
        if not self.bus_address:
            raise AssertionError("dbus-daemon did not start")
        self.env["DBUS_SESSION_BUS_ADDRESS"] = self.bus_address
        if monitor is not None:
            log, match = monitor
            with open(log, "w") as out:
                self.start(["dbus-monitor", "--address", self.bus_address, match], stdout=out)

    def x(self, *command):
        """Output of an X tool on this display; empty when it failed (a window went meanwhile)."""
        result = subprocess.run(command, env=self.env, capture_output=True, text=True)
        return result.stdout if result.returncode == 0 else ""

    def xdotool(self, *args):
        return self.x("xdotool", *args)

    def search(self, *args):
        return self.xdotool("search", *args).split()

    def geometry(self, window):
        values = {}
        for line in self.xdotool("getwindowgeometry", "--shell", window).splitlines():
            key, _, value = line.partition("=")
            values[key] = int(value) if value.lstrip("-").isdigit() else value
        return values

    def embedded(self, window):
        """True for a window that is not a top-level one: docked in the tray."""
        for line in self.x("xwininfo", "-children", "-id", window).splitlines():
            if line.strip().startswith("Parent window id:"):
                return line.split()[3] != self.root
        return False

    def is_menu(self, window):
        """A pop-up menu: a top-level window past any window manager, and no tool tip."""
        info = self.x("xwininfo", "-id", window)
        return "Override Redirect State: yes" in info and \
            "TOOLTIP" not in self.x("xprop", "-id", window, "_NET_WM_WINDOW_TYPE")

    def screenshot(self, path):
        subprocess.run(["import", "-window", "root", path], env=self.env, check=True)

    def pixels(self, window):
        """The window's picture as raw RGB bytes; empty once it is gone."""
        result = subprocess.run(["import", "-window", window, "-depth", "8", "rgb:-"], env=self.env,
                                capture_output=True)
        return result.stdout if result.returncode == 0 else b""

    def close(self):
        for process in reversed(self.processes):
            stop(process, timeout=10)


class Program:
    """tunelark from a copy of the installation folder with a fresh HOME.

    site_cfg goes beside the binary; settings, if given, becomes the user's
    settings.cfg, data (name -> bytes) files in the user's data folder and
    user (name -> bytes) files in the user folder itself;
    env adds variables, drop_env removes some of the desktop's."""

    def __init__(self, desktop, bin_dir, workdir, arguments=(), site_cfg="directory=http://127.0.0.1:9\n",
                 settings=None, data=None, env=None, drop_env=(), user=None):
        self.workdir = workdir
        self.installation = os.path.join(workdir, "installation")
        shutil.copytree(bin_dir, self.installation)
        with open(os.path.join(self.installation, "site.cfg"), "w") as f:
            f.write(site_cfg)
        self.home = os.path.join(workdir, "home")
        self.user = os.path.join(self.home, ".config", "velquor", "vek")
        runtime = os.path.join(workdir, "runtime")
        os.makedirs(self.home)
        os.makedirs(runtime, mode=0o700)
        if settings is not None or data or user:
            os.makedirs(os.path.join(self.user, "data"))
        if settings is not None:
            with open(os.path.join(self.user, "settings.cfg"), "w", newline="") as f:
                f.write(settings)
        for name, content in (data or {}).items():
            with open(os.path.join(self.user, "data", name), "wb") as f:
                f.write(content)
        for name, content in (user or {}).items():
            with open(os.path.join(self.user, name), "wb") as f:
                f.write(content)
        environment = dict(desktop.env, HOME=self.home, XDG_RUNTIME_DIR=runtime, QT_QPA_PLATFORM="xcb",
                           LC_ALL="C.UTF-8")
        environment.update(env or {})
        for name in ("XDG_CONFIG_HOME", "WAYLAND_DISPLAY", *drop_env):
            if name not in (env or {}):
                environment.pop(name, None)
        self.env = environment
        self.log = os.path.join(workdir, "tunelark.log")
        with open(self.log, "w") as log:
            self.process = subprocess.Popen([os.path.join(self.installation, "tunelark"), *arguments],
                                            env=environment, stdout=log, stderr=subprocess.STDOUT)

    def command(self, *arguments):
        """Runs tunelark once more with these arguments, as the user would beside
        the running one; its exit code and output."""
        result = subprocess.run([os.path.join(self.installation, "tunelark"), *arguments], env=self.env,
                                capture_output=True, text=True, timeout=DEADLINE)
        return result.returncode, result.stdout + result.stderr

    def user_file(self, *parts):
        return os.path.join(self.user, *parts)

    def running(self):
        return self.process.poll() is None

    def wait(self, what="the end of tunelark"):
        """Waits for the program to end; its exit code."""
        wait_for(what, lambda: not self.running())
        return self.process.returncode

    def end(self):
        """Ends the program with SIGTERM; it must end cleanly."""
        self.close()
        if self.process.returncode != 0:
            raise AssertionError("tunelark ended with %d" % self.process.returncode)

    def output(self):
        with open(self.log, errors="replace") as f:
            return f.read()[-4000:]

    def close(self):
        stop(self.process)


class Session:
    """One walk: a temporary folder, a desktop, the program and whatever the walk
    adds (anything with close()); all of it is stopped when the walk ends, the
    last started first. shot is the walk's first screenshot; shot(name) the
    others, named after it. On a failure: the screen, the program's output and
    what the walk's reporters print."""

    def __init__(self, prefix, shot=None, monitor=None, tray=True, desktop=None):
        self.prefix = prefix
        self.tray = tray
        self.make_desktop = desktop  # made with the walk's folder; else the X desktop
        self.shot_path = shot
        self.monitor = monitor
        self.closing = []
        self.reporters = []
        self.shots = []
        self.desktop = None
        self.program = None

    def __enter__(self):
        self.folder = tempfile.TemporaryDirectory(prefix=self.prefix)
        self.workdir = self.folder.name
        try:
            monitor = self.monitor and (os.path.join(self.workdir, self.monitor[0]), self.monitor[1])
            if self.make_desktop:
                self.desktop = self.add(self.make_desktop(self.workdir))
            else:
                self.desktop = self.add(Desktop(monitor, self.tray))
        except BaseException:
            self.folder.cleanup()
            raise
        return self

    def add(self, thing):
        self.closing.append(thing)
        return thing

    def start(self, bin_dir, **kwargs):
        if not os.access(os.path.join(bin_dir, "tunelark"), os.X_OK):
            raise AssertionError("no tunelark binary in " + bin_dir)
        self.program = self.add(Program(self.desktop, bin_dir, self.workdir, **kwargs))
        return self.program

    def path(self, name):
        return os.path.join(self.workdir, name)

    def shot(self, name=None):
        """A screenshot: the first one at shot, the others beside it; its path."""
        if self.shot_path is None:
            return None
        path = self.shot_path if name is None else "%s-%s.png" % (os.path.splitext(self.shot_path)[0], name)
        self.desktop.screenshot(path)
        self.shots.append(path)
        return path

    def __exit__(self, kind, error, trace):
        try:
            if kind is not None and issubclass(kind, AssertionError):
                self.report_failure()
        finally:
            for thing in reversed(self.closing):
                thing.close()
            self.folder.cleanup()
        return False

    def report_failure(self):
        path = self.shot("failed") if self.shot_path else None
        if path:
            print("screen at the failure: " + path)
        if self.program is not None:
            print("tunelark's output:\n" + self.program.output())
        for reporter in self.reporters:
            reporter()


class TrayWalk:
    """The program's windows on the desktop: its tray icon, its menus, its dialogs."""

    def __init__(self, session):
        self.desktop = session.desktop
        self.program = session.program
        self.own_windows = set()  # left out of windows(): a window the walk keeps open
        self.icon = None

    def visible_windows(self):
        if not self.program.running():
            raise AssertionError("tunelark ended early with code %d" % self.program.process.returncode)
        return [w for w in self.desktop.search("--onlyvisible", "--class", "tunelark")
                if self.desktop.geometry(w).get("WIDTH", 0) > 1]

    def wait_icon(self):
        """Waits for the icon to be docked in the tray, where a click reaches it."""
        def docked():
            icons = [w for w in self.visible_windows() if self.desktop.embedded(w)]
            return icons[0] if len(icons) == 1 else None
        self.icon = wait_for("the tray icon", docked)
        self.normal_look = wait_for("the tray icon's picture", self.painted_look)
        return self.icon

    def painted_look(self):
        """The icon's picture once it is painted and stays the same a moment."""
        look = self.desktop.pixels(self.icon)
        if len(set(look[i:i + 3] for i in range(0, len(look), 3))) < 2:
            return None
        time.sleep(0.3)
        return look if self.desktop.pixels(self.icon) == look else None

    def wait_normal_look(self):
        """Waits for the icon to show its look from the start again: a reload is over."""
        wait_for("the tray icon's normal look", lambda: self.desktop.pixels(self.icon) == self.normal_look)

    def windows(self):
        """The visible windows but the icon and the own ones: menus and dialogs."""
        return [w for w in self.visible_windows() if w != self.icon and w not in self.own_windows]

    def menus(self):
        return [w for w in self.windows() if self.desktop.is_menu(w)]

    def wait_windows(self, count):
        def settled():
            windows = self.windows()
            return (windows,) if len(windows) == count else None  # a tuple: true even with none
        return wait_for("%d open windows" % count, settled)[0]

    def wait_menus(self, count):
        def settled():
            menus = self.menus()
            return (menus,) if len(menus) == count else None
        return wait_for("%d open menus" % count, settled)[0]

    def wait_new_menu(self, before):
        """Waits for one menu more than those in before; the new one."""
        return (set(self.wait_menus(len(before) + 1)) - set(before)).pop()

    def point_at_icon(self):
        icon = self.icon or self.wait_icon()
        geometry = self.desktop.geometry(icon)
        self.desktop.xdotool("mousemove", "--window", icon,
                             str(geometry["WIDTH"] // 2), str(geometry["HEIGHT"] // 2))

    def click_icon(self):
        """Opens the tray menu with a left click; returns it."""
        self.point_at_icon()
        self.desktop.xdotool("click", "1")
        return self.wait_menus(1)[0]

    def menus_while_held(self, button):
        """Presses button on the icon, counts the menus open while it is held, releases it."""
        self.point_at_icon()
        self.desktop.xdotool("mousedown", str(button))
        time.sleep(0.5)  # long enough for a menu opened by the press to show
        held = len(self.menus())
        self.desktop.xdotool("mouseup", str(button))
        self.wait_menus(1)
        self.close_menus()
        return held

    def close_menus(self):
        """Escape, one menu after the other, until none is open."""
        while True:
            open_menus = self.menus()
            if not open_menus:
                return
            self.desktop.xdotool("key", "Escape")
            wait_for("a menu to close", lambda: len(self.menus()) < len(open_menus))

    def open_top_genre(self):
        """Tray click, then Genres > Top 25 Streams by keyboard; returns the station menu."""
        menu = self.click_icon()
        self.keys("Down", "Right")  # "Genres" is the first item
        genres = self.wait_new_menu([menu])
        self.keys("Right")  # "Top 25 Streams" is the first genre
        return self.wait_new_menu([menu, genres])

    def named_window(self, name):
        windows = self.desktop.search("--onlyvisible", "--name", "^%s$" % name)
        return windows[0] if windows else None

    def wait_named(self, name):
        return wait_for("the window " + repr(name), lambda: self.named_window(name))

    def wait_gone(self, *names):
        wait_for("the window %s to close" % " or ".join(map(repr, names)),
                 lambda: all(self.named_window(name) is None for name in names))

    def click(self, window, x, y, button="1"):
        self.desktop.xdotool("mousemove", "--window", window, str(x), str(y), "click", button)

    def keys(self, *keys):
        self.desktop.xdotool("key", "--delay", "100", *keys)


def run(walk):
    """Runs walk() and exits with its code; an AssertionError fails the walk."""
    try:
        code = walk()
    except Skipped as skipped:
        print("SKIPPED: %s" % skipped, flush=True)
        code = SKIP
    except AssertionError as error:
        print("FAILED: %s" % error, flush=True)
        code = 1
    sys.exit(code)
