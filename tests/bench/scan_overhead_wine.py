"""Scan overhead of KESTRAVON.EXE under Wine (a benchmark, not a test): the full scan's
wall time in the program divided by the time of the same eighteen command lines run
one after another by a batch file through the same interpreter, Wine's cmd, with
Wine's own utilities.

    scripts/build-windows.sh
    KESTRAVON_BUILD_DIR=build python3 tests/bench/scan_overhead_wine.py
"""

import glob
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
import test_windows_wine as wine  # noqa: E402
from harness import App  # noqa: E402
from scan_overhead import FULL_SCAN_COMMANDS, scan_done  # noqa: E402


def program_run():
    folder = tempfile.mkdtemp(prefix="kestravon-wine-bench-")
    try:
        with App(wine.DISPLAY, [wine.EXE], env=wine.WINE_ENV, folder=folder,
                 command=[wine.WINE, os.path.join(folder, "KESTRAVON.EXE")]) as app:
            app.wait_for_prompt(timeout=60)
            app.type("f")
            t0 = time.monotonic()
            app.display.run(["xdotool", "key", "Return"])
            while not scan_done(folder):
                time.sleep(0.001)
            return time.monotonic() - t0
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def interpreter_start():
    """Time to start and end Wine's cmd with nothing to do, to leave out of the loop's."""
    env = wine.DISPLAY.env(wine.WINE_ENV)
    t0 = time.monotonic()
    subprocess.run([wine.WINE, "cmd", "/c", "exit"], env=env, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, timeout=60)
    return time.monotonic() - t0


def batch_run():
    folder = tempfile.mkdtemp(prefix="kestravon-wine-loop-")
    try:
        with open(os.path.join(folder, "loop.bat"), "w", newline="\r\n") as f:
            f.write("@echo off\n")
            for c in FULL_SCAN_COMMANDS:
                f.write("cmd /c  %s\n" % c)
        env = wine.DISPLAY.env(wine.WINE_ENV)
        t0 = time.monotonic()
        subprocess.run([wine.WINE, "cmd", "/c", "loop.bat"], cwd=folder, env=env,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=300)
        elapsed = time.monotonic() - t0
        assert scan_done(folder), os.listdir(folder)
        return elapsed
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def main():
    wine.setUpModule()
    start = 0
    try:
        batch_run()  # the first start of a program under Wine is slower
        program = [program_run() for _ in range(3)]
        start = statistics.median(interpreter_start() for _ in range(5))
        loop = [batch_run() - start for _ in range(3)]
    finally:
        wine.tearDownModule()
    p, s = statistics.median(program), statistics.median(loop)
    print("full scan in the program under Wine: median %.0f ms (from the key press on; the window already active)" % (1000 * p))
    print("same 18 lines in a batch file, through Wine's cmd: median %.0f ms (the batch's own "
          "interpreter start, %.0f ms, left out)" % (1000 * s, 1000 * start))
    print("overhead ratio: %.3f" % (p / s))


if __name__ == "__main__":
    main()
