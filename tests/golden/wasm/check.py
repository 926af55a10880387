#!/usr/bin/env python3
"""Compares `nvdump admission` over every tests/golden/wasm/*.nv with the
.out file beside it; with --update or NORVA_UPDATE_GOLDEN=1, rewrites the
.out files instead."""
import os
import pathlib
import subprocess
import sys


def main() -> int:
    nvdump = sys.argv[1]
    update = "--update" in sys.argv[2:] or os.environ.get("NORVA_UPDATE_GOLDEN") == "1"
    here = pathlib.Path(__file__).resolve().parent
    failures = 0
    for source in sorted(here.glob("*.nv")):
        run = subprocess.run([nvdump, "admission", str(source)], capture_output=True)
        actual = run.stdout.decode("utf-8")
        expected_path = source.with_suffix(".out")
        if update:
            expected_path.write_text(actual, encoding="utf-8")
            continue
        expected = expected_path.read_text(encoding="utf-8") if expected_path.exists() else None
        if run.returncode != 0 or actual != expected:
            failures += 1
            print(f"{source.name}: output differs (exit {run.returncode})")
            print("--- expected\n" + (expected or "<missing>") + "--- actual\n" + actual)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
