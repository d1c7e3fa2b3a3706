"""End-to-end harness: the real program in a virtual X display.

A test starts a VirtualDisplay (Xvfb with the openbox window manager on a free
display number), then runs the program in it with App: the executable (and the
files it needs beside it) copied into a temporary folder, keys typed with xdotool,
the window read back from screenshots into the 80 by 25 cells of its text screen
(characters, foreground and background colours), and the window closed the way a
window manager closes it.

    display = VirtualDisplay.start()
    with App(display, linux_program()) as app:
        app.wait_for_text(15, " > Select an option:")
        app.type("q")
        app.key("Return")
        assert app.wait_exit() == 0
    display.stop()

Environment: KESTRAVON_BUILD_DIR names the build folder that holds `kestravon`,
`cmd`, `tests/e2e/send_close` and `tests/e2e/watch_pixel`; KESTRAVON_FONT the VGA 8x16
console font.
Programs run under Wine pass their command line and environment to App (see
App.__init__: `command`, `env`).
"""

import gzip
import os
import re
import shutil
import signal
import subprocess
import tempfile
import time
import unittest

TITLE = "KESTRAVON Ver 1.0.0"
COLUMNS, ROWS = 80, 25
CELL_W, CELL_H = 8, 16
WIDTH, HEIGHT = COLUMNS * CELL_W, ROWS * CELL_H
CURSOR_PIXEL_ROW = 14

PALETTE = [
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
]
COLOUR_OF_RGB = {rgb.to_bytes(3, "big"): i for i, rgb in enumerate(PALETTE)}
# What a cell reads as when it shows what no cell of the text screen can: a colour
# outside the palette, or one that only a foreground has filling the whole cell.
OFF_SCREEN = "\u2592"

HERE = os.path.dirname(os.path.abspath(__file__))
BUILD_DIR = os.environ.get("KESTRAVON_BUILD_DIR", os.path.join(HERE, "..", "..", "build"))
FONT_PATH = os.environ.get("KESTRAVON_FONT", "/usr/share/consolefonts/default8x16.psf.gz")


# Where a failed wait keeps what it saw (screenshots, window and process trees).
EVIDENCE_DIR = os.environ.get("KESTRAVON_EVIDENCE_DIR", os.path.join(BUILD_DIR, "e2e-evidence"))


def build_path(*parts):
    return os.path.join(BUILD_DIR, *parts)


def linux_program():
    """The files of the Linux build that go into the program's folder."""
    return [build_path("kestravon"), build_path("cmd")]


def wait_until(predicate, timeout, interval=0.02, what="condition"):
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() > deadline:
            raise TimeoutError("timed out waiting for " + what)
        time.sleep(interval)


def assert_stays(predicate, seconds, interval=0.02, what="condition"):
    """Keeps looking for the whole period: fails as soon as predicate() is false."""
    deadline = time.monotonic() + seconds
    while True:
        if not predicate():
            raise AssertionError("%s no longer held within %.2f s" % (what, seconds))
        if time.monotonic() >= deadline:
            return
        time.sleep(interval)


class Font:
    """Glyph shapes of the VGA font, to read characters back from pixels."""

    def __init__(self, path=FONT_PATH):
        with gzip.open(path, "rb") as f:
            data = f.read()
        if data[0:2] != b"\x36\x04" or data[3] != 16:
            raise ValueError(path + " is not an 8x16 PSF1 font")
        self.glyphs = [data[4 + 16 * c: 4 + 16 * (c + 1)] for c in range(256)]
        # Several codes share a shape (blanks, for one): printable ASCII wins.
        order = list(range(32, 127)) + [c for c in range(256) if not 32 <= c < 127]
        self.code_of = {}
        self.code_without_cursor_row = {}
        for c in order:
            g = self.glyphs[c]
            self.code_of.setdefault(g, c)
            masked = g[:CURSOR_PIXEL_ROW] + b"\0" + g[CURSOR_PIXEL_ROW + 1:]
            self.code_without_cursor_row.setdefault(masked, c)


_FONT = None


def font():
    global _FONT
    if _FONT is None:
        _FONT = Font()
    return _FONT


