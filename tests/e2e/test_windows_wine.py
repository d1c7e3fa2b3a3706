"""KESTRAVON.EXE under Wine: the Windows build in its window, with Wine's own cmd.

Needs the Windows build (scripts/build-windows.sh) and the Linux build's send_close.
Environment: KESTRAVON_WINDOWS_BUILD_DIR (default build-windows) holds KESTRAVON.EXE;
KESTRAVON_WINEPREFIX (default <that folder>/wineprefix) is the Wine prefix, made by the
first run and reused by every test of every later run; KESTRAVON_WINE the wine64 loader.

Where Wine and Windows differ, the program follows Windows, and these tests cover
only what Wine can show:
- Windows' copy asks before it replaces the result file unless COPYCMD=/Y; Wine's copy
  never asks, so the repeated scans here show that they complete, not that the
  variable is set.
- Wine reports Ctrl+Num Lock as VK_NUMLOCK with Ctrl held, Windows as VK_PAUSE; both
  raise the pause request, which the Ctrl+Num Lock case covers through Wine's form.
- Wine answers a Yes/No box closed with Escape as Cancel; no ordinary input opens the
  error box, so it is not driven here.
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

from harness import App, HEIGHT, TITLE, VirtualDisplay, WIDTH, read_png_rgb, wait_until

HERE = os.path.dirname(os.path.abspath(__file__))
WINDOWS_BUILD_DIR = os.environ.get("KESTRAVON_WINDOWS_BUILD_DIR",
                                   os.path.join(HERE, "..", "..", "build-windows"))
EXE = os.path.join(WINDOWS_BUILD_DIR, "KESTRAVON.EXE")
PREFIX = os.path.abspath(os.environ.get("KESTRAVON_WINEPREFIX",
                                        os.path.join(WINDOWS_BUILD_DIR, "wineprefix")))
WINE = os.environ.get("KESTRAVON_WINE", "/usr/lib/wine/wine64")
WINESERVER = os.path.join(os.path.dirname(WINE), "wineserver")
# No debug output, and no offer to install Mono or Gecko into a new prefix.
WINE_ENV = {"WINEPREFIX": PREFIX, "WINEDEBUG": "-all", "WINEDLLOVERRIDES": "mscoree=;mshtml="}

GOLDEN = os.path.join(HERE, "golden", "menu.png")
CURSOR_CELL = (15, 22)  # blinks: left out of the comparison
PROMPT = " > Select an option:"
DONE = "................................DONE!"
SYSTEM_DLLS = {"ADVAPI32.DLL", "GDI32.DLL", "KERNEL32.DLL", "MSVCRT.DLL", "OPENGL32.DLL",
               "SHELL32.DLL", "USER32.DLL", "WINMM.DLL"}
# A line of `ipconfig /all` that Wine writes on every machine.
IPCONFIG_LINE = re.compile(r"^\s*Hostname[ .]*:", re.MULTILINE)

# Stands in for a cmd.exe planted beside the executable: it leaves a mark when run.
PLANTED_SOURCE = r"""
#include <stdio.h>
int main(void) {
  FILE* f = fopen("planted-cmd-ran.txt", "w");
  if (f) fclose(f);
  return 0;
}
"""
# A utility that the interpreter finds in the current folder: it tells when it has
# started, then runs until it is released.
GATE_SOURCE = r"""
#include <stdio.h>
#include <windows.h>
int main(void) {
  FILE* f = fopen("gate-started.txt", "w");
  if (f) fclose(f);
  while (GetFileAttributesA("gate-release.txt") == INVALID_FILE_ATTRIBUTES) Sleep(20);
  puts("gate passed");
  return 0;
}
"""

DISPLAY = None
WORK = None


def windows_program(source, name):
    """Compiles a small C program for Windows into the module's work folder."""
    path = os.path.join(WORK, name)
    with open(path + ".c", "w") as f:
        f.write(source)
    subprocess.run(["x86_64-w64-mingw32-gcc-posix", "-o", path, path + ".c"], check=True)
    return path


