"""The idle program for the benchmarks that watch it sit in the tray: the
real binary with a temporary HOME, N cached stations in the first genre, a
private session bus and a private Xvfb with trayer (or Qt's offscreen
platform). Used by bench/app/idle-memory and bench/playback/idle-wakeups.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time


def wait_for(what, check, deadline=20.0):
    end = time.monotonic() + deadline
    while time.monotonic() < end:
        if check():
            return
        time.sleep(0.05)
    sys.exit(f"{what} did not happen in {deadline} s")


class IdleDesktop:
    """The display, the bus and the HOME; programs started on it end with it."""

    def __init__(self, offscreen=False, stations=2000):
        if not offscreen and not (shutil.which("Xvfb") and shutil.which("trayer")):
            sys.exit("needs Xvfb and trayer (or --offscreen)")
        self.offscreen = offscreen
        self.stations = stations
        self.work = tempfile.mkdtemp(prefix="tunelark-idle-")
        self.processes = []
        self.env = dict(os.environ)
        for name in ("XDG_CONFIG_HOME", "DBUS_SESSION_BUS_ADDRESS", "WAYLAND_DISPLAY"):
            self.env.pop(name, None)
        self.env.update(HOME=os.path.join(self.work, "home"), XDG_RUNTIME_DIR=os.path.join(self.work, "runtime"),
                        TUNELARK_TRACE=os.path.join(self.work, "trace.log"),
                        TUNELARK_MESSAGE_LOG=os.path.join(self.work, "messages.log"))
        os.makedirs(self.env["XDG_RUNTIME_DIR"], mode=0o700)
        self._write_home()
        if offscreen:
            self.env["QT_QPA_PLATFORM"] = "offscreen"
        else:
            self.env["QT_QPA_PLATFORM"] = "xcb"
            self._start_display()
        bus = self._start(["dbus-daemon", "--session", "--nofork", "--print-address"], stdout=subprocess.PIPE,
                          text=True)
        self.env["DBUS_SESSION_BUS_ADDRESS"] = bus.stdout.readline().strip()

    def describe(self):
        return f"{'offscreen' if self.offscreen else 'Xvfb + trayer'}, {self.stations} cached stations"

    def _write_home(self):
        data = os.path.join(self.env["HOME"], ".config", "velquor", "vek", "data")
        os.makedirs(data)
        with open(os.path.join(data, "..", "settings.cfg"), "wb") as f:
            f.write(b"language=0\r\nshowsplash=0\r\n")
        with open(os.path.join(data, "TopTen.dat"), "wb") as f:
            f.write(b"".join(b"Station %d%%#$http://127.0.0.1:9/%d.pls\r\n" % (i, i)
                             for i in range(self.stations)))

    def _start(self, command, **kwargs):
        kwargs.setdefault("stdout", subprocess.DEVNULL)
        process = subprocess.Popen(command, env=self.env, stderr=subprocess.DEVNULL, **kwargs)
        self.processes.append(process)
        return process

    def _start_display(self):
        xvfb = self._start(["Xvfb", "-displayfd", "1", "-screen", "0", "1280x800x24", "-nolisten", "tcp"],
                           stdout=subprocess.PIPE, text=True)
        self.env["DISPLAY"] = ":" + xvfb.stdout.readline().strip()
        self._start(["trayer", "--edge", "bottom", "--align", "right", "--widthtype", "pixel", "--width", "200"])
        time.sleep(0.5)  # trayer takes the tray selection

    def start_tunelark(self, build):
        """The program, once its main form is loaded."""
        program = os.path.join(build, "bin", "tunelark")
        if not os.access(program, os.X_OK):
            sys.exit(f"no program at {program}")
        trace = self.env["TUNELARK_TRACE"]
        if os.path.exists(trace):
            os.remove(trace)
        app = self._start([program, "-nos"])
        wait_for("the main form's load", lambda: os.path.exists(trace) and "main-form-loaded" in open(trace).read())
        return app

    def start_bare_tray(self, build):
        """The bare tray program with the same number of items, once it is ready."""
        program = os.path.join(build, "bench", "tunelark_bare_tray")
        if not os.access(program, os.X_OK):
            sys.exit(f"no program at {program}")
        app = self._start([program, str(self.stations)], stdout=subprocess.PIPE, text=True)
        wait_for("the bare tray", lambda: app.stdout.readline().strip() == "ready")
        return app

    def stop(self, process):
        process.terminate()
        try:
            process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()

    def close(self):
        for process in reversed(self.processes):
            if process.poll() is None:
                self.stop(process)
        shutil.rmtree(self.work, ignore_errors=True)
