#!/usr/bin/env python3
"""Conformance suite: every program under conformance/ (or --dir) is valid
Python 3.11 and valid Norvaforge. Each one is run by CPython (the oracle)
and by `norva run`; the two standard outputs must be equal byte for byte,
and both must exit with 0, or with the status in <name>.status for a
program that ends in sys.exit. The committed <name>.out beside each program is
what CPython printed when it was last regenerated (tools/e2e/regenerate.sh);
it is checked against CPython too, so a stale expectation is caught. A
program that writes to standard error has its <name>.err beside it, and the
standard errors are compared the same way; without one, CPython must write
nothing there.

Programs listed in conformance/known_failures.txt ("name.nv: reason") are
expected to fail; one of them passing is an error too, so the list stays
true. Prints one line per program and closes with "N passed, N failed".
"""

import argparse
import concurrent.futures
import difflib
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
TIMEOUT = 120


def load_known(path):
    known = {}
    if os.path.exists(path):
        with open(path, encoding="utf-8") as f:
            for line in f:
                line = line.strip()
                if not line or line.startswith("#"):
                    continue
                name, _, reason = line.partition(":")
                known[name.strip()] = reason.strip()
    return known


def run(cmd, cwd):
    try:
        done = subprocess.run(cmd, cwd=cwd, stdin=subprocess.DEVNULL, capture_output=True, timeout=TIMEOUT)
    except subprocess.TimeoutExpired:
        return None, b"", b"timed out after %d s" % TIMEOUT
    return done.returncode, done.stdout, done.stderr


def show_diff(expected, actual):
    lines = difflib.unified_diff(expected.decode("utf-8", "replace").splitlines(),
                                 actual.decode("utf-8", "replace").splitlines(),
                                 "python3", "norva run", lineterm="", n=1)
    return "\n".join(list(lines)[:40])


def check_program(norva, python, folder, name, workdir):
    """Returns None when the program conforms, else a description of the fault."""
    path = os.path.join(folder, name)
    # A program ending in sys.exit(n) has its status n in <name>.status.
    expected_code = 0
    stored_status = os.path.splitext(path)[0] + ".status"
    if os.path.exists(stored_status):
        with open(stored_status) as f:
            expected_code = int(f.read())
    py_code, py_out, py_err = run([python, path], workdir)
    if py_code != expected_code:
        return "python3 itself exited with %s, not %s:\n%s" % (py_code, expected_code,
                                                             py_err.decode("utf-8", "replace"))
    stored = os.path.splitext(path)[0] + ".out"
    if not os.path.exists(stored):
        return "no committed %s (run tools/e2e/regenerate.sh)" % os.path.basename(stored)
    with open(stored, "rb") as f:
        if f.read() != py_out:
            return "committed %s differs from what python3 prints (run tools/e2e/regenerate.sh)" % os.path.basename(stored)
    stored_err = os.path.splitext(path)[0] + ".err"
    expected_err = b""
    if os.path.exists(stored_err):
        with open(stored_err, "rb") as f:
            expected_err = f.read()
    if expected_err != py_err:
        return "committed %s differs from what python3 writes to stderr (run tools/e2e/regenerate.sh)" % (
            os.path.basename(stored_err))
    nv_code, nv_out, nv_err = run([norva, "run", path], workdir)
    if nv_code != expected_code:
        return "norva run exited with %s:\n%s\n%s" % (nv_code, nv_err.decode("utf-8", "replace")[-3000:],
                                                     show_diff(py_out, nv_out))
    if nv_out != py_out:
        return "output differs:\n" + show_diff(py_out, nv_out)
    if nv_err != py_err:
        return "standard error differs:\n" + show_diff(py_err, nv_err)
    return None


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--norva", required=True)
    parser.add_argument("--python", default="python3")
    parser.add_argument("--dir", default=os.path.join(HERE, "conformance"))
    parser.add_argument("--jobs", type=int, default=min(4, os.cpu_count() or 1),
                        help="programs checked at once (each one is a separate process pair)")
    parser.add_argument("names", nargs="*", help="run only these programs")
    args = parser.parse_args()

    folder = os.path.abspath(args.dir)
    norva = os.path.abspath(args.norva)
    names = args.names or sorted(n for n in os.listdir(folder) if n.endswith(".nv"))
    known = load_known(os.path.join(folder, "known_failures.txt"))
    for listed in sorted(known):
        if listed not in os.listdir(folder):
            print("known_failures.txt names a missing program: %s" % listed)
            return 1

    passed = failed = unexpected = 0
    with tempfile.TemporaryDirectory(prefix="norva-conformance-") as workdir, \
            concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        # norva keeps its compile cache under HOME: never the real one.
        os.environ.update(HOME=workdir, XDG_CACHE_HOME=os.path.join(workdir, ".cache"),
                          NORVA_CACHE_DIR=os.path.join(workdir, "norva-cache"))
        # The programs are independent processes; their verdicts are printed in
        # name order whatever order they finish in.
        faults = pool.map(lambda n: check_program(norva, args.python, folder, n, workdir), names)
        for name, fault in zip(names, faults):
            if fault is None:
                passed += 1
                if name in known:
                    unexpected += 1
                    print("PASS  %s (listed as a known failure: remove it from known_failures.txt)" % name)
                else:
                    print("PASS  %s" % name)
            else:
                failed += 1
                if name in known:
                    print("KNOWN %s: %s" % (name, known[name]))
                else:
                    unexpected += 1
                    print("FAIL  %s: %s" % (name, fault))
    listed_failures = sum(1 for n in names if n in known)
    if listed_failures:
        print("(%d known failure(s) listed in known_failures.txt)" % listed_failures)
    print("%d passed, %d failed" % (passed, failed))
    return 1 if unexpected else 0


if __name__ == "__main__":
    sys.exit(main())