class Screen:
    """The text screen as the window shows it, read back from a screenshot."""

    def __init__(self, rgb):
        if len(rgb) != WIDTH * HEIGHT * 3:
            raise ValueError("screenshot is not %dx%d" % (WIDTH, HEIGHT))
        self.rgb = rgb
        self.cells = [[self._decode(r, c) for c in range(COLUMNS)] for r in range(ROWS)]

    def _decode(self, row, column):
        colours = []
        for y in range(CELL_H):
            start = ((row * CELL_H + y) * WIDTH + column * CELL_W) * 3
            line = self.rgb[start:start + CELL_W * 3]
            colours.append([COLOUR_OF_RGB.get(line[x * 3:x * 3 + 3], -1) for x in range(CELL_W)])
        present = sorted({c for line in colours for c in line})
        if len(present) == 1 and 0 <= present[0] < 8:
            return (" ", None, present[0])
        if -1 in present or len(present) == 1:
            # A colour outside the palette, or a bright one filling the whole cell,
            # which no blank can have: a window that is covered, unpainted or wrong.
            return (OFF_SCREEN, None, None)
        if len(present) != 2:
            return ("?", None, None)
        f = font()
        for fg, bg in ((present[0], present[1]), (present[1], present[0])):
            bits = bytes(sum(0x80 >> x for x in range(CELL_W) if line[x] == fg) for line in colours)
            if bits in f.code_of:
                return (chr(f.code_of[bits]), fg, bg)
        for fg, bg in ((present[0], present[1]), (present[1], present[0])):
            # A cell with the line input's cursor drawn over its 15th pixel row.
            bits = bytes(sum(0x80 >> x for x in range(CELL_W) if line[x] == fg) if y !=
                         CURSOR_PIXEL_ROW else 0 for y, line in enumerate(colours))
            if colours[CURSOR_PIXEL_ROW] == [fg] * CELL_W and bits in f.code_without_cursor_row:
                return (chr(f.code_without_cursor_row[bits]), fg, bg)
        return ("?", None, None)

    def text(self, row):
        """Row 1 to 25 as text, without trailing blanks."""
        return "".join(ch for ch, _, _ in self.cells[row - 1]).rstrip(" ")

    def rows(self):
        return [self.text(r) for r in range(1, ROWS + 1)]

    def cell(self, row, column):
        """(character, foreground, background) of a cell, counted from 1."""
        return self.cells[row - 1][column - 1]

    def pixel(self, x, y):
        i = (y * WIDTH + x) * 3
        return COLOUR_OF_RGB.get(self.rgb[i:i + 3], -1)

    def differing_pixels(self, other_rgb, skip_cells=()):
        """Pixels that differ from another screenshot, leaving out the given cells."""
        skip = {(r - 1, c - 1) for r, c in skip_cells}
        count = 0
        for y in range(HEIGHT):
            for cx in range(COLUMNS):
                if (y // CELL_H, cx) in skip:
                    continue
                i = (y * WIDTH + cx * CELL_W) * 3
                if self.rgb[i:i + CELL_W * 3] != other_rgb[i:i + CELL_W * 3]:
                    count += sum(1 for x in range(CELL_W)
                                 if self.rgb[i + 3 * x:i + 3 * x + 3] != other_rgb[i + 3 * x:i + 3 * x + 3])
        return count

    def colours(self):
        """How many pixels show each colour, most first, as "#RRGGBB"."""
        counts = {}
        for i in range(0, len(self.rgb), 3):
            rgb = self.rgb[i:i + 3]
            counts[rgb] = counts.get(rgb, 0) + 1
        return sorted((("#" + rgb.hex().upper(), n) for rgb, n in counts.items()),
                      key=lambda item: -item[1])

    def __str__(self):
        colours = self.colours()
        if len(colours) == 1:
            summary = "all %dx%d pixels are %s" % (WIDTH, HEIGHT, colours[0][0])
        else:
            summary = "%d colours, most used: %s" % (len(colours), ", ".join(
                "%s (%d px)" % c for c in colours[:4]))
        return "\n".join(["(%s; %s marks a cell no text screen shows)" % (summary, OFF_SCREEN)] +
                         ["%2d|%s" % (r, self.text(r)) for r in range(1, ROWS + 1)])


def read_png_rgb(path):
    return subprocess.run(["convert", path, "-depth", "8", "rgb:-"], check=True,
                          stdout=subprocess.PIPE).stdout


def openbox_config_for_the_program():
    """The system's openbox configuration without its own Alt+F4, which the program takes."""
    with open("/etc/xdg/openbox/rc.xml") as f:
        rc = f.read()
    rc = re.sub(r'<keybind key="A-F4">.*?</keybind>', "", rc, flags=re.DOTALL)
    fd, path = tempfile.mkstemp(prefix="kestravon-openbox-", suffix=".xml")
    with os.fdopen(fd, "w") as f:
        f.write(rc)
    return path


def keep_evidence(display, what, lines=60):
    """Keeps a screenshot of the whole display, its window tree and the process tree
    (Wine's processes included) in a new folder of EVIDENCE_DIR; returns a text that
    names the folder and shows the start of both trees."""
    slug = re.sub(r"[^A-Za-z0-9]+", "-", what).strip("-")[:60]
    os.makedirs(EVIDENCE_DIR, exist_ok=True)
    folder = tempfile.mkdtemp(prefix=time.strftime("%H%M%S-") + slug + "-", dir=EVIDENCE_DIR)
    shot = display.run(["import", "-window", "root", os.path.join(folder, "display.png")],
                       check=False, timeout=20)
    trees = []
    for name, args in (("windows.txt", ["xwininfo", "-root", "-tree"]),
                       # Every process but the kernel's threads.
                       ("processes.txt", ["ps", "-N", "--pid", "2", "--ppid", "2", "-o",
                                          "pid,ppid,pgid,stat,etimes,rss,args", "--forest",
                                          "--cols", "300"])):
        out = display.run(args, check=False, timeout=20)
        text = (out.stdout + out.stderr).decode(errors="replace")
        with open(os.path.join(folder, name), "w") as f:
            f.write(text)
        kept = text.splitlines()
        if name == "windows.txt":
            # The named windows, not the window manager's frames and the like.
            kept = [line for line in kept if '"' in line]
        trees.append("%s (%d of %d lines):\n%s" % (name, min(lines, len(kept)), len(kept),
                                                  "\n".join(kept[:lines])))
    return "evidence kept in %s (display.png%s)\n%s" % (
        folder, "" if shot.returncode == 0 else ": no screenshot", "\n".join(trees))


class VirtualDisplay:
    """Xvfb with openbox: keys reach the active window, closes are prompt."""

    def __init__(self, xvfb, wm, number, wm_config):
        self.xvfb, self.wm, self.number, self.wm_config = xvfb, wm, number, wm_config
        self.name = ":%d" % number

    @classmethod
    def start(cls):
        wm_config = openbox_config_for_the_program()
        read_fd, write_fd = os.pipe()
        xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
             "-noreset"], pass_fds=(write_fd,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_fd)
        with os.fdopen(read_fd) as r:
            number = int(r.readline().strip())
        env = dict(os.environ, DISPLAY=":%d" % number)
        wm = subprocess.Popen(["openbox", "--sm-disable", "--config-file", wm_config], env=env,
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        display = cls(xvfb, wm, number, wm_config)
        wait_until(lambda: display.run(["wmctrl", "-m"], check=False).returncode == 0, 10,
                   what="the window manager")
        return display

    def env(self, extra=None):
        env = dict(os.environ, DISPLAY=self.name)
        env.update(extra or {})
        return env

    def run(self, args, check=True, **kwargs):
        return subprocess.run(args, env=self.env(), check=check, stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE, **kwargs)

    def windows(self, title=TITLE):
        result = self.run(["xdotool", "search", "--name", "^%s$" % title.replace(".", "\\.")],
                          check=False)
        return [int(w) for w in result.stdout.split()]

    def type_into(self, window, *keys):
        """Types keys into `window` once it is the active window."""
        def active():
            self.run(["xdotool", "windowactivate", "--sync", str(window)], check=False)
            out = self.run(["xdotool", "getactivewindow"], check=False).stdout.split()
            return out == [str(window).encode()]
        wait_until(active, 10, interval=0.1, what="window %s to be active" % window)
        self.run(["xdotool", "key", "--delay", "20"] + list(keys))

    def stop(self):
        for p in (self.wm, self.xvfb):
            p.terminate()
            try:
                p.wait(5)
            except subprocess.TimeoutExpired:
                p.kill()
        os.unlink(self.wm_config)


class App:
    """The program in a folder of its own, started in a virtual display.

    files: paths copied into the folder (the executable first; none when `command`
    starts a program placed by the test).
    command: how to start it, default [folder/<name of the first file>].
    env: variables added to the environment; path_dirs: folders put first on PATH.
    cwd: the folder it is started from, never its own.
    """

    def __init__(self, display, files, command=None, env=None, path_dirs=(), folder=None,
                 title=TITLE, cwd="/"):
        self.display = display
        self.title = title
        self.cwd = cwd
        self.own_folder = folder is None
        self.folder = folder or tempfile.mkdtemp(prefix="kestravon-e2e-")
        for f in files:
            shutil.copy2(f, self.folder)
        self.executable = os.path.join(self.folder, os.path.basename(files[0])) if files else None
        self.command = command or [self.executable]
        extra = dict(env or {})
        if path_dirs:
            extra["PATH"] = os.pathsep.join(list(path_dirs) + [os.environ.get("PATH", "")])
        self.env = display.env(extra)
        self.process = None
        self.window = None
        self.output = None

    def __enter__(self):
        if self.process is None:
            self.start()
        return self

    def __exit__(self, *exc):
        self.stop()
        if self.output:
            self.output.close()
        if self.own_folder:
            shutil.rmtree(self.folder, ignore_errors=True)

    def start(self):
        # Started from another folder: the program must find its own.
        self.output = tempfile.TemporaryFile()
        self.windows_before = set(self.display.windows(self.title))
        self.started_at = time.monotonic()
        self.process = subprocess.Popen(self.command, env=self.env, cwd=self.cwd,
                                        stdout=self.output, stderr=subprocess.STDOUT,
                                        start_new_session=True)
        return self

    def stop(self):
        if self.process and self.process.poll() is None:
            os.killpg(self.process.pid, signal.SIGKILL)
            self.process.wait()
        if self.window is not None:
            # The next program in this display must not find this one's window.
            try:
                wait_until(lambda: self.window not in self.display.windows(self.title), 10,
                           what="the window to go")
            except TimeoutError:
                pass

    def log(self):
        self.output.seek(0)
        return self.output.read().decode(errors="replace")

    def ended_how(self):
        """How the program ended, for a failure message."""
        return "status %s" % self.process.returncode

    def evidence(self, what, window=True):
        """What the program, its folder, its window (unless `window` is false) and the
        display show now."""
        if self.running():
            state = "the program is running"
        else:
            state = "the program has ended (%s)" % self.ended_how()
        try:
            files = sorted(os.listdir(self.folder))
        except OSError as e:
            files = str(e)
        parts = ["%s; its folder holds %s" % (state, files)]
        if window and self.window is not None and self.running():
            try:
                parts.append("its window reads:\n%s" % Screen(self.screenshot_rgb()))
            except AssertionError as e:
                parts.append("its window cannot be read: %s" % e)
        parts.append("its output:\n%s" % self.log()[-3000:])
        parts.append(keep_evidence(self.display, what))
        return "\n".join(parts)

    def wait_until(self, predicate, timeout, what, interval=0.02):
        """wait_until, whose failure says what the program and the display showed."""
        try:
            return wait_until(predicate, timeout, interval=interval, what=what)
        except TimeoutError:
            raise AssertionError("timed out after %ss waiting for %s\n%s" %
                                 (timeout, what, self.evidence(what))) from None

    def wait_window(self, timeout=20):
        def found():
            if self.process.poll() is not None:
                raise AssertionError("the program ended early (%s)\n%s" % (
                    self.ended_how(), self.evidence("the window")))
            ws = [w for w in self.display.windows(self.title) if w not in self.windows_before]
            return ws[0] if ws else None
        self.window = self.wait_until(found, timeout, what="the window titled " + self.title)
        return self.window

    def wait_shown(self, timeout=20):
        """Waits until the program's window is shown, not only made."""
        if self.window is None:
            self.wait_window(timeout)
        self.wait_until(lambda: self.window in [int(w) for w in self.display.run(
            ["xdotool", "search", "--onlyvisible", "--name", "^%s$" % self.title.replace(
                ".", "\\.")], check=False).stdout.split()], timeout, what="the window to show")

    def wait_box(self, caption, timeout=10):
        """Waits for the program's message box with this caption; returns its X window."""
        def found():
            if not self.running():
                raise AssertionError("the program ended (%s) before the box %r\n%s" % (
                    self.ended_how(), caption, self.evidence("the box " + caption)))
            return self.display.windows(caption)
        return self.wait_until(found, timeout, what="the box " + caption)[0]

    def answer_box(self, box, *keys):
        """Types keys into one of the program's message boxes.

        The first box can come before the window, which takes the focus when it is
        shown: the keys go to the box only once the window is shown and the box is
        active.
        """
        self.wait_shown()
        self.display.type_into(box, *keys)

    def activate(self):
        if self.window is None:
            self.wait_window()
        self.display.run(["xdotool", "windowactivate", "--sync", str(self.window)], check=False)

    def type(self, text, delay_ms=20):
        self.activate()
        self.display.run(["xdotool", "type", "--delay", str(delay_ms), text])

    def key(self, *names):
        self.activate()
        self.display.run(["xdotool", "key", "--delay", "20"] + list(names))

    def screenshot_rgb(self):
        if self.window is None:
            self.wait_window()
        # A window is named before it is mapped; until then it has no picture to take.
        deadline = time.monotonic() + 5
        while True:
            try:
                result = self.display.run(["import", "-window", str(self.window), "-depth", "8",
                                           "rgb:-"], check=False, timeout=10)
            except subprocess.TimeoutExpired as e:
                # import can wait for ever on a window that goes away under it.
                result = subprocess.CompletedProcess(e.cmd, -1, b"", b"import timed out")
            if result.returncode == 0 or time.monotonic() > deadline or not self.running():
                break
            time.sleep(0.05)
        if result.returncode != 0:
            if self.process.poll() is not None:
                raise AssertionError("the program ended (%s): %s" % (self.ended_how(),
                                                                      self.log()))
            raise AssertionError("no screenshot of window %s: %s" % (self.window, result.stderr))
        return result.stdout

    def save_screenshot(self, path):
        self.display.run(["import", "-window", str(self.window), path])

    def screen(self):
        return Screen(self.screenshot_rgb())

    def wait_for(self, predicate, timeout=10, what="the screen"):
        """Polls the screen until predicate(screen) holds; returns that screen."""
        last = [None]

        def check():
            last[0] = self.screen()
            return last[0] if predicate(last[0]) else None
        try:
            return wait_until(check, timeout, interval=0.03, what=what)
        except TimeoutError:
            raise AssertionError("timed out after %ss waiting for %s; the screen was:\n%s\n%s" % (
                timeout, what, last[0], self.evidence(what, window=False))) from None

    def wait_for_pixel(self, x, y, colour, timeout=10, what=None):
        """Watches one pixel of the window until it shows the palette colour `colour`,
        every 2 ms from a helper of its own, so that a short-lived picture (a blink
        phase) is not missed however long a screenshot takes."""
        if self.window is None:
            self.wait_window()
        what = what or "pixel (%d, %d) in colour %d" % (x, y, colour)
        result = self.display.run([build_path("tests", "e2e", "watch_pixel"), str(self.window),
                                   str(x), str(y), "%06X" % PALETTE[colour],
                                   str(int(timeout * 1000))], check=False, timeout=timeout + 20)
        if result.returncode != 0:
            raise AssertionError("timed out after %ss waiting for %s; the pixel showed:\n%s\n%s" % (
                timeout, what, (result.stdout + result.stderr).decode(errors="replace"),
                self.evidence(what)))

    def wait_for_text(self, row, text, timeout=10):
        return self.wait_for(lambda s: s.text(row) == text, timeout,
                             what="row %d to read %r" % (row, text))

    def wait_for_prompt(self, timeout=10):
        return self.wait_for_text(15, " > Select an option:", timeout)

    def close(self):
        """Clicks the close button, as far as the program can tell."""
        if self.window is None:
            self.wait_window()
        subprocess.run([build_path("tests", "e2e", "send_close"), str(self.window)],
                       env=self.display.env(), check=True)

    def wait_exit(self, timeout=10):
        """The program's exit code, once it has ended."""
        try:
            return self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            raise AssertionError("the program did not end within %ss\n%s" % (
                timeout, self.evidence("the end"))) from None

    def running(self):
        return self.process.poll() is None

    def children(self):
        """Process ids of the program's child processes: the command it runs, if any."""
        found = []
        for name in filter(str.isdigit, os.listdir("/proc")):
            try:
                with open("/proc/%s/stat" % name) as f:
                    parent = int(f.read().rsplit(")", 1)[1].split()[1])
            except (OSError, ValueError, IndexError):
                continue  # ended meanwhile
            if parent == self.process.pid:
                found.append(int(name))
        return found

    def cpu_seconds(self):
        """User and system time the process has used so far."""
        with open("/proc/%d/stat" % self.process.pid) as f:
            fields = f.read().rsplit(")", 1)[1].split()
        ticks = os.sysconf("SC_CLK_TCK")
        return (int(fields[11]) + int(fields[12])) / ticks


def stand_in_utilities(folder, names=("systeminfo", "compact", "driverquery", "gpresult",
                                      "tasklist", "netstat", "ipconfig", "tree", "chkdsk"),
                       script=None):
    """Small programs named like the system's utilities that print how they were called.

    script: optional {name: shell body} to replace the default body of some of them.
    """
    os.makedirs(folder, exist_ok=True)
    for name in names:
        body = (script or {}).get(name, 'echo "%s called with: $*"' % name)
        path = os.path.join(folder, name)
        with open(path, "w") as f:
            f.write("#!/bin/sh\n" + body + "\n")
        os.chmod(path, 0o755)
    return folder


class Gate:
    """A stand-in utility that signals when it starts and waits until it is released."""

    def __init__(self, folder, name, poll=0.02):
        self.started = os.path.join(folder, name + ".started")
        self.release_file = os.path.join(folder, name + ".release")
        self.wait = 'touch "%s"\nwhile [ ! -e "%s" ]; do sleep %s; done\n' % (
            self.started, self.release_file, poll)
        self.body = self.wait + 'echo "%s called with: $*"' % name

    def wait_started(self, timeout=20):
        wait_until(lambda: os.path.exists(self.started), timeout, what="the slow command")

    def release(self):
        open(self.release_file, "w").close()


class ForeignStartFolder:
    """The folder a program is started from, holding a file of the kind the scans join
    and delete: a program that ran its commands there instead of in its own folder
    would leave its marks."""

    VICTIM = "victim.$tmp"
    VICTIM_TEXT = "a file of the folder the program was started from\n"

    def __init__(self, test, prefix="kestravon-other-"):
        self.test = test
        self.path = tempfile.mkdtemp(prefix=prefix)
        test.addCleanup(shutil.rmtree, self.path, ignore_errors=True)
        with open(os.path.join(self.path, self.VICTIM), "w") as f:
            f.write(self.VICTIM_TEXT)

    def assert_untouched(self):
        self.test.assertEqual(os.listdir(self.path), [self.VICTIM])
        with open(os.path.join(self.path, self.VICTIM)) as f:
            self.test.assertEqual(f.read(), self.VICTIM_TEXT)


class DisplayTestCase(unittest.TestCase):
    """Tests that share one virtual display."""

    @classmethod
    def setUpClass(cls):
        cls.display = VirtualDisplay.start()

    @classmethod
    def tearDownClass(cls):
        cls.display.stop()
