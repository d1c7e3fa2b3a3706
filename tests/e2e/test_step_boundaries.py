"""Between two steps: the Pause key, Alt+F4, Ctrl+Break, closing the window, runtime errors."""

import os
import tempfile
import time
import unittest

from harness import (App, DisplayTestCase, Gate, build_path, linux_program, stand_in_utilities,
                     wait_until)

DONE = "................................DONE!"


class StepBoundaryTest(DisplayTestCase):
    def slow_disk_scan(self):
        """The program running a hard disk scan whose chkdsk waits for the test."""
        tools = tempfile.mkdtemp(prefix="kestravon-tools-")
        gate = Gate(tools, "chkdsk")
        stand_in_utilities(tools, script={"chkdsk": gate.body})
        app = App(self.display, linux_program(), path_dirs=[tools]).start()
        app.wait_for_prompt()
        app.type("h")
        app.key("Return")
        gate.wait_started()
        return app, gate

    def pause_until_the_command_has_ended(self, app, gate):
        """Pause during the slow command, then let the command end."""
        app.key("Pause")
        gate.release()
        result = os.path.join(app.folder, "kvon-disk.txt")

        def written():
            with open(result) as f:
                return "chkdsk called with" in f.read()
        wait_until(written, 5, what="the command's output")

    def test_pause_during_a_command_holds_the_next_step_until_a_key(self):
        app, gate = self.slow_disk_scan()
        with app:
            self.pause_until_the_command_has_ended(app, gate)
            time.sleep(0.5)  # the command has ended, but the next step waits
            self.assertEqual(app.screen().text(17), "")
            app.key("x")  # ends the pause and goes no further
            screen = app.wait_for_text(19, "Press any Key")
            self.assertEqual(screen.text(17), DONE)
            time.sleep(0.2)
            self.assertEqual(app.screen().text(19), "Press any Key")
            app.key("Return")
            app.wait_for_prompt()

    def test_ctrl_break_that_ends_a_pause_only_ends_it(self):
        app, gate = self.slow_disk_scan()
        with app:
            self.pause_until_the_command_has_ended(app, gate)
            app.key("ctrl+Pause")  # ends the hold; ends no program
            time.sleep(0.3)  # an end request would have ended the program by now
            self.assertTrue(app.running())
            app.wait_for_text(19, "Press any Key")
            app.key("Return")
            app.wait_for_prompt()
            self.assertTrue(app.running())

    def test_pause_ended_within_the_same_command_holds_nothing(self):
        app, gate = self.slow_disk_scan()
        with app:
            app.key("Pause", "y")
            gate.release()
            app.wait_for_text(19, "Press any Key")
            time.sleep(0.2)
            self.assertEqual(app.screen().text(19), "Press any Key")  # the key was consumed

    def test_closing_the_window_while_held_ends_the_program(self):
        app, gate = self.slow_disk_scan()
        with app:
            self.pause_until_the_command_has_ended(app, gate)
            time.sleep(0.2)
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
                    time.sleep(0.3)
                    self.assertTrue(app.running())  # the command is never cut short
                    gate.release()
                    self.assertEqual(app.wait_exit(), 0)
                    self.assertTrue(os.path.exists(os.path.join(app.folder, "kvon-disk.txt")))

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
            box = wait_until(lambda: self.display.windows(caption), 10, what="the error box")[0]
            self.display.run(["xdotool", "windowactivate", "--sync", str(box)], check=False)
            self.display.run(["xdotool", "key", "Return"])  # Yes
            screen = app.wait_for_prompt()
            # The failed colour step changed nothing; the header row came next.
            self.assertEqual(screen.text(1), "- KESTRAVON - Ver 1.0.0")
            self.assertEqual(screen.cell(1, 3)[2], 0)
            app.key("Return")  # the next cycle meets the error again
            box = wait_until(lambda: self.display.windows(caption), 10, what="the error box")[0]
            self.display.run(["xdotool", "windowactivate", "--sync", str(box)], check=False)
            self.display.run(["xdotool", "key", "n"])  # No
            self.assertEqual(app.wait_exit(), 0)


if __name__ == "__main__":
    unittest.main()