def setUpModule():
    global DISPLAY, WORK
    if not os.path.isfile(EXE):
        raise RuntimeError("no %s: build it with scripts/build-windows.sh" % EXE)
    WORK = tempfile.mkdtemp(prefix="kestravon-wine-work-")
    DISPLAY = VirtualDisplay.start()
    env = DISPLAY.env(WINE_ENV)
    if not os.path.isdir(os.path.join(PREFIX, "drive_c")):
        subprocess.run([WINE, "wineboot", "--init"], env=env, check=True, timeout=600,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    # One server for the whole run: every start after the first takes a fraction of a second.
    subprocess.run([WINESERVER, "--persistent"], env=env, check=True)


def tearDownModule():
    if DISPLAY is not None:
        subprocess.run([WINESERVER, "--kill"], env=DISPLAY.env(WINE_ENV), check=False)
        DISPLAY.stop()
    if WORK is not None:
        shutil.rmtree(WORK, ignore_errors=True)


def read(path):
    with open(path, "rb") as f:
        return f.read().decode("latin-1")


class WineTest(unittest.TestCase):
    def app(self, extra_files=()):
        """The executable alone in a folder of its own, started with Wine."""
        folder = tempfile.mkdtemp(prefix="kestravon-wine-")
        self.addCleanup(shutil.rmtree, folder, ignore_errors=True)
        return App(DISPLAY, [EXE] + list(extra_files), env=WINE_ENV, folder=folder,
                   command=[WINE, os.path.join(folder, "KESTRAVON.EXE")])

    def files(self, app):
        return sorted(f for f in os.listdir(app.folder) if f != "KESTRAVON.EXE")

    def choose(self, app, letter):
        app.wait_for_prompt(timeout=30)
        app.type(letter)
        app.key("Return")

    def geometry(self, app):
        out = DISPLAY.run(["xdotool", "getwindowgeometry", str(app.window)]).stdout.decode()
        return re.search(r"Geometry: (\d+x\d+)", out).group(1)

    def test_menu_in_a_fixed_window_equals_the_linux_golden_image(self):
        with self.app() as app:
            screen = app.wait_for_prompt(timeout=30)
            self.assertEqual(DISPLAY.windows(TITLE), [app.window])
            self.assertEqual(self.geometry(app), "%dx%d" % (WIDTH, HEIGHT))
            golden = read_png_rgb(GOLDEN)
            self.assertEqual(screen.differing_pixels(golden, skip_cells=[CURSOR_CELL]), 0,
                             str(screen))
            # Alt+Enter switches to full screen and back to the same fixed window.
            app.key("alt+Return")
            wait_until(lambda: self.geometry(app) != "%dx%d" % (WIDTH, HEIGHT), 10,
                       what="full screen")
            app.key("alt+Return")
            wait_until(lambda: self.geometry(app) == "%dx%d" % (WIDTH, HEIGHT), 10,
                       what="the window again")
            app.type("x")
            app.wait_for_text(15, PROMPT + " x")

    def test_imports_only_system_dlls(self):
        out = subprocess.run(["x86_64-w64-mingw32-objdump", "-p", EXE], check=True,
                             stdout=subprocess.PIPE).stdout.decode()
        dlls = {name.upper() for name in re.findall(r"DLL Name: (\S+)", out)}
        self.assertTrue(dlls)
        self.assertLessEqual(dlls, SYSTEM_DLLS)
        self.assertIn("(Windows GUI)", out)

    def test_typed_keys_echo_once_and_other_keys_type_nothing(self):
        with self.app() as app:
            app.wait_for_prompt(timeout=30)
            app.type("ab,c")  # a comma is refused
            app.key("BackSpace", "Tab", "d")
            line = PROMPT + " ab      d"
            app.wait_for_text(15, line)
            app.key("Return")
            screen = app.wait_for_text(15, PROMPT)
            self.assertEqual(screen.text(16), "")
            # Keys that make no entry the prompt shows; several of them also make a
            # character message, which must not count a second time. Each is followed
            # by a full stop, which must come out alone.
            for key in ("Left", "Right", "Up", "Down", "Home", "End", "Prior", "Next", "Insert",
                        "Delete", "F1", "F10", "F12", "shift+Tab", "ctrl+Tab", "ctrl+BackSpace",
                        "ctrl+Return", "alt+x", "alt+1", "Alt_L", "Shift_L", "Control_L"):
                with self.subTest(key=key):
                    app.key(key, "period")
                    app.wait_for_text(15, PROMPT + " .", timeout=5)
                    app.key("Return")
                    app.wait_for_text(15, PROMPT)
            # An empty line draws the menu again: what is typed next stands on the
            # prompt's row, not below it.
            app.key("Return", "z")
            screen = app.wait_for_text(15, PROMPT + " z")
            self.assertEqual(screen.text(16), "")
            self.assertEqual(screen.text(1), "- KESTRAVON - Ver 1.0.0")

    def test_pause_key_consumes_the_next_key_at_the_prompt(self):
        with self.app() as app:
            app.wait_for_prompt(timeout=30)
            for pause in ("Pause", "ctrl+Num_Lock"):
                with self.subTest(pause=pause):
                    app.key(pause, "a", "b")
                    app.wait_for_text(15, PROMPT + " b")
                    app.key("BackSpace")
                    app.wait_for_text(15, PROMPT)

    def test_ways_to_end_exit_with_0(self):
        cases = [
            ("q", lambda app: (app.type("q"), app.key("Return"))),
            ("Q", lambda app: (app.type("Q"), app.key("Return"))),
            ("Alt+F4", lambda app: app.key("alt+F4")),  # not the window manager's here
            ("Ctrl+Break", lambda app: app.key("ctrl+Pause")),
            ("closed at the prompt", lambda app: (app.type("f"), app.close())),
        ]
        for name, end in cases:
            with self.subTest(end=name), self.app() as app:
                app.wait_for_prompt(timeout=30)
                end(app)
                self.assertEqual(app.wait_exit(timeout=20), 0)
                self.assertEqual(self.files(app), [])  # no scan ran

    def test_full_scan_with_wines_cmd_twice(self):
        with self.app() as app:
            for letter in ("f", "F"):
                with self.subTest(scan=letter):
                    self.choose(app, letter)
                    screen = app.wait_for_text(24, "Press any Key", timeout=120)
                    self.assertEqual(screen.text(23),
                                     "Scan is finisched. For result open KESTRAVON.TXT")
                    self.assertEqual(screen.text(22), " " + DONE)
                    # One log, the temporary files joined into it and deleted; the
                    # second scan replaced the first one's log.
                    self.assertEqual(self.files(app), ["kestravon.txt"])
                    log = read(os.path.join(app.folder, "kestravon.txt"))
                    self.assertEqual(len(IPCONFIG_LINE.findall(log)), 1, log)
                    self.assertIn("Volume", log)  # `vol`, the interpreter's own
                    app.key("Return")

    def test_partial_scans_leave_their_result_files(self):
        cases = [("s", "kvon-sysinfo.txt"), ("t", "kvon-taskmag.txt"),
                 ("n", "kvon-network.txt"), ("d", "kvon-dir.txt"), ("h", "kvon-disk.txt")]
        with self.app() as app:
            expected = []
            for letter, result in cases:
                with self.subTest(scan=letter):
                    self.choose(app, letter)
                    screen = app.wait_for_text(19, "Press any Key", timeout=60)
                    self.assertEqual(screen.text(18),
                                     "Scan is finisched. For result open " + result.upper())
                    expected.append(result)
                    self.assertEqual(self.files(app), sorted(expected))
                    if letter == "n":
                        self.assertTrue(IPCONFIG_LINE.search(read(os.path.join(app.folder,
                                                                               result))))
                    app.key("Return")

    def test_window_closed_while_a_command_runs_ends_after_it(self):
        with self.app(extra_files=[windows_program(GATE_SOURCE, "chkdsk.exe")]) as app:
            self.choose(app, "h")
            started = os.path.join(app.folder, "gate-started.txt")
            wait_until(lambda: os.path.exists(started), 30, what="the command")
            app.close()
            time.sleep(0.5)
            self.assertTrue(app.running())  # the command is never cut short
            self.assertEqual(app.screen().text(16), "* Hard Disk...")
            open(os.path.join(app.folder, "gate-release.txt"), "w").close()
            self.assertEqual(app.wait_exit(timeout=20), 0)
            self.assertEqual(read(os.path.join(app.folder, "kvon-disk.txt")).strip(),
                             "gate passed")

    def test_cmd_planted_beside_the_executable_is_not_run(self):
        with self.app(extra_files=[windows_program(PLANTED_SOURCE, "cmd.exe")]) as app:
            # The folder is the current one too: neither place may supply the interpreter.
            self.choose(app, "h")
            app.wait_for_text(19, "Press any Key", timeout=60)
            self.assertEqual(self.files(app), ["cmd.exe", "kvon-disk.txt"])

    def test_start_time_and_idle_cpu(self):
        with self.app() as app:
            app.wait_for_prompt(timeout=30)
            to_menu = time.monotonic() - app.started_at
            time.sleep(1)
            before = app.cpu_seconds()
            time.sleep(10)
            idle = (app.cpu_seconds() - before) / 10
            sys.stderr.write("\nunder Wine: menu %.2f s after start; idle CPU %.1f %% of a core\n"
                             % (to_menu, idle * 100))
            # A loop that never sleeps would take a whole core.
            self.assertLess(idle, 0.5)
            self.assertLess(to_menu, 30)


if __name__ == "__main__":
    unittest.main()
