"""Between two steps: the Pause key, Alt+F4, Ctrl+Break, closing the window, runtime errors."""

import os
import shutil
import tempfile
import time
import unittest

from harness import (App, DisplayTestCase, Gate, assert_stays, build_path, linux_program,
                     stand_in_utilities, wait_until)

DONE = "................................DONE!"
# A utility that takes long enough for the refresh thread to look at it several times.
SLOW = 'sleep 0.3\necho "${0##*/} called with: $*"'


def read(path):
    try:
        with open(path, errors="replace") as f:
            return f.read()
    except FileNotFoundError:
        return None


class StepBoundaryTest(DisplayTestCase):
    def tools(self):
        tools = tempfile.mkdtemp(prefix="kestravon-tools-")
        self.addCleanup(shutil.rmtree, tools, ignore_errors=True)
        return tools

    def slow_scan(self, letter, gated, slow=(), poll=0.02):
        """The program running a scan whose utility `gated` waits for the test.

        The utilities named in `slow` take 0.3 s each; the gate looks for its release
        every `poll` seconds.
        """
        tools = self.tools()
        gate = Gate(tools, gated, poll)
        script = {name: SLOW for name in slow}
        script[gated] = gate.body
        stand_in_utilities(tools, script=script)
        app = App(self.display, linux_program(), path_dirs=[tools]).start()
        app.wait_for_prompt()
        app.type(letter)
        app.key("Return")
        gate.wait_started()
        return app, gate

    def slow_disk_scan(self):
        """The program running a hard disk scan whose chkdsk waits for the test."""
        return self.slow_scan("h", "chkdsk")

    def files(self, app):
        return sorted(f for f in os.listdir(app.folder)
                      if f not in ("kestravon", "cmd", "cmd.real"))

    def pause_until_the_command_has_ended(self, app, gate):
        """Pause during the slow command, then let the command end."""
        app.key("Pause")
        gate.release()
        result = os.path.join(app.folder, "kvon-disk.txt")
        wait_until(lambda: "chkdsk called with" in (read(result) or ""), 5,
                   what="the command's output")
        wait_until(lambda: not app.children(), 5, what="the command to end")

    def test_pause_during_a_command_holds_the_next_step_until_a_key(self):
        # The task manager scan runs tasklist twice, the first time held by the gate.
        # While held the window's picture is not renewed, so the files tell whether
        # the next step ran.
        app, gate = self.slow_scan("t", "tasklist")
        with app:
            app.key("Pause")
            gate.release()
            first = os.path.join(app.folder, "log_09.$tmp")
            second = os.path.join(app.folder, "log_10.$tmp")
            wait_until(lambda: read(first) == "tasklist called with: /v\n", 5,
                       what="the first command's output")
            # The command has ended, but the next one must not start.
            assert_stays(lambda: not os.path.exists(second), 0.5, what="no second command")
            self.assertEqual(app.screen().text(17), "")
            app.key("x")  # ends the pause and goes no further
            screen = app.wait_for_text(19, "Press any Key")
            self.assertEqual(screen.text(17), DONE)
            self.assertEqual(self.files(app), ["kvon-taskmag.txt"])
            self.assertEqual(read(os.path.join(app.folder, "kvon-taskmag.txt")).count(
                "tasklist called with: /m"), 1)
            assert_stays(lambda: app.screen().text(19) == "Press any Key", 0.3,
                         what="the pause's empty line")  # x was consumed
            app.key("Return")
            app.wait_for_prompt()

    def test_ctrl_break_that_ends_a_pause_only_ends_it(self):
        app, gate = self.slow_disk_scan()
        with app:
            self.pause_until_the_command_has_ended(app, gate)
            app.key("ctrl+Pause")  # ends the hold; ends no program
            app.wait_for_text(19, "Press any Key")
            # An end request would end the program at once.
            assert_stays(app.running, 0.3, what="the program")
            app.key("Return")
            app.wait_for_prompt()
            self.assertTrue(app.running())

    def test_pause_ended_within_the_same_command_holds_nothing(self):
        app, gate = self.slow_disk_scan()
        with app:
            app.key("Pause", "y")
            gate.release()
            app.wait_for_text(19, "Press any Key")
            assert_stays(lambda: app.screen().text(19) == "Press any Key", 0.3,
                         what="the pause's empty line")  # y was consumed

    def test_closing_the_window_while_held_ends_the_program(self):
        app, gate = self.slow_disk_scan()
        with app:
            self.pause_until_the_command_has_ended(app, gate)
            app.close()
            self.assertEqual(app.wait_exit(2), 0)

    def test_end_keys_at_the_prompt_exit_with_0(self):
        for keys in (["alt+F4"], ["ctrl+Pause"]):
            with self.subTest(keys=keys), App(self.display, linux_program()) as app:
                app.wait_for_prompt()
                app.key(*keys)
                self.assertEqual(app.wait_exit(), 0)

    def test_end_keys_during_a_command_end_after_it(self):
        for keys in (["alt+F4"], ["ctrl+Pause"]):
            with self.subTest(keys=keys):
                app, gate = self.slow_disk_scan()
                with app:
                    app.key(*keys)
                    # The command is never cut short.
                    assert_stays(app.running, 0.3, what="the program")
                    gate.release()
                    self.assertEqual(app.wait_exit(), 0)
                    self.assertTrue(os.path.exists(os.path.join(app.folder, "kvon-disk.txt")))

    def test_end_keys_during_back_to_back_commands_end_after_that_command(self):
        # The system scan: systeminfo waits for the test, `vol` is the interpreter's
        # own and the three utilities after it take 0.3 s each, with a gap of under a
        # millisecond between two commands. The end key during systeminfo ends the
        # program once it has ended: `vol` never runs.
        for keys in (["alt+F4"], ["ctrl+Pause"]):
            with self.subTest(keys=keys):
                app, gate = self.slow_scan("s", "systeminfo",
                                           slow=("compact", "driverquery", "gpresult"))
                with app:
                    app.key(*keys)
                    assert_stays(app.running, 0.3, what="the program")
                    gate.release()
                    self.assertEqual(app.wait_exit(), 0)
                    self.assertEqual(self.files(app), ["log_01.$tmp"])
                    self.assertEqual(read(os.path.join(app.folder, "log_01.$tmp")),
                                     "systeminfo called with: \n")

    def test_close_just_as_a_command_ends_lets_no_later_step_run(self):
        # The refresh thread looks at the close only every 64 ms while a command runs:
        # a command that ends soon after the close ends before it is seen. `vol`, the
        # next command, must not run all the same. The window hands the close on
        # within a redraw (12 + 4 ms) of the message; the command ends 0-10 ms later.
        for delay_ms in (30, 30, 32, 34, 36, 38, 40, 40):
            with self.subTest(delay_ms=delay_ms):
                app, gate = self.slow_scan("s", "systeminfo", poll=0.001)
                with app:
                    app.close()
                    time.sleep(delay_ms / 1000)
                    gate.release()
                    self.assertEqual(app.wait_exit(), 0)
                    self.assertEqual(self.files(app), ["log_01.$tmp"])

    def test_end_requests_during_the_interpreter_check_start_no_command(self):
        # Before the first command the runner checks once that the interpreter starts
        # (`cmd /d /c ver`); here that check waits for the test. It is no command: the
        # close and the end keys are seen during it, and nothing starts after it.
        for keys in (None, ["alt+F4"], ["ctrl+Pause"]):
            with self.subTest(keys=keys or "close"):
                tools = self.tools()
                gate = Gate(tools, "ver")
                stand_in_utilities(tools)
                app = App(self.display, [build_path("kestravon")], path_dirs=[tools])
                shutil.copy2(build_path("cmd"), os.path.join(app.folder, "cmd.real"))
                stand_in_utilities(app.folder, names=["cmd"], script={"cmd": (
                    'if [ "$1" = "/d /c ver" ]; then\n%s\nfi\n'
                    'exec "${0%%/*}/cmd.real" "$@"' % gate.wait)})
                with app.start():
                    app.wait_for_prompt()
                    app.type("s")
                    app.key("Return")
                    gate.wait_started()
                    if keys:
                        app.key(*keys)
                    else:
                        app.close()
                    assert_stays(app.running, 0.2, what="the program during the check")
                    gate.release()
                    self.assertEqual(app.wait_exit(), 0)
                    self.assertEqual(self.files(app), [])

    def test_closing_the_window_at_the_pause_exits_without_a_menu(self):
        app, gate = self.slow_disk_scan()
        with app:
            gate.release()
            app.wait_for_text(19, "Press any Key")
            app.close()
            self.assertEqual(app.wait_exit(), 0)

    def test_error_box_yes_goes_on_and_no_ends_with_0(self):
        files = [build_path("tests", "e2e", "kestravon_error_build"), build_path("cmd")]
        caption = "Unhandled Error #5"
        with App(self.display, files) as app:
            app.answer_box(app.wait_box(caption), "Return")  # Yes
            screen = app.wait_for_prompt()
            # The failed colour step changed nothing; the header row came next.
            self.assertEqual(screen.text(1), "- KESTRAVON - Ver 1.0.0")
            self.assertEqual(screen.cell(1, 3)[2], 0)
            app.key("Return")  # the next cycle meets the error again
            app.answer_box(app.wait_box(caption), "n")  # No
            self.assertEqual(app.wait_exit(), 0)


if __name__ == "__main__":
    unittest.main()
