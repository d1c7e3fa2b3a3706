"""Start-up: the program started from another folder runs its commands in its own
folder, or, when it cannot make that folder the current directory, ends with exit
code 1 before any command (and before its window) without touching the other one."""

import os
import re
import shutil
import tempfile
import unittest

from harness import App, DisplayTestCase, ForeignStartFolder, linux_program, stand_in_utilities

FOREIGN_NAME = "Пример 例 folder"


def read(path):
    with open(path, errors="replace") as f:
        return f.read()


def deep_folder(base, longer_than):
    """Makes folders below `base` one step at a time (a path longer than PATH_MAX
    cannot be named at once) until the path is longer than `longer_than` bytes.

    Returns the deepest folder's descriptor, and a path to it short enough to be
    named: one through a symbolic link every ten steps.
    """
    name = "d" * 200
    fd = os.open(base, os.O_RDONLY | os.O_DIRECTORY)
    length = len(os.fsencode(base))
    short = base
    link_fd = os.dup(fd)  # the folder where the next link goes
    steps = []

    def link():
        nonlocal short, link_fd
        os.symlink("/".join(steps), "link", dir_fd=link_fd)
        short = os.path.join(short, "link")
        os.close(link_fd)
        link_fd = os.dup(fd)
        steps.clear()

    while length <= longer_than:
        os.mkdir(name, dir_fd=fd)
        deeper = os.open(name, os.O_RDONLY | os.O_DIRECTORY, dir_fd=fd)
        os.close(fd)
        fd = deeper
        length += 1 + len(name)
        steps.append(name)
        if len(steps) == 10:
            link()
    if steps:
        link()
    os.close(link_fd)
    return fd, short


class StartFolderTest(DisplayTestCase):
    def test_scan_results_land_beside_the_executable(self):
        other = ForeignStartFolder(self)
        base = tempfile.mkdtemp(prefix="kestravon-e2e-")
        self.addCleanup(shutil.rmtree, base, ignore_errors=True)
        tools = stand_in_utilities(os.path.join(base, "tools"))
        folder = os.path.join(base, FOREIGN_NAME)
        os.mkdir(folder)
        with App(self.display, linux_program(), path_dirs=[tools], folder=folder,
                 cwd=other.path) as app:
            app.wait_for_prompt()
            app.type("s")
            app.key("Return")
            app.wait_for_text(19, "Press any Key", timeout=30)
            self.assertEqual(sorted(os.listdir(folder)), ["cmd", "kestravon", "kvon-sysinfo.txt"])
            self.assertIn("systeminfo called with", read(os.path.join(folder, "kvon-sysinfo.txt")))
            self.assertNotIn(other.VICTIM_TEXT, read(os.path.join(folder, "kvon-sysinfo.txt")))
        other.assert_untouched()

    def test_folder_too_long_to_enter_ends_with_1_and_runs_nothing(self):
        other = ForeignStartFolder(self)
        base = tempfile.mkdtemp(prefix="kestravon-e2e-")
        self.addCleanup(shutil.rmtree, base, ignore_errors=True)
        fd, short = deep_folder(base, 4096)
        try:
            for source in linux_program():
                with open(source, "rb") as f:
                    data = f.read()
                copy = os.open(os.path.basename(source), os.O_WRONLY | os.O_CREAT, 0o755,
                               dir_fd=fd)
                with os.fdopen(copy, "wb") as f:
                    f.write(data)
        finally:
            os.close(fd)
        with App(self.display, [], command=[os.path.join(short, "kestravon")], folder=base,
                 cwd=other.path) as app:
            self.assertEqual(app.wait_exit(), 1)
            # Without the lines of a sanitizer's runtime, which cannot read the path either.
            log = "".join(line for line in app.log().splitlines(True)
                          if not re.match(r"==\d+==", line))
            self.assertRegex(log, r"\Akestravon: cannot find the folder that holds the program "
                                  r"\(File name too long\); copy it to a folder on a local drive "
                                  r"and start it there\n\Z")
        other.assert_untouched()


if __name__ == "__main__":
    unittest.main()
