r"""KESTRAVON.EXE under Wine: the Windows build in its window, with Wine's own cmd.

Needs the Windows build (scripts/build-windows.sh) and the Linux build's send_close.
Environment: KESTRAVON_WINDOWS_BUILD_DIR (default build-windows) holds KESTRAVON.EXE,
its test build KESTRAVON-ERRORTEST.EXE, whose header colour step raises runtime
error 5 (and a second error, which is dropped) on every menu cycle, and in
tests/e2e/wine/ the small console programs of these tests (tests/e2e/wine/programs/);
KESTRAVON_WINEPREFIX (default <that folder>/wineprefix) is the Wine prefix, made by the
first run and reused by every test of every later run; KESTRAVON_WINE the wine64 loader.

Where Wine and Windows differ, the program follows Windows, and these tests cover
only what Wine can show:
- Windows' cmd, given NoDefaultCurrentDirectoryInExePath, which the program sets, never
  takes a utility from the current folder (the executable's); Wine's cmd ignores the
  variable. So the stand-in utilities here are never put beside the executable but in
  a tools folder on WINEPATH, where both find them: under Wine 8 the folders of
  WINEPATH come before the system folder on PATH, and so before Wine's own
  systeminfo.exe and tasklist.exe.
- Windows' copy asks before it replaces the result file unless COPYCMD=/Y; Wine's copy
  never asks, so the repeated scans here show that they complete, and the test of the
  commands' environment that the variable reaches them.
- Wine reports Ctrl+Num Lock as VK_NUMLOCK with Ctrl held, Windows as VK_PAUSE; both
  raise the pause request, which the Ctrl+Num Lock case covers through Wine's form.
- Windows gives the error box, a Yes/No message box, no way to answer but Yes and No;
  Wine answers Escape and a close of it with Cancel. The program takes any answer but
  Yes as No, which the Escape and close cases cover through Wine's form.
- The error box is read through the Windows API by a helper in the same Wine session:
  its caption, its text as the box's Static control holds it, its owner and whether
  it stays on top. That shows what the program hands to MessageBoxA, not the drawing
  of Windows' own box.
- Wine sometimes ends a program's Unix process with SIGKILL about half a second after
  the program has called its exit, so that the status of the `wine64` process reads
  -9 where a Windows parent reads the program's own exit code. The tests start the
  executable through run_wait.exe, a Windows parent in the same Wine session, and
  read the exit code it records (WineApp).
- Windows makes no folder longer than 258 characters the current directory, and its
  cmd creates no file whose full path is longer than 259. Under Wine 8,
  SetCurrentDirectoryW refuses no folder that Wine can start the executable from
  (tried up to about 4,000 characters, where Wine can no longer open the executable);
  but a program started in a folder longer than 258 characters begins in the Windows
  folder ("could not open working directory"), and from 243 characters on, cmd's copy
  no longer writes "kvon-sysinfo.txt" there. The program refuses every folder where
  its longest file name would not fit 259 characters, so the case here shows that
  refusal at 243 characters, not a failed change of folder.
- Windows cuts blanks and dots from the end of a path's last name, and Wine does the
  same: SetCurrentDirectoryW on "...\trail " enters "...\trail" when that folder
  exists. The program reads the current folder back and refuses the folder it did not
  mean to enter, which the case of an executable in "trail " beside a "trail" shows.
- An executable on a network share (\\server\share, made here with a link under the
  prefix's dosdevices/unc) is reported by Wine as UNC\server\share\..., not as
  \\server\share\...; the program refuses either. That Windows' cmd would run its
  commands in the Windows folder from a network folder cannot be seen under Wine;
  which folders are refused is tested as a unit.
- Under Wine an executable started as \\?\C:\... or \\.\C:\... learns its path
  without the prefix; which prefixed paths lose their prefix and which are refused is
  tested as a unit.
"""

import os
import re
import shutil
import subprocess
import tempfile
import unittest

