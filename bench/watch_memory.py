#!/usr/bin/env python3
"""Resident memory of `norva compile --watch` between rebuilds.

Starts watch mode on a large generated module, waits for its compile, then
replaces the module with a small one and waits for that rebuild. After each
compile, once the process is idle, it prints the resident memory (VmRSS)
and the peak so far (VmHWM): a watch that returns its free heap drops back
near the small module's need; one that keeps it stays near the large one's.

    python3 bench/watch_memory.py [path/to/norva] [--lines 200000]
"""

import argparse
import importlib.util
import os
import signal
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))


def load_generator():
    spec = importlib.util.spec_from_file_location("compile_bench", os.path.join(HERE, "compile.py"))
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module.generate


def memory_kib(pid: int) -> dict:
    figures = {}
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            key, _, value = line.partition(":")
            if key in ("VmRSS", "VmHWM"):
                figures[key] = int(value.split()[0])
    return figures


def wait_for_output(path: str, previous_mtime, proc, limit_s: float = 600.0):
    """Waits until `path` has a new modification time and the watcher has
    been quiet for a second (the write done, the heap released)."""
    deadline = time.monotonic() + limit_s
    while time.monotonic() < deadline:
        if proc.poll() is not None:
            sys.exit(f"the watcher ended with status {proc.returncode}")
        try:
            mtime = os.stat(path).st_mtime_ns
        except FileNotFoundError:
            mtime = None
        if mtime is not None and mtime != previous_mtime:
            time.sleep(1.0)
            return os.stat(path).st_mtime_ns
        time.sleep(0.05)
    sys.exit(f"no output at {path} within {limit_s} s")


def main() -> None:
    parser = argparse.ArgumentParser()
    parser.add_argument("norva", nargs="?", default="build/norva")
    parser.add_argument("--lines", type=int, default=200000)
    args = parser.parse_args()
    generate = load_generator()
    norva = os.path.abspath(args.norva)
    with tempfile.TemporaryDirectory(prefix="norva-watch-bench-") as tmp:
        source = os.path.join(tmp, "app.nv")
        output = os.path.join(tmp, "app.js")
        with open(source, "w") as f:
            f.write(generate(args.lines))
        proc = subprocess.Popen([norva, "compile", source, "--watch", "--quiet"], cwd=tmp,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            mtime = wait_for_output(output, None, proc)
            large = memory_kib(proc.pid)
            # A different size, so the poll sees a new modification time even
            # on a file system with coarse timestamps.
            time.sleep(0.01)
            with open(source, "w") as f:
                f.write(generate(200))
            wait_for_output(output, mtime, proc)
            small = memory_kib(proc.pid)
        finally:
            proc.send_signal(signal.SIGINT)
            try:
                proc.wait(timeout=10)
            except subprocess.TimeoutExpired:
                proc.kill()
                proc.wait()
    print(f"binary: {norva}")
    print(f"{'after compiling':<34}{'VmRSS MiB':>10}{'VmHWM MiB':>10}")
    print(f"{f'{args.lines} lines':<34}{large['VmRSS'] / 1024:>10.1f}{large['VmHWM'] / 1024:>10.1f}")
    print(f"{'then 200 lines (rebuild)':<34}{small['VmRSS'] / 1024:>10.1f}{small['VmHWM'] / 1024:>10.1f}")


if __name__ == "__main__":
    main()
