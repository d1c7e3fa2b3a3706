"""Figures of KESTRAVON.EXE under Wine (a benchmark, not a test): time from start to the
menu, and idle CPU at the choice prompt over 10 s.

    scripts/build-windows.sh
    KESTRAVON_BUILD_DIR=build python3 tests/bench/measure_window_wine.py
"""

import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
import test_windows_wine as wine  # noqa: E402
from harness import TITLE, App, build_path  # noqa: E402
from measure_window import PROMPT_CELL  # noqa: E402

PROBE = build_path("tests", "window_probe")


def program(folder):
    return App(wine.DISPLAY, [wine.EXE], env=wine.WINE_ENV, folder=folder,
               command=[wine.WINE, os.path.join(folder, "KESTRAVON.EXE")])


def main():
    wine.setUpModule()
    folder = tempfile.mkdtemp(prefix="kestravon-wine-bench-")
    try:
        starts = []
        for _ in range(6):
            app = program(folder)
            probe = subprocess.Popen([PROBE, "appear", TITLE] + PROMPT_CELL,
                                     env=wine.DISPLAY.env(), stdout=subprocess.PIPE)
            with app:
                starts.append(float(probe.communicate(timeout=60)[0]))
                app.wait_for_prompt(timeout=30)
        with program(folder) as app:
            app.wait_for_prompt(timeout=30)
            time.sleep(1)
            cpu0, t0 = app.cpu_seconds(), time.monotonic()
            time.sleep(10)
            cpu = (app.cpu_seconds() - cpu0) / (time.monotonic() - t0)
    finally:
        wine.tearDownModule()
        shutil.rmtree(folder, ignore_errors=True)
    print("start to menu visible under Wine: first %.0f ms, then median %.0f ms (max %.0f ms)"
          % (starts[0], statistics.median(starts[1:]), max(starts[1:])))
    print("idle CPU at the prompt under Wine: %.2f %% of a core" % (100 * cpu))


if __name__ == "__main__":
    main()