from harness import (App, ForeignStartFolder, HEIGHT, TITLE, VirtualDisplay, WIDTH, assert_stays,
                     build_path, read_png_rgb, wait_until)

HERE = os.path.dirname(os.path.abspath(__file__))
WINDOWS_BUILD_DIR = os.environ.get("KESTRAVON_WINDOWS_BUILD_DIR",
                                   os.path.join(HERE, "..", "..", "build-windows"))
EXE = os.path.join(WINDOWS_BUILD_DIR, "KESTRAVON.EXE")
ERROR_BUILD_EXE = os.path.join(WINDOWS_BUILD_DIR, "KESTRAVON-ERRORTEST.EXE")
PROGRAMS = os.path.join(WINDOWS_BUILD_DIR, "tests", "e2e", "wine")
# A utility that tells when it has started, then runs until it is released.
GATE = os.path.join(PROGRAMS, "gate.exe")
# A utility that takes 0.3 s: several times as long as a command takes to start.
SLOW = os.path.join(PROGRAMS, "slow.exe")
# Stands in for a cmd.exe planted beside the executable: it leaves a mark when run.
PLANTED_CMD = os.path.join(PROGRAMS, "planted_cmd.exe")
# Reads a message box found by its caption through the Windows API.
READ_BOX = os.path.join(PROGRAMS, "read_box.exe")
# Starts a program, waits for it and records its exit code as a Windows parent reads it.
RUN_WAIT = os.path.join(PROGRAMS, "run_wait.exe")
PREFIX = os.path.abspath(os.environ.get("KESTRAVON_WINEPREFIX",
                                        os.path.join(WINDOWS_BUILD_DIR, "wineprefix")))
WINE = os.environ.get("KESTRAVON_WINE", "/usr/lib/wine/wine64")
WINESERVER = os.path.join(os.path.dirname(WINE), "wineserver")
# Of Wine's debug output only its errors, which a failure shows with the program's
# output; and no offer to install Mono or Gecko into a new prefix.
WINE_ENV = {"WINEPREFIX": PREFIX, "WINEDEBUG": "-all,err+all",
            "WINEDLLOVERRIDES": "mscoree=;mshtml="}

GOLDEN = os.path.join(HERE, "golden", "menu.png")
CURSOR_CELL = (15, 22)  # blinks: left out of the comparison
PROMPT = " > Select an option:"
DONE = "................................DONE!"
SYSTEM_DLLS = {"ADVAPI32.DLL", "GDI32.DLL", "KERNEL32.DLL", "MSVCRT.DLL", "OLE32.DLL",
               "OPENGL32.DLL", "SHELL32.DLL", "USER32.DLL", "WINMM.DLL"}
# A line of `ipconfig /all` that Wine writes on every machine.
IPCONFIG_LINE = re.compile(r"^\s*Hostname[ .]*:", re.MULTILINE)

# The full scan's utility commands, in the order of the scan.
UTILITY_COMMANDS = [
    "systeminfo", "compact", "driverquery /v", "gpresult /z", "tasklist /v", "tasklist /m",
    "netstat -a", "netstat -b", "netstat -e", "netstat -o", "netstat -r", "netstat -s",
    "ipconfig /all", "tree /f", "chkdsk",
]
# A batch utility that stands in for one of them: it writes how it was called and what
# its environment holds of the two variables the program sets for every command.
ENVIRONMENT_UTILITY = (
    "@echo off\r\n"
    "echo %~n0 called with: %*\r\n"
    "echo COPYCMD=%COPYCMD%\r\n"
    "if defined NoDefaultCurrentDirectoryInExePath (echo NoDefaultCurrentDirectoryInExePath"
    " is defined) else (echo NoDefaultCurrentDirectoryInExePath is not defined)\r\n")
