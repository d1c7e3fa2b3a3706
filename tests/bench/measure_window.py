"""Figures of the running program (a benchmark, not a test): time from start to the menu,
from a key press to its echo, idle CPU at the choice prompt over 10 s, and peak memory.

    KESTRAVON_BUILD_DIR=build python3 tests/bench/measure_window.py
"""

import os
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from harness import TITLE, App, VirtualDisplay, build_path, linux_program  # noqa: E402


PROBE = build_path("tests", "window_probe")
PROMPT_CELL = ["8", "224", "8", "14"]  # the ">" of the choice prompt, row 15, column 2
ECHO_CELL = ["168", "224", "8", "14"]  # row 15, column 22, above the cursor's pixel row


def main():
    display = VirtualDisplay.start()
    try:
        starts, echoes = [], []
        for _ in range(5):
            app = App(display, linux_program())
            probe = subprocess.Popen([PROBE, "appear", TITLE] + PROMPT_CELL, env=display.env(),
                                     stdout=subprocess.PIPE)
            with app:
                starts.append(float(probe.communicate(timeout=30)[0]))
        with App(display, linux_program()) as app:
            app.wait_for_prompt()
            app.activate()
            for letter in "abcdefghij":
                out = display.run([PROBE, "latency", str(app.window), letter] + ECHO_CELL).stdout
                echoes.append(float(out))
                app.key("BackSpace")
                app.wait_for_text(15, " > Select an option:")
            time.sleep(1)
            cpu0, t0 = app.cpu_seconds(), time.monotonic()
            time.sleep(10)
            cpu = (app.cpu_seconds() - cpu0) / (time.monotonic() - t0)
            with open("/proc/%d/status" % app.process.pid) as f:
                peak = [line for line in f if line.startswith("VmHWM")][0].split()[1]
        print("start to menu visible: median %.0f ms (max %.0f ms)"
              % (statistics.median(starts), max(starts)))
        print("key press to echo visible: median %.0f ms (max %.0f ms)"
              % (statistics.median(echoes), max(echoes)))
        print("idle CPU at the prompt: %.2f %% of a core" % (100 * cpu))
        print("peak RSS: %s kB" % peak)
    finally:
        display.stop()


if __name__ == "__main__":
    main()
