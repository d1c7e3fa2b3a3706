"""The program in its window: title, size, the menu screen, typing, quitting, closing."""

import os
import re
import shutil
import tempfile
import unittest

from harness import (App, DisplayTestCase, Gate, HEIGHT, TITLE, WIDTH, assert_stays,
                     build_path, linux_program, read_png_rgb, stand_in_utilities, wait_until)

GOLDEN = os.path.join(os.path.dirname(os.path.abspath(__file__)), "golden", "menu.png")
CURSOR_CELL = (15, 22)  # blinks: left out of the comparison

MENU = [
    "- KESTRAVON - Ver 1.0.0",
    None,  # the notice line
    "",
    "This program is compatible whit Windows XP - 7 - 8 - 10.",
    "*" * 80,
    "",
    "   [F] Full Scan              [N] Network                 [Q] Quit",
    "   [S] System Information     [D] Directory and Files",
    "   [T] Task Manager           [H] Hard Disk Scan",
    "",
    "*" * 80,
    "ATTENTION ! For a full scan run the program as administrator.",
    "            Places this program in the main root. [DRIVE:\\KESTRAVON.EXE]",
    "",
    " > Select an option:",
] + [""] * 10


def assert_menu(test, screen):
    for row, expected in enumerate(MENU, start=1):
        if expected is not None:
            test.assertEqual(screen.text(row), expected, "row %d\n%s" % (row, screen))
    test.assertEqual(len(screen.text(2)), 80)


