#!/usr/bin/env python3
"""Builds the Debian package with cpack, checks what it holds and declares,
unpacks it into a temporary root with dpkg-deb -x, and starts the program
there through its /usr/bin link: it must find its engine and its languages
in its installation folder, load, and end cleanly on SIGTERM."""
import argparse
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

SKIP = 77
DEADLINE = 60.0


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def run(args, **kw):
    result = subprocess.run(args, capture_output=True, text=True, **kw)
    if result.returncode != 0:
        fail("%s exited with %d\n%s%s" % (" ".join(args), result.returncode, result.stdout, result.stderr))
    return result.stdout


def build_package(build, out):
    run(["cpack", "-G", "DEB", "-B", out, "--config", os.path.join(build, "CPackConfig.cmake")], cwd=build)
    debs = [name for name in os.listdir(out) if name.endswith(".deb")]
    if len(debs) != 1:
        fail("expected one package, found %s" % debs)
    return os.path.join(out, debs[0])


def check_control(deb):
    fields = {name: run(["dpkg-deb", "-f", deb, name]).strip() for name in ("Package", "Depends", "Recommends")}
    if fields["Package"] != "tunelark":
        fail("package name %r" % fields["Package"])
    depends = fields["Depends"]
    # From the libraries the binaries link, and the ones the engine opens itself.
    for library in ("libqt6core6", "libqt6widgets6", "libqt6dbus6", "libmpg123", "libavformat", "libswresample",
                    "libcurl4", "libasound2", "qt6-qpa-plugins"):
        if library not in depends:
            fail("Depends lacks %s: %s" % (library, depends))
    if "libpulse0" not in fields["Recommends"]:
        fail("Recommends lacks libpulse0: %s" % fields["Recommends"])


def check_files(root):
    folder = os.path.join(root, "usr/lib/tunelark")
    expected = ["usr/lib/tunelark/tunelark", "usr/lib/tunelark/libtunelark-audio.so",
                "usr/lib/tunelark/libtunelark-audio-ffmpeg.so", "usr/lib/tunelark/libtunelark-audio-aac.so",
                "usr/lib/tunelark/lang/deutsch.vekl", "usr/lib/tunelark/lang/francais.vekl",
                "usr/lib/tunelark/lang/espanol.vekl", "usr/share/applications/tunelark.desktop",
                "usr/share/metainfo/org.velquor.tunelark.metainfo.xml", "usr/share/man/man1/tunelark.1.gz",
                "usr/share/dbus-1/interfaces/org.velquor.vozivur.xml"]
    expected += ["usr/share/icons/hicolor/%dx%d/apps/tunelark.png" % (s, s) for s in (16, 22, 32, 48, 64, 128)]
    for name in expected:
        if not os.path.isfile(os.path.join(root, name)):
            fail("missing " + name)
    link = os.path.join(root, "usr/bin/tunelark")
    if not os.path.islink(link) or os.path.isabs(os.readlink(link)):
        fail("/usr/bin/tunelark is no relative link")
    if os.path.realpath(link) != os.path.realpath(os.path.join(folder, "tunelark")):
        fail("/usr/bin/tunelark leads to " + os.path.realpath(link))
    # Nothing of the tests or the benchmarks comes along.
    for dirpath, _, files in os.walk(root):
        for name in files:
            if "test" in name or "bench" in name or "fake" in name:
                fail("package holds " + os.path.join(dirpath, name))
    run(["desktop-file-validate", os.path.join(root, "usr/share/applications/tunelark.desktop")])
    run(["appstreamcli", "validate", "--no-net", os.path.join(root, "usr/share/metainfo/org.velquor.tunelark.metainfo.xml")])


def events(trace):
    try:
        with open(trace, encoding="latin-1") as f:
            return [line.split(" ", 1)[0] for line in f.read().splitlines() if line]
    except FileNotFoundError:
        return []


def run_installed(root, scratch):
    home = os.path.join(scratch, "home")
    runtime = os.path.join(scratch, "runtime")
    os.makedirs(home)
    os.makedirs(runtime, mode=0o700)
    trace = os.path.join(scratch, "trace.log")
    messages = os.path.join(scratch, "messages.log")
    env = {k: v for k, v in os.environ.items() if k not in ("XDG_CONFIG_HOME", "DBUS_SESSION_BUS_ADDRESS", "DISPLAY",
                                                              "WAYLAND_DISPLAY")}
    env.update(HOME=home, XDG_RUNTIME_DIR=runtime, QT_QPA_PLATFORM="offscreen", TUNELARK_TRACE=trace,
               TUNELARK_MESSAGE_LOG=messages, TUNELARK_FIRST_START_ANSWER="deutsch.vekl")
    # Started from somewhere else, by the link's name, as a user starts it.
    program = subprocess.Popen([os.path.join(root, "usr/bin/tunelark"), "-nos"], env=env, cwd=scratch)
    try:
        deadline = time.monotonic() + DEADLINE
        while "main-form-loaded" not in events(trace):
            if program.poll() is not None:
                fail("the installed program ended with %d before it loaded" % program.returncode)
            if time.monotonic() > deadline:
                fail("the installed program did not load within %d s" % DEADLINE)
            time.sleep(0.05)
        program.send_signal(signal.SIGTERM)
        code = program.wait(timeout=DEADLINE)
    finally:
        if program.poll() is None:
            program.kill()
            program.wait()
    if code != 0:
        fail("the installed program ended with %d after SIGTERM" % code)
    said = open(messages, encoding="utf-8").read() if os.path.exists(messages) else ""
    if said.strip():
        fail("the installed program said: " + said)
    user = os.path.join(home, ".config/velquor/vek")
    # The chosen language came from the installation folder.
    with open(os.path.join(root, "usr/lib/tunelark/lang/deutsch.vekl"), "rb") as shipped:
        with open(os.path.join(user, "lang/deutsch.vekl"), "rb") as copy:
            if shipped.read() != copy.read():
                fail("the language copied is not the shipped one")
    if not os.path.isfile(os.path.join(user, "settings.cfg")):
        fail("no settings written at the end")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True)
    parser.add_argument("--source", required=True)
    parser.add_argument("--instrumented", default="0")
    args = parser.parse_args()
    if args.instrumented == "1":
        print("skipped: an instrumented build is not packaged")
        return SKIP
    for tool in ("cpack", "dpkg-deb", "dpkg-shlibdeps", "desktop-file-validate", "appstreamcli"):
        if shutil.which(tool) is None:
            print("skipped: %s is not installed (scripts/deps test)" % tool)
            return SKIP
    with tempfile.TemporaryDirectory(prefix="tunelark-package-") as scratch:
        deb = build_package(args.build, os.path.join(scratch, "out"))
        check_control(deb)
        root = os.path.join(scratch, "root")
        run(["dpkg-deb", "-x", deb, root])
        check_files(root)
        run_installed(root, scratch)
    print("package ok: " + os.path.basename(deb))
    return 0


if __name__ == "__main__":
    sys.exit(main())
