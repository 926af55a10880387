#!/usr/bin/env python3
"""What the compile cache saves, and what an idle watch costs.

On a generated module (the one bench/compile.py uses), times
`norva compile --target js --no-dts` three ways: with the cache off
(NORVA_NO_CACHE), as the first build that stores the entry, and as a cache
hit. Then starts `norva compile --watch` on it and reports the CPU time the
process uses while nothing changes.

    python3 bench/compile_cache.py [path/to/norva] [--lines 100000] [--runs 5] [--idle 10]
"""

import argparse
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from compile import generate  # noqa: E402


def timed(cmd, cwd, env):
    start = time.perf_counter()
    done = subprocess.run(cmd, cwd=cwd, env=env, capture_output=True)
    elapsed = time.perf_counter() - start
    if done.returncode != 0:
        sys.exit("norva failed: %s" % done.stderr.decode("utf-8", "replace"))
    return elapsed, done.stdout.decode("utf-8", "replace")


def cpu_seconds(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    ticks = os.sysconf("SC_CLK_TCK")
    return (int(fields[11]) + int(fields[12])) / ticks  # utime + stime


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("norva", nargs="?", default=os.path.join(os.path.dirname(__file__), "..", "build", "norva"))
    ap.add_argument("--lines", type=int, default=100000)
    ap.add_argument("--runs", type=int, default=5)
    ap.add_argument("--idle", type=float, default=10.0, help="seconds of idle watching to measure")
    opts = ap.parse_args()
    norva = os.path.abspath(opts.norva)

    with tempfile.TemporaryDirectory(prefix="norva-cache-bench-") as work:
        source = os.path.join(work, "big.nv")
        with open(source, "w", encoding="utf-8") as f:
            f.write(generate(opts.lines))
        cache = os.path.join(work, "cache")
        env = dict(os.environ, NORVA_CACHE_DIR=cache, NO_COLOR="1")
        env.pop("NORVA_NO_CACHE", None)
        cmd = [norva, "compile", "big.nv", "--target", "js", "--no-dts"]

        off = min(timed(cmd, work, dict(env, NORVA_NO_CACHE="1"))[0] for _ in range(opts.runs))
        stores = []
        for _ in range(opts.runs):
            shutil.rmtree(cache, ignore_errors=True)
            stores.append(timed(cmd, work, env)[0])
        hits = []
        for _ in range(opts.runs):
            elapsed, out = timed(cmd, work, env)
            if not out.startswith("Cache hit"):
                sys.exit("expected a cache hit, got: " + out)
            hits.append(elapsed)
        size_kb = os.path.getsize(source) / 1024
        print("module: %d lines, %.0f KB; best of %d runs" % (opts.lines, size_kb, opts.runs))
        print("  cache off (NORVA_NO_CACHE): %8.1f ms" % (off * 1000))
        print("  first build, stores entry:  %8.1f ms" % (min(stores) * 1000))
        print("  cache hit:                  %8.1f ms  (%.3f of a full build)" % (min(hits) * 1000, min(hits) / off))

        with open(os.path.join(work, "watch.out"), "wb") as out:
            watcher = subprocess.Popen([norva, "compile", "big.nv", "--watch", "--target", "js", "--no-dts"],
                                       cwd=work, env=env, stdout=out, stderr=subprocess.STDOUT)
            try:
                deadline = time.monotonic() + 120
                while b"Cache hit" not in open(os.path.join(work, "watch.out"), "rb").read():
                    if time.monotonic() > deadline or watcher.poll() is not None:
                        sys.exit("the watcher did not compile")
                    time.sleep(0.05)
                before = cpu_seconds(watcher.pid)
                time.sleep(opts.idle)
                after = cpu_seconds(watcher.pid)
            finally:
                watcher.send_signal(signal.SIGINT)
                watcher.wait()
        print("  idle watch: %.1f ms of CPU over %.0f s" % ((after - before) * 1000, opts.idle))


if __name__ == "__main__":
    main()
