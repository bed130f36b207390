#!/usr/bin/env python3
"""The reader's start on a desktop with a full font collection, against a bare
Qt window showing a line of Hebrew in the same face, in one X session of its
own (Xvfb, no window manager), the two started in turn:

  font_start.py PATH_TO_KESTRO PATH_TO_KESTRO_BARE_WINDOW [RUNS]

Prints, for each, the median time from the start of the process to its window
on the screen with text drawn, and its peak resident memory; then the ratios,
and how long Choose Font (Ctrl+F) takes to show over the reader.

The collection is Debian's fonts-noto-core and fonts-noto-extra, installed, or
unpacked into a folder named by KESTRO_FONT_DIR (added to the system's fonts
through a fontconfig file of this run's own). Without it (fewer than 1,000
families), the comparison is skipped with a message and status 0.
"""
import ctypes
import ctypes.util
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
import screen  # noqa: E402  (the end-to-end scripts' X screen reading)

MAP_NOTIFY = 19
SUBSTRUCTURE_NOTIFY = 1 << 19
FULL_COLLECTION = 1000  # families
LIGHT = bytes(1 if value > 200 else 0 for value in range(256))  # a red channel's light values


class Display:
    """The X connection: windows mapped on the root, their pixels, keys."""

    def __init__(self):
        x11 = screen.x11_library()
        xtst = ctypes.CDLL(ctypes.util.find_library("Xtst") or "libXtst.so.6")
        x11.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
        x11.XPending.argtypes = [ctypes.c_void_p]
        x11.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
        x11.XKeysymToKeycode.restype = ctypes.c_ubyte
        x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        x11.XFlush.argtypes = [ctypes.c_void_p]
        x11.XSetErrorHandler.argtypes = [ctypes.c_void_p]
        xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int,
                                           ctypes.c_ulong]
        self.x11, self.xtst = x11, xtst
        self.display = screen.open_display(x11)
        # A window gone between its map and a look at it is no error here.
        self.ignore = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)(
            lambda display, error: 0)
        x11.XSetErrorHandler(self.ignore)
        self.root = x11.XDefaultRootWindow(self.display)
        x11.XSelectInput(self.display, self.root, SUBSTRUCTURE_NOTIFY)
        self.event = (ctypes.c_long * 24)()

    def mapped_window(self):
        """The next top-level window mapped, or None when none is waiting."""
        while self.x11.XPending(self.display):
            self.x11.XNextEvent(self.display, self.event)
            if self.event[0] & 0xFFFFFFFF == MAP_NOTIFY:
                return self.event[5]  # XMapEvent.window
        return None

    def pixels(self, window, x, y, width, height):
        """The area's pixels as bytes B, G, R, X; None when unreadable."""
        pixels = screen.window_pixels(self.x11, self.display, window, x, y, width, height)
        return None if pixels is None else pixels[0]

    def shows_text(self, window):
        """Whether the window shows dark pixels (text) on a light page in its
        upper half. A window mapped but not yet painted shows what lay below
        it (Xvfb's dark root), which must not count as text."""
        data = self.pixels(window, 0, 0, 480, 320)
        if data is None:
            return False
        reds = data[2::4]
        light = reds.translate(LIGHT).count(1)
        return light >= 0.8 * len(reds) and min(reds) < 80

    def shows_caption(self, window):
        """Whether a dialog's caption strip (the selection colour, bluish)
        lies along the window's top edge."""
        data = self.pixels(window, 2, 2, 1, 1)
        return data is not None and data[0] > data[2] + 60

    def press(self, *keysyms):
        codes = [self.x11.XKeysymToKeycode(self.display, keysym) for keysym in keysyms]
        for code in codes:
            self.xtst.XTestFakeKeyEvent(self.display, code, 1, 0)
        for code in reversed(codes):
            self.xtst.XTestFakeKeyEvent(self.display, code, 0, 0)
        self.x11.XFlush(self.display)


CONTROL_L, LETTER_F, ESCAPE = 0xFFE3, 0x66, 0xFF1B


def wait_until(check, seconds=20.0):
    deadline = time.perf_counter() + seconds
    while time.perf_counter() < deadline:
        result = check()
        if result:
            return result
        time.sleep(0.001)
    sys.exit("timed out")


def peak_megabytes(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) / 1024.0
    return 0.0