class WindowTest(DisplayTestCase):
    def app(self):
        return App(self.display, linux_program())

    def test_menu_screen_title_size_and_golden_image(self):
        with self.app() as app:
            screen = app.wait_for_prompt()
            assert_menu(self, screen)
            self.assertEqual(self.display.windows(TITLE), [app.window])
            geometry = self.display.run(["xdotool", "getwindowgeometry", str(app.window)]).stdout
            self.assertIn(b"Geometry: %dx%d" % (WIDTH, HEIGHT), geometry)
            # White on blue across the whole header row, white on black below it.
            for column in (1, 23, 24, 80):
                self.assertEqual(screen.cell(1, column)[2], 1, column)
            self.assertEqual(screen.cell(1, 3)[1:], (15, 1))
            self.assertEqual(screen.cell(4, 1)[1:], (15, 0))
            self.assertEqual(screen.cell(15, 2), (">", 15, 0))
            if os.environ.get("KESTRAVON_UPDATE_GOLDEN") == "1":
                app.save_screenshot(GOLDEN)
            golden = read_png_rgb(GOLDEN)
            self.assertEqual(screen.differing_pixels(golden, skip_cells=[CURSOR_CELL]), 0)

    def test_cursor_blinks_in_the_colour_of_its_cell(self):
        with self.app() as app:
            app.wait_for_prompt()
            # First cycle: the cell is still blank from the start-up clear, grey on black.
            for colour in (7, 0, 7):
                app.wait_for_pixel(21 * 8, 14 * 16 + 14, colour, 3,
                                   what="the cursor pixel in colour %d" % colour)
            app.key("Return")  # the next cycle clears in white on black
            app.wait_for_pixel(21 * 8, 14 * 16 + 14, 15, 3, what="a white cursor")

    def test_lines_that_are_no_choice_redraw_the_menu(self):
        with self.app() as app:
            app.wait_for_prompt()
            for typed in ("", "x", "ff", "1", " q"):
                if typed:
                    app.type(typed)
                    app.wait_for_text(15, " > Select an option: " + typed)
                app.key("Return")
                # The menu is drawn afresh: the typed line is gone and nothing moved.
                screen = app.wait_for_text(15, " > Select an option:")
                assert_menu(self, screen)
                self.assertTrue(app.running())

    def test_editing_keys_at_the_prompt(self):
        with self.app() as app:
            app.wait_for_prompt()
            # Backspace erases, a comma is refused, arrows and F1 change nothing, Tab makes blanks.
            app.type("ab,")
            app.key("BackSpace", "Left", "F1", "Delete", "Tab", "c")
            app.wait_for_text(15, " > Select an option: a       c")
            app.key("Return")
            screen = app.wait_for_prompt()
            self.assertEqual(screen.text(16), "")

    def test_quit_exits_with_0_and_shows_nothing(self):
        for letter in ("q", "Q", '"q"'):
            with self.subTest(letter=letter), self.app() as app:
                app.wait_for_prompt()
                app.type(letter)
                app.key("Return")
                self.assertEqual(app.wait_exit(), 0)
                self.assertEqual(app.log(), "")

    def test_closing_the_window_at_the_prompt_exits_with_0(self):
        with self.app() as app:
            app.wait_for_prompt()
            app.type("f")  # typed but never dispatched
            app.wait_for_text(15, " > Select an option: f")
            app.close()
            self.assertEqual(app.wait_exit(), 0)
            self.assertEqual(sorted(os.listdir(app.folder)), ["cmd", "kestravon"])
            self.assertFalse(os.path.exists(os.path.join(app.folder, "kestravon.txt")))

    def destroy_window_from_outside(self, app):
        """Another client destroys the window: no close request reaches the program."""
        self.display.run(["xdotool", "windowclose", str(app.window)])

    def test_window_destroyed_from_outside_at_the_prompt_exits_with_0(self):
        with self.app() as app:
            app.wait_for_prompt()
            self.destroy_window_from_outside(app)
            self.assertEqual(app.wait_exit(), 0)
            self.assertEqual(app.log(), "")

    def test_window_destroyed_from_outside_during_a_command_ends_after_it(self):
        tools = tempfile.mkdtemp(prefix="kestravon-tools-")
        self.addCleanup(shutil.rmtree, tools, ignore_errors=True)
        gate = Gate(tools, "chkdsk")
        stand_in_utilities(tools, script={"chkdsk": gate.body})
        with App(self.display, linux_program(), path_dirs=[tools]) as app:
            app.wait_for_prompt()
            app.type("h")
            app.key("Return")
            gate.wait_started()
            self.destroy_window_from_outside(app)
            assert_stays(app.running, 0.5, what="the program")  # the command is never cut short
            gate.release()
            self.assertEqual(app.wait_exit(), 0)
            self.assertEqual(app.log(), "")
            with open(os.path.join(app.folder, "kvon-disk.txt")) as f:
                self.assertIn("chkdsk called with", f.read())

    def transient_for(self, window):
        """The window that WM_TRANSIENT_FOR names, or None."""
        out = self.display.run(["xprop", "-id", str(window), "WM_TRANSIENT_FOR"]).stdout.decode()
        match = re.search(r"window id # (0x[0-9a-f]+)", out)
        return int(match.group(1), 16) if match else None

    def answer_error_box(self, app, key):
        box = app.wait_box("Unhandled Error #5")
        owner = self.transient_for(box)
        app.answer_box(box, key)
        return owner

    def test_error_box_is_transient_for_the_window(self):
        # The test build raises a runtime error on every menu cycle.
        files = [build_path("tests", "e2e", "kestravon_error_build"), build_path("cmd")]
        with App(self.display, files) as app:
            # The first box may come before the window exists: tied to it only if it does.
            owner = self.answer_error_box(app, "Return")  # Yes
            app.wait_for_prompt()
            self.assertIn(owner, (None, app.window))
            app.key("Return")
            self.assertEqual(self.answer_error_box(app, "n"), app.window)  # No
            self.assertEqual(app.wait_exit(), 0)

    def test_window_keeps_its_size(self):
        with self.app() as app:
            app.wait_for_prompt()
            self.display.run(["xdotool", "windowsize", str(app.window), "900", "700"], check=False)
            self.display.run(["wmctrl", "-i", "-r", hex(app.window), "-b", "add,maximized_vert,"
                              "maximized_horz"], check=False)
            # The window manager acts on requests in turn: once it has acted on a third
            # one, it has acted on both of these.
            self.display.run(["wmctrl", "-i", "-r", hex(app.window), "-b", "add,above"])
            wait_until(lambda: b"_NET_WM_STATE_ABOVE" in self.display.run(
                ["xprop", "-id", str(app.window), "_NET_WM_STATE"]).stdout, 5,
                what="the window manager")
            assert_stays(lambda: b"Geometry: %dx%d" % (WIDTH, HEIGHT) in self.display.run(
                ["xdotool", "getwindowgeometry", str(app.window)]).stdout, 0.3,
                what="the window's size")

    def test_alt_enter_switches_to_full_screen_and_back(self):
        with self.app() as app:
            app.wait_for_prompt()
            app.key("alt+Return")
            wait_until(lambda: b"Geometry: 1024x768" in self.display.run(
                ["xdotool", "getwindowgeometry", str(app.window)]).stdout, 5, what="full screen")
            # The picture keeps its proportions: 1024 wide, 640 high, black bands above and
            # below. The window is redrawn at its new size a moment after it has it.
            band = (768 - 640) // 2

            def letterboxed():
                rgb = app.display.run(["import", "-window", str(app.window), "-depth", "8",
                                       "rgb:-"]).stdout

                def pixel(x, y):
                    return rgb[(y * 1024 + x) * 3:(y * 1024 + x) * 3 + 3]
                return (len(rgb) == 1024 * 768 * 3 and pixel(500, band - 1) == b"\0\0\0" and
                        pixel(500, band + 5) == b"\0\0\xaa")  # the blue header row
            wait_until(letterboxed, 5, what="the menu letterboxed in full screen")
            app.key("alt+Return")
            wait_until(lambda: b"Geometry: %dx%d" % (WIDTH, HEIGHT) in self.display.run(
                ["xdotool", "getwindowgeometry", str(app.window)]).stdout, 5, what="the window")
            assert_menu(self, app.wait_for_prompt())
            self.assertEqual(app.log(), "")

    def test_threads_that_cannot_be_started_end_the_program_with_1(self):
        # The preloaded library fails every thread start after the first `allowed` with
        # EAGAIN, as the system's limit of processes does. The refresh, timed-event and
        # driver threads are the program's first three; with all three it runs as usual.
        env = {"LD_PRELOAD": build_path("tests", "e2e", "libfail_threads.so"),
               # A sanitizer build wants its runtime loaded first; the library needs none.
               "ASAN_OPTIONS": os.environ.get("ASAN_OPTIONS", "") + ":verify_asan_link_order=0"}
        for allowed in (0, 1, 2):
            env["KESTRAVON_THREADS_ALLOWED"] = str(allowed)
            with self.subTest(allowed=allowed), App(self.display, linux_program(),
                                                    env=env) as app:
                self.assertEqual(app.wait_exit(), 1)
                self.assertEqual(app.log(), "kestravon: cannot start a thread: "
                                            "Resource temporarily unavailable\n")
        env["KESTRAVON_THREADS_ALLOWED"] = "3"
        with App(self.display, linux_program(), env=env) as app:
            app.wait_for_prompt()
            app.type("q")
            app.key("Return")
            self.assertEqual(app.wait_exit(), 0)
            self.assertEqual(app.log(), "")

    def test_a_display_that_cannot_be_opened_exits_with_1(self):
        with App(self.display, linux_program(), env={"DISPLAY": ":999"}) as app:
            self.assertEqual(app.wait_exit(), 1)
            lines = app.log().strip().splitlines()
            self.assertEqual(len(lines), 1, lines)


if __name__ == "__main__":
    unittest.main()
