#!/usr/bin/env python3
"""The windows on Wayland: weston's headless back-end (pixman renderer), no
tray host at first and a private session bus with the test's notification server.

Tunelark, on Qt's wayland platform, tells once that there is no tray and
shows its window in place of the icon; "tunelark --player" shows the player
window and "tunelark --menu" the whole menu. Screenshots of weston's output
show the skinned windows in their shape: the skin's body is there, and the
skins' transparent colour (magenta) nowhere. Then a StatusNotifierWatcher with
a host comes: the icon registers with it, its tool tip says "Tunelark", and
the window in place of the tray hides.

Exit code 77 means skipped (weston, its screenshooter or Qt's wayland
platform is missing, or weston does not start here).
"""

import argparse
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import NotificationServer, Session, Skipped, read, run, stop, wait_for  # noqa: E402

NO_TRAY_TEXT = "This desktop shows no tray icons."
SKIN_KEY = bytes((255, 0, 255))
SKIN_WINDOW_PIXELS = 325 * 44
WATCHER = "org.kde.StatusNotifierWatcher"
HOST_NAME = "org.kde.StatusNotifierHost-walk"


class WaylandDesktop:
    """weston, headless, with a private session bus; the program reaches it by
    the absolute path of its socket."""

    def __init__(self, workdir):
        for tool in ("weston", "weston-screenshooter", "dbus-daemon", "dbus-send", "convert",
                     "status-notifier-watcher"):
            if not shutil.which(tool):
                raise Skipped("the Wayland walk needs " + tool)
        self.processes = []
        self.runtime = os.path.join(workdir, "weston-runtime")
        os.makedirs(self.runtime, mode=0o700)
        self.socket = os.path.join(self.runtime, "wayland-walk")
        base = dict(os.environ, XDG_RUNTIME_DIR=self.runtime)
        for name in ("DISPLAY", "WAYLAND_DISPLAY"):
            base.pop(name, None)
        self.log = os.path.join(workdir, "weston.log")
        with open(self.log, "w") as log:
            self.weston = subprocess.Popen(
                ["weston", "--backend=headless-backend.so", "--use-pixman", "--socket=wayland-walk",
                 "--idle-time=0", "--debug", "--width=1024", "--height=768"],
                env=base, stdout=log, stderr=subprocess.STDOUT)
        self.processes.append(self.weston)
        try:
            wait_for("weston's socket", lambda: os.path.exists(self.socket) or self.weston.poll() is not None)
        except AssertionError:
            self.close()
            raise Skipped("weston did not start here")
        if self.weston.poll() is not None:
            self.close()
            raise Skipped("weston does not run here: " + read(self.log).decode(errors="replace")[-300:])
        daemon = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address"],
                                  stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        self.processes.append(daemon)
        self.bus_address = daemon.stdout.readline().strip()
        self.env = dict(base, DBUS_SESSION_BUS_ADDRESS=self.bus_address, WAYLAND_DISPLAY=self.socket)

    def bus(self, *arguments):
        """dbus-send on the walk's bus; its output, empty on an error."""
        result = subprocess.run(["dbus-send", "--session", "--print-reply", *arguments], env=self.env,
                                capture_output=True, text=True)
        return result.stdout if result.returncode == 0 else ""

    def start_status_notifier_host(self, squatter):
        """A StatusNotifierWatcher and a host registered with it, as a desktop's panel brings them."""
        self.processes.append(subprocess.Popen(["status-notifier-watcher"], env=self.env,
                                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        host = subprocess.Popen([squatter, HOST_NAME], env=self.env, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                text=True)
        self.processes.append(host)
        if host.stdout.readline().strip() != "ready":
            raise AssertionError("the host's name could not be taken")
        # The watcher takes its name before it serves its methods.
        wait_for("the host registered", lambda: self.bus(
            "--dest=" + WATCHER, "/StatusNotifierWatcher", WATCHER + ".RegisterStatusNotifierHost",
            "string:" + HOST_NAME))

    def watcher_items(self):
        answer = self.bus("--dest=" + WATCHER, "/StatusNotifierWatcher", "org.freedesktop.DBus.Properties.Get",
                          "string:" + WATCHER, "string:RegisteredStatusNotifierItems")
        return [line.split('"')[1] for line in answer.splitlines() if line.strip().startswith('string "')]

    def item_tooltip(self, item):
        """The texts of an item's ToolTip property."""
        service, _, path = item.partition("/")
        answer = self.bus("--dest=" + service, "/" + (path or "StatusNotifierItem"),
                          "org.freedesktop.DBus.Properties.Get", "string:org.kde.StatusNotifierItem",
                          "string:ToolTip")
        return [line.split('"', 1)[1].rsplit('"', 1)[0] for line in answer.splitlines()
                if line.strip().startswith('string "')]

    def screenshot(self, path):
        """weston's output as a PNG at path (the screenshooter writes into its folder)."""
        folder = os.path.join(self.runtime, "shots")
        os.makedirs(folder, exist_ok=True)
        for old in os.listdir(folder):
            os.remove(os.path.join(folder, old))
        subprocess.run(["weston-screenshooter"], env=dict(self.env, WAYLAND_DISPLAY="wayland-walk"),
                       cwd=folder, check=True, timeout=60)
        shot = [name for name in os.listdir(folder) if name.endswith(".png")]
        if len(shot) != 1:
            raise AssertionError("weston-screenshooter wrote %r" % shot)
        shutil.move(os.path.join(folder, shot[0]), path)

    def close(self):
        for process in reversed(self.processes):
            stop(process, timeout=10)


def pixels(path):
    return subprocess.run(["convert", path, "-depth", "8", "rgb:-"], capture_output=True, check=True).stdout


def count(raw, colour):
    """Pixels of colour in raw RGB bytes (each channel compared as a whole plane, quickly)."""
    matches = -1
    for channel in range(3):
        table = bytes(1 if value == colour[channel] else 0 for value in range(256))
        matches &= int.from_bytes(raw[channel::3].translate(table), "big")
    return bin(matches).count("1") if raw else 0


def trace_events(path):
    try:
        return [line.split()[0] for line in read(path).decode().splitlines() if line.strip()]
    except FileNotFoundError:
        return []


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bin-dir", required=True)
    parser.add_argument("--notification-server", required=True)
    parser.add_argument("--skin", required=True)
    parser.add_argument("--bus-squatter", required=True)
    parser.add_argument("--shot")
    options = parser.parse_args()

    with Session("tunelark-wayland-", options.shot, desktop=WaylandDesktop) as session:
        desktop = session.desktop
        server = session.add(NotificationServer(options.notification_server, desktop.env))
        trace = session.path("trace.log")
        program = session.start(options.bin_dir, arguments=["-nos"],
                                env={"QT_QPA_PLATFORM": "wayland", "WAYLAND_DISPLAY": desktop.socket,
                                     "TUNELARK_NO_TRAY_DELAY_MS": "500", "TUNELARK_TRACE": trace})
        wait_for("the main form", lambda: "main-form-loaded" in trace_events(trace) or not program.running())
        if not program.running():
            output = program.output()
            if "platform plugin" in output and "wayland" in output:
                raise Skipped("Qt's wayland platform is not installed")
            raise AssertionError("tunelark ended early: " + output)

        body = subprocess.run(["convert", options.skin, "-crop", "1x1+120+30", "-depth", "8", "rgb:-"],
                              capture_output=True, check=True).stdout

        def screen(name):
            """A screenshot named after the walk's one (or in the walk's folder); its pixels."""
            path = session.shot(name)
            if path is None:
                path = session.path(name + ".png")
                desktop.screenshot(path)
            return pixels(path)

        def shows(windows, name):
            """Waits for the windows' skins on the screen; none may show the transparent colour."""
            shot = wait_for("%d skinned windows on the screen (%s)" % (windows, name),
                            lambda: (lambda raw: raw if count(raw, body) >= windows * SKIN_WINDOW_PIXELS // 3
                                     else None)(screen(name)))
            magenta = count(shot, SKIN_KEY)
            if magenta:
                raise AssertionError("%s: %d pixels of the skins' transparent colour show" % (name, magenta))

        wait_for("the window in place of the tray", lambda: "tray-window-shown" in trace_events(trace))
        wait_for("the notification", lambda: server.telling(NO_TRAY_TEXT))
        shows(1, "window")

        code, output = program.command("--player")
        if code != 0:
            raise AssertionError("tunelark --player: %d %s" % (code, output))
        wait_for("the player window", lambda: "player-window-shown" in trace_events(trace))
        shows(2, "player")

        before = screen("player")
        code, output = program.command("--menu")
        if code != 0:
            raise AssertionError("tunelark --menu: %d %s" % (code, output))
        wait_for("the whole menu", lambda: "menu-opened" in trace_events(trace))
        wait_for("the menu on the screen", lambda: screen("menu") != before)
        shows(2, "menu")

        # A panel with a StatusNotifierItem host comes later: the icon registers
        # and the window in place of the tray goes.
        desktop.start_status_notifier_host(options.bus_squatter)
        item = wait_for("the icon at the watcher", lambda: (desktop.watcher_items() or [None])[0])
        wait_for("the window in place of the tray to hide", lambda: "tray-window-hidden" in trace_events(trace))
        tooltip = desktop.item_tooltip(item)
        if "Tunelark" not in tooltip:
            raise AssertionError("the icon's tool tip is %r" % tooltip)

        program.end()
        server.expect_told_once(NO_TRAY_TEXT)
    return 0


if __name__ == "__main__":
    run(main)