def start(display, command, environment):
    """Starts the program; returns it, its window and the ms to text shown."""
    began = time.perf_counter()
    process = subprocess.Popen(command, env=environment, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    window = wait_until(display.mapped_window)
    wait_until(lambda: display.shows_text(window))
    return process, window, (time.perf_counter() - began) * 1000.0


def stop(process):
    process.send_signal(signal.SIGTERM)
    process.wait(timeout=20)


def font_environment(work):
    """The environment whose fontconfig sees the collection, and its number
    of families (fc-cache run first, as on a desktop)."""
    environment = dict(os.environ)
    folder = os.environ.get("KESTRO_FONT_DIR")
    if folder:
        config = os.path.join(work, "fonts.conf")
        with open(config, "w") as out:
            out.write('<?xml version="1.0"?>\n<!DOCTYPE fontconfig SYSTEM "fonts.dtd">\n'
                      '<fontconfig><include ignore_missing="yes">/etc/fonts/fonts.conf</include>'
                      f'<dir>{os.path.abspath(folder)}</dir>'
                      f'<cachedir>{work}/fontconfig</cachedir></fontconfig>\n')
        environment["FONTCONFIG_FILE"] = config
        subprocess.run(["fc-cache"], env=environment, check=False, stdout=subprocess.DEVNULL)
    families = subprocess.run(["fc-list", ":", "family"], env=environment, check=False,
                              capture_output=True, text=True).stdout
    return environment, len(set(families.split("\n")) - {""})


def start_x_server(work):
    read, write = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1024x768x24",
                               "-nolisten", "tcp"], pass_fds=[write],
                              stderr=subprocess.DEVNULL)
    os.close(write)
    number = b""
    while not number.endswith(b"\n"):
        chunk = os.read(read, 16)
        if not chunk:
            break
        number += chunk
    number = number.decode().strip()
    os.close(read)
    if not number:
        sys.exit("Xvfb did not start")
    os.environ["DISPLAY"] = ":" + number
    return server


def reader_settings(work):
    folder = os.path.join(work, "config", "Lumarith")
    os.makedirs(folder)
    with open(os.path.join(folder, "registry.reg"), "w") as out:
        out.write('REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Lumarith\\Kestro (Vowels)]\n'
                  '"FontName"="Ezra SIL"\n"FontSize"=dword:00000010\n')


def choose_font_ms(display, reader, window):
    """Ctrl+F over the reader until Choose Font's caption shows; then Escape."""
    began = time.perf_counter()
    display.press(CONTROL_L, LETTER_F)
    wait_until(lambda: display.shows_caption(window))
    elapsed = (time.perf_counter() - began) * 1000.0
    display.press(ESCAPE)
    wait_until(lambda: not display.shows_caption(window))
    return elapsed


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    reader, bare = sys.argv[1], sys.argv[2]
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 9
    if shutil.which("Xvfb") is None:
        print("Xvfb is not installed: skipped")
        return
    work = tempfile.mkdtemp()
    environment, families = font_environment(work)
    if families < FULL_COLLECTION:
        print(f"only {families} font families: the full collection is not installed "
              "(apt-get install fonts-noto-core fonts-noto-extra, or KESTRO_FONT_DIR=FOLDER "
              "with them unpacked): skipped")
        return
    server = start_x_server(work)
    try:
        environment["DISPLAY"] = os.environ["DISPLAY"]
        environment["QT_QPA_PLATFORM"] = "xcb"
        environment["XDG_CONFIG_HOME"] = os.path.join(work, "config")
        environment["XDG_RUNTIME_DIR"] = os.path.join(work, "runtime")
        os.makedirs(environment["XDG_RUNTIME_DIR"], mode=0o700)
        reader_settings(work)
        display = Display()
        figures = {"reader": ([], []), "bare": ([], [])}
        choose_font = []
        for run in range(runs + 1):  # the first of each warms the caches, uncounted
            for name, command in (("reader", [reader]), ("bare", [bare, "Ezra SIL"])):
                process, window, elapsed = start(display, command, environment)
                time.sleep(0.3)
                memory = peak_megabytes(process.pid)
                if name == "reader" and run > 0 and run <= 3:
                    choose_font.append(choose_font_ms(display, process, window))
                stop(process)
                if run > 0:
                    figures[name][0].append(elapsed)
                    figures[name][1].append(memory)
        print(f"{families} font families; {runs} starts of each, in turn")
        for name, (times, memories) in figures.items():
            print(f"{name:7} start to text shown: median {statistics.median(times):6.1f} ms "
                  f"(min {min(times):.1f}); peak memory {statistics.median(memories):.1f} MB")
        time_ratio = statistics.median(figures["reader"][0]) / statistics.median(figures["bare"][0])
        memory_ratio = (statistics.median(figures["reader"][1]) /
                        statistics.median(figures["bare"][1]))
        print(f"ratio reader/bare: time {time_ratio:.2f} (target 1.3), "
              f"memory {memory_ratio:.2f} (target 1.25)")
        print(f"Choose Font shown after Ctrl+F: {', '.join(f'{t:.0f}' for t in choose_font)} ms "
              "(target 300)")
    finally:
        server.terminate()
        server.wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
