"""Scan overhead (a benchmark, not a test): the full scan's wall time in the running
program divided by the time of the same eighteen command lines run one after another
by a plain shell loop through the same interpreter, with the same stand-in utilities
(each takes about 50 ms, like a quick real one).

    KESTRAVON_BUILD_DIR=build python3 tests/bench/scan_overhead.py
"""

import glob
import os
import shlex
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from harness import App, VirtualDisplay, build_path, linux_program, stand_in_utilities  # noqa

FULL_SCAN_COMMANDS = [
    "systeminfo > log_01.$tmp", "vol > log_02.$tmp", "compact > log_03.$tmp",
    "driverquery /v > log_04.$tmp", "gpresult /z > log_05.$tmp", "tasklist /v > log_09.$tmp",
    "tasklist /m > log_10.$tmp", "netstat -a > log_11.$tmp", "netstat -b > log_12.$tmp",
    "netstat -e > log_13.$tmp", "netstat -o > log_14.$tmp", "netstat -r > log_15.$tmp",
    "netstat -s > log_16.$tmp", "ipconfig /all > log_17.$tmp", "tree /f > log_18.$tmp",
    "chkdsk > log_19.$tmp", "copy *.$tmp kestravon.txt", "del /q *.$tmp",
]
BODY = 'sleep 0.05; echo "$0 $*"'


def scan_done(folder):
    return (os.path.exists(os.path.join(folder, "kestravon.txt")) and
            not glob.glob(os.path.join(folder, "*.$tmp")))


def program_run(display, tools):
    with App(display, linux_program(), path_dirs=[tools]) as app:
        app.wait_for_prompt()
        app.type("f")
        t0 = time.monotonic()
        app.display.run(["xdotool", "key", "Return"])
        while not scan_done(app.folder):
            time.sleep(0.0005)
        return time.monotonic() - t0


def shell_run(tools):
    folder = tempfile.mkdtemp(prefix="kestravon-loop-")
    cmd = os.path.abspath(build_path("cmd"))
    script = "\n".join("%s %s" % (shlex.quote(cmd), shlex.quote("/c  " + c))
                       for c in FULL_SCAN_COMMANDS)
    env = dict(os.environ, PATH=tools + os.pathsep + os.environ["PATH"])
    t0 = time.monotonic()
    subprocess.run(["sh", "-c", script], cwd=folder, env=env, check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return time.monotonic() - t0


def main():
    tools = stand_in_utilities(tempfile.mkdtemp(prefix="kestravon-tools-"),
                               script={n: BODY for n in ("systeminfo", "compact", "driverquery",
                                                         "gpresult", "tasklist", "netstat",
                                                         "ipconfig", "tree", "chkdsk")})
    display = VirtualDisplay.start()
    try:
        program = [program_run(display, tools) for _ in range(5)]
        loop = [shell_run(tools) for _ in range(5)]
    finally:
        display.stop()
    p, s = statistics.median(program), statistics.median(loop)
    print("full scan in the program: median %.0f ms (from the key press on; the window already active)" % (1000 * p))
    print("same 18 lines in a shell loop: median %.0f ms" % (1000 * s))
    print("overhead ratio: %.3f" % (p / s))


if __name__ == "__main__":
    main()
