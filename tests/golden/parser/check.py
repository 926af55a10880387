#!/usr/bin/env python3
"""Golden test of `nvdump ast`: each NAME.nv beside this script must print
exactly NAME.out. With --update or NORVA_UPDATE_GOLDEN=1, rewrites the .out
files instead; review the change with `git diff tests/golden/parser`.

usage: check.py NVDUMP [--update]
"""

import os
import pathlib
import subprocess
import sys


def main():
    nvdump = sys.argv[1]
    update = "--update" in sys.argv[2:] or os.environ.get("NORVA_UPDATE_GOLDEN") == "1"
    here = pathlib.Path(__file__).resolve().parent
    failures = 0
    cases = sorted(here.glob("*.nv"))
    for source in cases:
        run = subprocess.run([nvdump, "ast", str(source)], capture_output=True)
        if run.stderr:
            print(f"FAIL {source.name}: wrote to stderr:\n{run.stderr.decode(errors='replace')}")
            failures += 1
            continue
        expected_path = source.with_suffix(".out")
        if update:
            expected_path.write_bytes(run.stdout)
            continue
        expected = expected_path.read_bytes() if expected_path.exists() else None
        if run.stdout != expected:
            print(f"FAIL {source.name}: output differs from {expected_path.name}")
            if expected is not None:
                got = run.stdout.decode(errors="replace").splitlines()
                want = expected.decode(errors="replace").splitlines()
                for n, (g, w) in enumerate(zip(got, want), 1):
                    if g != w:
                        print(f"  line {n}:\n    got:  {g}\n    want: {w}")
                        break
                else:
                    print(f"  {len(got)} lines, expected {len(want)}")
            failures += 1
    if not update:
        print(f"{len(cases) - failures} of {len(cases)} golden cases match")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