# Start-up: the folder it is started from holds a file of the kind the scans join and delete.
FOREIGN_NAME = "Пример 例 folder"
LONGEST_FOLDER = 242  # characters; with a separator and "kvon-sysinfo.txt", 259
REFUSAL_CAPTION = "KESTRAVON"
# The box quotes the folder (a trailing blank shows) and names the rule it breaks.
REFUSAL_TEXT = ("KESTRAVON cannot run its scans in the folder that holds it:\n\"%s\"\n\n"
                "%s\n\nCopy KESTRAVON.EXE to %s and start it there.")
REFUSAL_NETWORK = ("It is a network folder.", "a folder on a local drive")
REFUSAL_TOO_LONG = ("Its path has %d characters; the scans need a path of at most %d."
                    % (LONGEST_FOLDER + 1, LONGEST_FOLDER), "a folder with a shorter path")
REFUSAL_BLANK_OR_DOT = ("Its name ends in a blank or a dot, and Windows would take it for the"
                        " folder named without them.", "a folder whose name ends in neither")

ERROR_CAPTION = "Unhandled Error #5"
ERROR_TEXT = "Line: 3 (in main module)\nIllegal function call\nContinue?"

DISPLAY = None


def setUpModule():
    global DISPLAY
    for exe in (EXE, ERROR_BUILD_EXE, GATE, SLOW, PLANTED_CMD, READ_BOX, RUN_WAIT):
        if not os.path.isfile(exe):
            raise RuntimeError("no %s: build it with scripts/build-windows.sh" % exe)
    DISPLAY = VirtualDisplay.start()
    env = DISPLAY.env(WINE_ENV)
    if not os.path.isdir(os.path.join(PREFIX, "drive_c")):
        subprocess.run([WINE, "wineboot", "--init"], env=env, check=True, timeout=600,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    # One server for the whole run: every start after the first takes a fraction of a second.
    # A server may still be running for the prefix (the one wineboot started lingers a
    # few seconds): end it, so that the persistent one can start.
    subprocess.run([WINESERVER, "--kill"], env=env, check=False)
    subprocess.run([WINESERVER, "--wait"], env=env, check=False)
    subprocess.run([WINESERVER, "--persistent"], env=env, check=True)


def tearDownModule():
    if DISPLAY is not None:
        subprocess.run([WINESERVER, "--kill"], env=DISPLAY.env(WINE_ENV), check=False)
        DISPLAY.stop()


def read(path):
    with open(path, "rb") as f:
        return f.read().decode("latin-1")


def windows_path(unix_path):
    """The path Wine gives a Unix path: the Unix root is drive Z:."""
    return "Z:" + unix_path.replace("/", "\\")


class WineApp(App):
    """A Windows program under Wine, started by the launcher run_wait.exe, which reads
    its exit code as a Windows parent does: Wine sometimes ends a process's Unix
    process with SIGKILL half a second after the program has called its exit, so
    that process's status (-9) is not the program's exit code.

    program: its Windows path; the program's own files are placed by the test.
    """

    def __init__(self, program, folder, env=None, cwd="/"):
        self.result_folder = tempfile.mkdtemp(prefix="kestravon-wine-exit-")
        self.result = os.path.join(self.result_folder, "exit-code.txt")
        super().__init__(DISPLAY, [], env=dict(WINE_ENV, **(env or {})), folder=folder, cwd=cwd,
                         command=[WINE, RUN_WAIT, windows_path(self.result), program])

    def __exit__(self, *exc):
        super().__exit__(*exc)
        shutil.rmtree(self.result_folder, ignore_errors=True)

    def exit_code(self):
        """The exit code the launcher recorded; None before it has recorded one."""
        try:
            with open(self.result) as f:
                return int(re.fullmatch(r"exit code (\d+)\n", f.read()).group(1))
        except (OSError, AttributeError):
            return None

    def ended_how(self):
        return "exit code %s as Windows reads it; Unix status of wine64 %s" % (
            self.exit_code(), self.process.returncode)

    def wait_exit(self, timeout=10):
        super().wait_exit(timeout)
        code = self.exit_code()
        if code is None:
            raise AssertionError("the program ended with no exit code recorded (%s)\n%s" % (
                self.ended_how(), self.evidence("the exit code")))
        return code


class WineTest(unittest.TestCase):
    def app(self, utilities=None, beside=None):
        """The executable in a folder of its own, started with Wine.

        utilities: {file name: program} for a tools folder on WINEPATH (see above), where
        the interpreter finds them by their bare names before the system's.
        beside: {file name: program} put in the executable's folder.
        """
        folder = tempfile.mkdtemp(prefix="kestravon-wine-")
        self.addCleanup(shutil.rmtree, folder, ignore_errors=True)
        for name, program in (beside or {}).items():
            shutil.copy(program, os.path.join(folder, name))
        env = {}
        if utilities:
            tools = tempfile.mkdtemp(prefix="kestravon-wine-tools-")
            self.addCleanup(shutil.rmtree, tools, ignore_errors=True)
            for name, program in utilities.items():
                shutil.copy(program, os.path.join(tools, name))
            env = {"WINEPATH": windows_path(tools)}
        return self.exe_in(folder, env=env)

    def exe_in(self, folder, env=None, cwd="/", name="KESTRAVON.EXE", exe=EXE):
        """The executable copied into `folder` and started from `cwd` under Wine."""
        shutil.copy2(exe, os.path.join(folder, name))
        return WineApp(windows_path(os.path.join(folder, name)), folder, env=env, cwd=cwd)

    def files(self, app):
        return sorted(f for f in os.listdir(app.folder) if f != "KESTRAVON.EXE")

    def choose(self, app, letter):
        app.wait_for_prompt(timeout=30)
        app.type(letter)
        app.key("Return")

    def scan(self, app, letter, result, prompt_row, timeout=60):
        """Runs a scan and waits for its end, first in the folder, then on the screen:
        its result file written anew and no temporary file left, then the pause
        prompt on `prompt_row`. So a failure tells a scan that never ended from a
        screen that could not be read. Returns the screen."""
        path = os.path.join(app.folder, result)

        def signature():
            try:
                info = os.stat(path)
                return info.st_ino, info.st_size, info.st_mtime_ns
            except FileNotFoundError:
                return None
        before = signature()
        self.choose(app, letter)
        app.wait_until(lambda: signature() not in (None, before) and not any(
            f.lower().endswith(".$tmp") for f in os.listdir(app.folder)), timeout,
            what="%s written and no temporary file left" % result)
        return app.wait_for_text(prompt_row, "Press any Key", timeout=30)

    def error_build(self):
        """The test build whose header colour step fails, alone in a folder of its own."""
        # An earlier program's box must not be taken for this one's.
        wait_until(lambda: not DISPLAY.windows(ERROR_CAPTION), 10, what="earlier boxes to go")
        folder = tempfile.mkdtemp(prefix="kestravon-wine-")
        self.addCleanup(shutil.rmtree, folder, ignore_errors=True)
        return self.exe_in(folder, name=os.path.basename(ERROR_BUILD_EXE), exe=ERROR_BUILD_EXE)

    def error_box(self, app):
        return app.wait_box(ERROR_CAPTION, timeout=30)

    def read_box(self, caption):
        """(on top, owner's title, text) of the message box with this caption."""
        result = subprocess.run([WINE, READ_BOX, caption], env=DISPLAY.env(WINE_ENV),
                                stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, timeout=30)
        # Its status as Wine's Unix process reports it: -9 may stand for a clean end,
        # after which the output tells.
        out = result.stdout.decode("utf-8").split("\n", 2)
        self.assertTrue(result.returncode in (0, -9) and len(out) == 3,
                        "no box %r with one text (status %s, output %r)" % (
                            caption, result.returncode, result.stdout))
        on_top, owner, text = out
        return on_top == "1", owner, text

    def run_until_the_gate(self, app, letter):
        """Chooses a scan whose utility is the gate program; returns once it runs."""
        self.choose(app, letter)
        started = os.path.join(app.folder, "gate-started.txt")
        app.wait_until(lambda: os.path.exists(started), 30, what="the command")

    def release_the_gate(self, app):
        open(os.path.join(app.folder, "gate-release.txt"), "w").close()

    def geometry(self, app):
        out = DISPLAY.run(["xdotool", "getwindowgeometry", str(app.window)]).stdout.decode()
        return re.search(r"Geometry: (\d+x\d+)", out).group(1)

    def foreign_folder(self, length):
        """A new folder whose Windows path has `length` characters; the first of its own
        names has Cyrillic and Japanese characters and blanks."""
        base = tempfile.mkdtemp(prefix="kestravon-wine-")
        self.addCleanup(shutil.rmtree, base, ignore_errors=True)
        folder = os.path.join(base, FOREIGN_NAME)
        rest = length - len(windows_path(folder))
        if rest == 1:
            folder += "x"
            rest = 0
        while rest > 0:
            part = rest - 1 if rest <= 101 else 99 if rest == 102 else 100
            folder = os.path.join(folder, "x" * part)
            rest -= part + 1
        os.makedirs(folder)
        self.assertEqual(len(windows_path(folder)), length)
        return folder

    def assert_refused(self, app, other, folder_in_text, rule):
        """The box names the folder and the rule it breaks, the program shows no window
        and ends with 1 once the box is answered, and no command has run in either
        folder."""
        box = app.wait_box(REFUSAL_CAPTION, timeout=30)
        on_top, owner, text = self.read_box(REFUSAL_CAPTION)
        self.assertEqual(text, REFUSAL_TEXT % ((folder_in_text,) + rule))
        self.assertEqual((on_top, owner), (True, ""))
        self.assertEqual(set(DISPLAY.windows(TITLE)) - app.windows_before, set())
        DISPLAY.type_into(box, "Return")
        self.assertEqual(app.wait_exit(timeout=20), 1)
        self.assertEqual(self.files(app), [])
        other.assert_untouched()

    def test_scans_run_beside_the_executable_in_a_foreign_named_folder(self):
        # The longest folder the scans can write in, named outside the ANSI code page,
        # and the program started from another folder.
        folder = self.foreign_folder(LONGEST_FOLDER)
        other = ForeignStartFolder(self, prefix="kestravon-wine-other-")
        with self.exe_in(folder, cwd=other.path) as app:
            self.scan(app, "s", "kvon-sysinfo.txt", 19)
            self.assertEqual(self.files(app), ["kvon-sysinfo.txt"])
            # `vol`, the interpreter's own, ran there; the other folder's file was not joined.
            log = read(os.path.join(folder, "kvon-sysinfo.txt"))
            self.assertIn("Volume", log)
            self.assertNotIn(other.VICTIM_TEXT.strip(), log)
        other.assert_untouched()

    def test_folder_too_long_for_the_interpreter_ends_with_1_before_any_command(self):
        folder = self.foreign_folder(LONGEST_FOLDER + 1)
        other = ForeignStartFolder(self, prefix="kestravon-wine-other-")
        with self.exe_in(folder, cwd=other.path) as app:
            self.assert_refused(app, other, windows_path(folder), REFUSAL_TOO_LONG)

    def test_executable_on_a_network_share_ends_with_1_before_any_command(self):
        share = tempfile.mkdtemp(prefix="kestravon-wine-share-")
        self.addCleanup(shutil.rmtree, share, ignore_errors=True)
        server = os.path.basename(share)
        server_folder = os.path.join(PREFIX, "dosdevices", "unc", server)
        os.makedirs(server_folder)
        self.addCleanup(shutil.rmtree, server_folder, ignore_errors=True)
        os.symlink(share, os.path.join(server_folder, "share"))
        other = ForeignStartFolder(self, prefix="kestravon-wine-other-")
        shutil.copy2(EXE, share)
        with WineApp("\\\\%s\\share\\KESTRAVON.EXE" % server, share, cwd=other.path) as app:
            # Wine's name of the share (see above).
            self.assert_refused(app, other, "UNC\\%s\\share" % server, REFUSAL_NETWORK)

    def test_folder_whose_name_ends_in_a_blank_ends_with_1_and_leaves_its_twin_alone(self):
        # Windows cuts the blank from the end of the last name: for "trail " it enters
        # "trail" beside it, which holds a result file of the user's and a file of the
        # kind the scans join and delete.
        base = tempfile.mkdtemp(prefix="kestravon-wine-")
        self.addCleanup(shutil.rmtree, base, ignore_errors=True)
        folder = os.path.join(base, "trail ")
        twin = os.path.join(base, "trail")
        os.mkdir(folder)
        os.mkdir(twin)
        twin_files = {"kvon-sysinfo.txt": b"the user's own report\r\n",
                      "log_01.$tmp": b"a file of the user's\r\n"}
        for name, data in twin_files.items():
            with open(os.path.join(twin, name), "wb") as f:
                f.write(data)
        other = ForeignStartFolder(self, prefix="kestravon-wine-other-")
        for started_from in (other.path, twin):
            with self.subTest(started_from=started_from):
                with self.exe_in(folder, cwd=started_from) as app:
                    self.assert_refused(app, other, windows_path(folder),
                                        REFUSAL_BLANK_OR_DOT)
                for name, data in twin_files.items():
                    with open(os.path.join(twin, name), "rb") as f:
                        self.assertEqual(f.read(), data)
                self.assertEqual(sorted(os.listdir(twin)), sorted(twin_files))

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
            app.wait_until(lambda: self.geometry(app) != "%dx%d" % (WIDTH, HEIGHT), 10,
                       what="full screen")
            app.key("alt+Return")
            app.wait_until(lambda: self.geometry(app) == "%dx%d" % (WIDTH, HEIGHT), 10,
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
            # Ctrl+Break too only ends the pause: it ends no program.
            for pause, ending in (("Pause", "a"), ("ctrl+Num_Lock", "a"), ("Pause", "ctrl+Pause")):
                with self.subTest(pause=pause, ending=ending):
                    app.key(pause, ending, "b")
                    app.wait_for_text(15, PROMPT + " b")
                    app.key("BackSpace")
                    app.wait_for_text(15, PROMPT)
            self.assertTrue(app.running())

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
                    screen = self.scan(app, letter, "kestravon.txt", 24, timeout=120)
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
                    screen = self.scan(app, letter, result, 19)
                    self.assertEqual(screen.text(18),
                                     "Scan is finisched. For result open " + result.upper())
                    expected.append(result)
                    self.assertEqual(self.files(app), sorted(expected))
                    if letter == "n":
                        self.assertTrue(IPCONFIG_LINE.search(read(os.path.join(app.folder,
                                                                               result))))
                    app.key("Return")

    def test_window_closed_while_a_command_runs_ends_after_it(self):
        with self.app(utilities={"chkdsk.exe": GATE}) as app:
            self.choose(app, "h")
            started = os.path.join(app.folder, "gate-started.txt")
            app.wait_until(lambda: os.path.exists(started), 30, what="the command")
            app.close()
            assert_stays(app.running, 0.5, what="the program")  # the command is never cut short
            self.assertEqual(app.screen().text(16), "* Hard Disk...")
            open(os.path.join(app.folder, "gate-release.txt"), "w").close()
            self.assertEqual(app.wait_exit(timeout=20), 0)
            self.assertEqual(read(os.path.join(app.folder, "kvon-disk.txt")).strip(),
                             "gate passed")

    def test_end_keys_during_a_command_end_after_it(self):
        # Alt+F4 and Ctrl+Break are looked at only once the command has ended.
        for keys in (["alt+F4"], ["ctrl+Pause"]):
            with self.subTest(keys=keys), \
                    self.app(utilities={"chkdsk.exe": GATE}) as app:
                self.run_until_the_gate(app, "h")
                app.key(*keys)
                # The command is never cut short.
                assert_stays(app.running, 0.5, what="the program")
                self.release_the_gate(app)
                self.assertEqual(app.wait_exit(timeout=20), 0)
                self.assertEqual(read(os.path.join(app.folder, "kvon-disk.txt")).strip(),
                                 "gate passed")

    def test_end_requests_during_back_to_back_commands_end_after_that_command(self):
        # The system scan: the gate stands in for systeminfo, `vol` is the
        # interpreter's own and the three utilities after it take 0.3 s each. An end
        # key during systeminfo, or a close just before it ends, ends the program once
        # it has ended: vol never runs. Wine takes 25-60 ms to start each command, a
        # gap in which none runs: a refresh thread that looked at the end request only
        # in such gaps would pass here too. The Linux tests, whose gaps are far
        # shorter, catch it.
        utilities = {"systeminfo.exe": GATE, "compact.exe": SLOW, "driverquery.exe": SLOW,
                     "gpresult.exe": SLOW}
        for keys, release_after in ((["alt+F4"], 0.5), (["ctrl+Pause"], 0.5), (None, 0),
                                    (None, 0.005), (None, 0.01)):
            with self.subTest(keys=keys or "close", release_after=release_after), \
                    self.app(utilities=utilities) as app:
                self.run_until_the_gate(app, "s")
                if keys:
                    app.key(*keys)
                else:
                    app.close()
                assert_stays(app.running, release_after, what="the program")
                self.release_the_gate(app)
                self.assertEqual(app.wait_exit(timeout=20), 0)
                written = [f for f in self.files(app) if f.endswith(".$tmp") or
                           f.startswith("kvon-")]
                self.assertEqual(written, ["log_01.$tmp"])
                self.assertEqual(read(os.path.join(app.folder, "log_01.$tmp")).strip(),
                                 "gate passed")

    def test_pause_during_a_command_holds_the_next_step_until_a_key(self):
        # The task manager scan runs tasklist twice; the gate stands in for it. While
        # held the window's picture is not renewed, so the files tell whether the next
        # step ran.
        with self.app(utilities={"tasklist.exe": GATE}) as app:
            self.run_until_the_gate(app, "t")
            app.key("Pause")
            self.release_the_gate(app)
            first = os.path.join(app.folder, "log_09.$tmp")
            app.wait_until(lambda: os.path.exists(first) and read(first).strip() == "gate passed",
                       20, what="the first command's output")
            # The command has ended, but the next one must not start.
            assert_stays(lambda: not os.path.exists(os.path.join(app.folder, "log_10.$tmp")),
                         0.5, what="no second command")
            self.assertEqual(app.screen().text(17), "")
            app.key("x")  # ends the pause and goes no further
            screen = app.wait_for_text(19, "Press any Key", timeout=30)
            self.assertEqual(screen.text(17), DONE)
            self.assertEqual(self.files(app), ["gate-release.txt", "gate-started.txt",
                                               "kvon-taskmag.txt"])
            assert_stays(lambda: app.screen().text(19) == "Press any Key", 0.3,
                         what="the pause's empty line")  # x was consumed
            app.key("Return")
            app.wait_for_prompt()

    def test_error_box_reports_the_first_error_and_yes_goes_on(self):
        with self.error_build() as app:
            box = self.error_box(app)
            # The second error, #6, was dropped while the first one waited. The window
            # may not exist yet, so the box may have no owner.
            on_top, _, text = self.read_box(ERROR_CAPTION)
            self.assertEqual(text, ERROR_TEXT)
            self.assertTrue(on_top)
            self.assertEqual(DISPLAY.windows("Unhandled Error #6"), [])
            app.answer_box(box, "Return")  # Yes
            screen = app.wait_for_prompt(timeout=30)
            # The failed colour step changed nothing; the header row came next.
            self.assertEqual(screen.text(1), "- KESTRAVON - Ver 1.0.0")
            self.assertEqual(screen.cell(1, 3)[2], 0)
            app.key("Return")  # the next cycle meets the error again
            box = self.error_box(app)
            # The window exists now, and owns the box.
            self.assertEqual(self.read_box(ERROR_CAPTION), (True, TITLE, ERROR_TEXT))
            app.answer_box(box, "n")  # No
            self.assertEqual(app.wait_exit(timeout=20), 0)

    def test_error_box_answers_other_than_yes_end_with_0(self):
        cases = [
            ("alt+n", lambda app, box: app.answer_box(box, "alt+n")),
            ("Escape", lambda app, box: app.answer_box(box, "Escape")),  # Cancel, under Wine
            ("closed", lambda app, box: (app.wait_shown(), subprocess.run(
                [build_path("tests", "e2e", "send_close"), str(box)], env=DISPLAY.env(),
                check=True))),
        ]
        for name, answer in cases:
            with self.subTest(answer=name), self.error_build() as app:
                answer(app, self.error_box(app))
                self.assertEqual(app.wait_exit(timeout=20), 0)

    def test_cmd_planted_beside_the_executable_is_not_run(self):
        with self.app(beside={"cmd.exe": PLANTED_CMD}) as app:
            # The folder is the current one too: neither place may supply the interpreter.
            self.scan(app, "h", "kvon-disk.txt", 19)
            self.assertEqual(self.files(app), ["cmd.exe", "kvon-disk.txt"])

    def test_interpreter_is_started_with_d_ahead_of_every_command_line(self):
        """Windows' cmd runs the registry's AutoRun commands before a /c command unless
        it is given /d; Wine's cmd ignores AutoRun, so the test reads the command lines
        the executable really starts from Wine's trace of process starts."""
        app = self.app()
        app.env["WINEDEBUG"] = "+process"
        with app:
            self.scan(app, "t", "kvon-taskmag.txt", 19)
            started = re.findall(r'CreateProcessInternalW app \S+ cmdline L"\\"C:\\\\windows'
                                 r'\\\\system32\\\\cmd\.exe\\" (.*)"$', app.log(), re.MULTILINE)
            self.assertEqual(started, [
                "/d /c ver",
                "/d /c  tasklist /v > log_09.$tmp",
                "/d /c  tasklist /m > log_10.$tmp",
                "/d /c  copy *.$tmp kvon-taskmag.txt",
                "/d /c  del /q *.$tmp",
            ], app.log()[-5000:])
            app.key("Return")
            app.wait_for_prompt()

    def test_every_utility_command_sees_both_variables(self):
        """Every utility command of a full scan finds COPYCMD=/Y and
        NoDefaultCurrentDirectoryInExePath in its environment.

        The utilities are batch files of this test in the tools folder. This shows that
        the variable reaches every command, not that Windows' cmd then skips the current
        folder (see above; the Linux tests show that with our own interpreter, which
        follows Windows).
        """
        batch = os.path.join(tempfile.mkdtemp(prefix="kestravon-wine-batch-"), "utility.bat")
        self.addCleanup(shutil.rmtree, os.path.dirname(batch), ignore_errors=True)
        with open(batch, "w", newline="") as f:
            f.write(ENVIRONMENT_UTILITY)
        names = {command.split()[0] for command in UTILITY_COMMANDS}
        with self.app(utilities={name + ".bat": batch for name in names}) as app:
            self.scan(app, "f", "kestravon.txt", 24)
            self.assertEqual(self.files(app), ["kestravon.txt"])
            log = "\n".join(line.rstrip() for line in
                            read(os.path.join(app.folder, "kestravon.txt")).splitlines())
            seen = re.findall(r"^(\S+ called with:.*)\nCOPYCMD=(.*)\n"
                              r"NoDefaultCurrentDirectoryInExePath is (.*)$", log, re.MULTILINE)
            expected = [(command.replace(" ", " called with: ", 1) if " " in command
                         else command + " called with:", "/Y", "defined")
                        for command in UTILITY_COMMANDS]
            self.assertEqual(seen, expected, log)
            app.key("Return")
            app.wait_for_prompt()


if __name__ == "__main__":
    unittest.main()
