#!/usr/bin/python3
"""Idle CPU and memory of the framework's example beside a bare window.

Runs, side by side on one X display, `framework_example` with its ribbon swaying,
`framework_example --still` (nothing on the screen moves), `bare_window` (SDL2, an
OpenGL 4.3 window and an OpenAL device, clearing and swapping at 60 frames a second) and
`bare_window --triangle` (the same, drawing one textured triangle with a shader of its own).
After a warm-up it samples each program's CPU time over a window of seconds and prints
the share of one core, the peak and current resident memory, the threads, and where the
resident memory lies.

    xvfb-run -a -s "-screen 0 1920x1080x24" /usr/bin/python3 bench/idle/measure.py [bin folder]
"""

import argparse
import os
import signal
import subprocess
import sys
import time

TICKS = os.sysconf("SC_CLK_TCK")


def cpu_seconds(pid):
    """User and system time of every thread of the process so far."""
    with open(f"/proc/{pid}/stat") as stat:
        # The command name may hold spaces: the fields start after its closing parenthesis.
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICKS


def status(pid):
    """The status fields, memory in MB."""
    values = {}
    with open(f"/proc/{pid}/status") as lines:
        for line in lines:
            key, _, value = line.partition(":")
            values[key] = value.strip()
    megabytes = lambda key: int(values[key].split()[0]) / 1024
    return {"peak": megabytes("VmHWM"), "rss": megabytes("VmRSS"), "threads": int(values["Threads"])}


def resident_by_kind(pid):
    """Resident MB by the kind of mapping: heap, anonymous, stacks, libraries, other files."""
    kinds = {}
    kind = None
    with open(f"/proc/{pid}/smaps") as lines:
        for line in lines:
            head = line.split()
            if not head[0].endswith(":"):
                path = head[5] if len(head) > 5 else ""
                if path == "[heap]":
                    kind = "heap"
                elif path in ("", "[stack]") or path.startswith("[anon"):
                    kind = "anonymous"
                elif ".so" in path:
                    kind = "libraries"
                else:
                    kind = "other"
            elif head[0] == "Rss:":
                kinds[kind] = kinds.get(kind, 0) + int(head[1]) / 1024
    return kinds


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("bin", nargs="?", default="build/dev/bin", help="where the programs are")
    parser.add_argument("--warm-up", type=float, default=3.0, help="seconds before sampling")
    parser.add_argument("--seconds", type=float, default=10.0, help="seconds sampled")
    args = parser.parse_args()
    if "DISPLAY" not in os.environ:
        sys.exit("needs an X display: run it under xvfb-run")
    folder = os.path.abspath(args.bin)
    programs = {
        "example, ribbon swaying": [os.path.join(folder, "framework_example")],
        "example, still": [os.path.join(folder, "framework_example"), "--still"],
        "bare window": [os.path.join(folder, "bare_window")],
        "bare window, a triangle": [os.path.join(folder, "bare_window"), "--triangle"],
    }
    running = {
        name: subprocess.Popen(command, cwd=folder, stdout=subprocess.DEVNULL) for name, command in programs.items()
    }
    try:
        time.sleep(args.warm_up)
        start = {name: cpu_seconds(process.pid) for name, process in running.items()}
        time.sleep(args.seconds)
        rows = []
        for name, process in running.items():
            if process.poll() is not None:
                sys.exit(f"{name} ended early")
            share = 100 * (cpu_seconds(process.pid) - start[name]) / args.seconds
            rows.append((name, share, status(process.pid), resident_by_kind(process.pid)))
    finally:
        for process in running.values():
            if process.poll() is None:
                process.send_signal(signal.SIGTERM)
        for process in running.values():
            process.wait(timeout=10)

    print(f"over {args.seconds:g} s after {args.warm_up:g} s of warm-up; memory in MB")
    print(f"{'program':<26}{'cpu % of a core':>16}{'peak rss':>10}{'rss':>8}{'threads':>9}   resident by kind")
    for name, share, memory, kinds in rows:
        where = ", ".join(f"{kind} {size:.1f}" for kind, size in sorted(kinds.items(), key=lambda k: -k[1]))
        print(f"{name:<26}{share:>16.1f}{memory['peak']:>10.1f}{memory['rss']:>8.1f}{memory['threads']:>9}   {where}")


if __name__ == "__main__":
    main()
