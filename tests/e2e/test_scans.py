"""The scans, end to end: the real runner and interpreter with stand-in utilities on PATH."""

import os
import tempfile
import unittest

from harness import App, DisplayTestCase, Gate, assert_stays, linux_program, stand_in_utilities

DONE = "................................DONE!"
FULL_SCAN_CALLS = [
    "systeminfo called with: ", "compact called with: ", "driverquery called with: /v",
    "gpresult called with: /z", "tasklist called with: /v", "tasklist called with: /m",
    "netstat called with: -a", "netstat called with: -b", "netstat called with: -e",
    "netstat called with: -o", "netstat called with: -r", "netstat called with: -s",
    "ipconfig called with: /all", "tree called with: /f", "chkdsk called with: ",
]


def called(text):
    return [line for line in text.splitlines() if " called with: " in line]


def read(path):
    with open(path, errors="replace") as f:
        return f.read()


class ScanTest(DisplayTestCase):
    def setUp(self):
        self.tools = tempfile.mkdtemp(prefix="kestravon-tools-")

    def app(self, script=None, names=None):
        kwargs = {"script": script}
        if names is not None:
            kwargs["names"] = names
        stand_in_utilities(self.tools, **kwargs)
        return App(self.display, linux_program(), path_dirs=[self.tools])

    def choose(self, app, letter):
        app.wait_for_prompt()
        app.type(letter)
        app.key("Return")

    def files(self, app):
        return sorted(f for f in os.listdir(app.folder) if f not in ("kestravon", "cmd"))

    def test_full_scan_leaves_one_log_with_every_output_in_order(self):
        with self.app() as app:
            self.choose(app, "f")
            screen = app.wait_for_text(24, "Press any Key", timeout=30)
            self.assertEqual(self.files(app), ["kestravon.txt"])
            log = read(os.path.join(app.folder, "kestravon.txt"))
            self.assertEqual(called(log), FULL_SCAN_CALLS)
            # The join ends the log with one Ctrl+Z of its own, as Windows' copy does.
            self.assertTrue(log.endswith("chkdsk called with: \n\x1a"), repr(log[-40:]))
            self.assertEqual(log.count("\x1a"), 1)
            # The volume line of `vol` stands between the first two utilities.
            self.assertRegex(log, r"systeminfo called with: \s+Volume[^\n]*\n(.*\n)*compact called")
            # Sixteen lines from row 16 scrolled the first eight rows away.
            self.assertEqual(screen.text(1), "   [T] Task Manager           [H] Hard Disk Scan")
            self.assertEqual(screen.text(7), " > Select an option: f")
            self.assertEqual(screen.rows()[7:24], [
                "* Scan started... please wait.", "* System...", DONE, "* Task Manager...", DONE,
                "* Network...", DONE, "* Directory...", " " + DONE, "* Hard Disk...", DONE,
                "* Creating of file log [KESTRAVON.TXT]", " " + DONE,
                "* Deleting temporary files [.$TMP]", " " + DONE,
                "Scan is finisched. For result open KESTRAVON.TXT", "Press any Key"])
            self.assertEqual(screen.text(25), "")
            # Only Enter ends the pause; what is typed there is thrown away.
            app.type("xyz")
            app.wait_for_text(24, "Press any Keyxyz")
            app.key("Return")
            app.wait_for_prompt()
            # A second full scan replaces the log with a fresh one.
            self.choose(app, "F")
            app.wait_for_text(24, "Press any Key", timeout=30)
            self.assertEqual(called(read(os.path.join(app.folder, "kestravon.txt"))),
                             FULL_SCAN_CALLS)
            self.assertEqual(self.files(app), ["kestravon.txt"])

    def test_partial_scans_leave_their_result_files(self):
        stray = "stray.$tmp"
        cases = [
            ("s", "* System...", "kvon-sysinfo.txt", FULL_SCAN_CALLS[0:4], True),
            ("T", "* Task manager...", "kvon-taskmag.txt", FULL_SCAN_CALLS[4:6], True),
            ("n", "* Network...", "kvon-network.txt", FULL_SCAN_CALLS[6:13], True),
            ("D", " Directory...", "kvon-dir.txt", FULL_SCAN_CALLS[13:14], False),
            ("h", "* Hard Disk...", "kvon-disk.txt", FULL_SCAN_CALLS[14:15], False),
        ]
        with self.app() as app:
            for letter, progress, result, calls, joins in cases:
                with self.subTest(scan=letter):
                    # A stray temporary file and an old result file wait in the folder.
                    with open(os.path.join(app.folder, stray), "w") as f:
                        f.write("left by another program\n")
                    with open(os.path.join(app.folder, result), "w") as f:
                        f.write("an old report\n")
                    self.choose(app, letter)
                    screen = app.wait_for_text(19, "Press any Key", timeout=20)
                    self.assertEqual(screen.rows()[15:19], [
                        progress, DONE, "Scan is finisched. For result open " + result.upper(),
                        "Press any Key"])
                    self.assertEqual(screen.text(1), "- KESTRAVON - Ver 1.0.0")
                    text = read(os.path.join(app.folder, result))
                    self.assertEqual(called(text), calls)
                    self.assertNotIn("an old report", text)
                    self.assertEqual("left by another program" in text, joins)
                    self.assertEqual(text.endswith("\x1a"), joins)  # the join's end mark
                    expected = sorted([result] + ([] if joins else [stray]))
                    self.assertEqual([f for f in self.files(app) if not f.startswith("kvon-") or
                                      f == result], expected)
                    app.key("Return")
                    app.wait_for_prompt()

    def test_missing_utility_leaves_its_part_empty(self):
        with self.app(names=("systeminfo", "driverquery", "gpresult")) as app:
            self.choose(app, "s")
            screen = app.wait_for_text(19, "Press any Key", timeout=20)
            self.assertEqual(screen.text(17), DONE)
            text = read(os.path.join(app.folder, "kvon-sysinfo.txt"))
            self.assertEqual(called(text), [FULL_SCAN_CALLS[0], FULL_SCAN_CALLS[2],
                                            FULL_SCAN_CALLS[3]])
            self.assertNotIn("not recognized", text)  # error output goes into no file
            self.assertEqual(self.files(app), ["kvon-sysinfo.txt"])

    def test_fifo_and_link_among_the_temporary_files(self):
        # A FIFO where systeminfo's output goes must not hang the scan, and a link where
        # vol's goes must neither be written through nor read by the join.
        outside = os.path.join(self.tools, "outside.txt")
        with open(outside, "w") as f:
            f.write("outside the folder\n")
        with self.app() as app:
            os.mkfifo(os.path.join(app.folder, "log_01.$tmp"))
            os.symlink(outside, os.path.join(app.folder, "log_02.$tmp"))
            self.choose(app, "s")
            screen = app.wait_for_text(19, "Press any Key", timeout=20)
            self.assertEqual(screen.text(17), DONE)
            text = read(os.path.join(app.folder, "kvon-sysinfo.txt"))
            self.assertEqual(text, "".join(line + "\n" for line in FULL_SCAN_CALLS[1:4]) + "\x1a")
            with open(outside) as f:
                self.assertEqual(f.read(), "outside the folder\n")
            # del removed the link itself and left the FIFO, which no Windows folder holds.
            self.assertEqual(self.files(app), ["kvon-sysinfo.txt", "log_01.$tmp"])

    def test_result_file_that_cannot_be_written_still_shows_every_line(self):
        with self.app() as app:
            os.mkdir(os.path.join(app.folder, "kvon-disk.txt"))
            self.choose(app, "h")
            screen = app.wait_for_text(19, "Press any Key", timeout=20)
            self.assertEqual(screen.rows()[15:18], ["* Hard Disk...", DONE,
                                                    "Scan is finisched. For result open KVON-DISK.TXT"])

    def test_utility_planted_beside_the_executable_never_runs(self):
        app = self.app()
        # The program's folder is the current one of every command it runs.
        planted = os.path.join(app.folder, "systeminfo")
        mark = os.path.join(self.tools, "planted-ran")
        with open(planted, "w") as f:
            f.write('#!/bin/sh\ntouch "%s"\necho "planted systeminfo"\n' % mark)
        os.chmod(planted, 0o755)
        with app:
            self.choose(app, "s")
            app.wait_for_text(19, "Press any Key", timeout=20)
            text = read(os.path.join(app.folder, "kvon-sysinfo.txt"))
            self.assertEqual(called(text), FULL_SCAN_CALLS[0:4])  # the one on PATH
            self.assertNotIn("planted", text)
            self.assertFalse(os.path.exists(mark))
            self.assertEqual(self.files(app), ["kvon-sysinfo.txt", "systeminfo"])

    def test_window_closed_during_a_command(self):
        gate = Gate(self.tools, "netstat")
        with self.app(script={"netstat": gate.body}) as app:
            self.choose(app, "f")
            gate.wait_started()
            # The frame made as the command began stays in view while it runs.
            app.wait_for_text(21, "* Network...")
            app.close()
            # The command is never killed: the program waits for it to end.
            assert_stays(app.running, 0.3, what="the program")
            gate.release()
            self.assertEqual(app.wait_exit(), 0)
            # No later step ran: the temporary files so far stay, no log was made.
            expected = ["log_%02d.$tmp" % n for n in (1, 2, 3, 4, 5, 9, 10, 11)]
            self.assertEqual(self.files(app), expected)

    def test_keys_typed_during_a_scan_answer_the_next_prompts(self):
        gate = Gate(self.tools, "chkdsk")
        with self.app(script={"chkdsk": gate.body}) as app:
            self.choose(app, "h")
            gate.wait_started()
            # Enter answers the pause as soon as it begins; q then quits from the next menu.
            app.type("ab")
            app.key("Return")
            app.type("q")
            app.key("Return")
            assert_stays(app.running, 0.3, what="the program")
            gate.release()
            self.assertEqual(app.wait_exit(), 0)
            self.assertEqual(called(read(os.path.join(app.folder, "kvon-disk.txt"))),
                             FULL_SCAN_CALLS[14:15])


if __name__ == "__main__":
    unittest.main()
