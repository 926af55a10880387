#!/usr/bin/env python3
"""Golden test of `norva fmt`: each NAME.in beside this script, formatted by
the built binary with the default indent, must give exactly NAME.out (an
input that does not parse is left as it is, so its .out is its .in). With
--update or NORVA_UPDATE_GOLDEN=1, rewrites the .out files instead; review
the change with `git diff tests/golden/fmt` (tools/update-golden.sh cli does
both steps).

Every case is also checked against what no one here wrote:
- formatting the result again changes nothing (`norva fmt --check`);
- when the input parses, the result parses to the same tree, compared as
  `nvdump ast` prints it without byte offsets;
- when CPython 3.11 parses the input, it parses the result to the same
  tree (`ast.dump`, which leaves positions out).

The inputs are not named .nv so that formatting the repository leaves them
as they are.

usage: check.py NORVA NVDUMP [--update]
"""

import ast
import os
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile

OFFSETS = re.compile(rb'"span": \[\d+, \d+\]')


def run(args):
    return subprocess.run(args, capture_output=True, env={"NO_COLOR": "1", "PATH": "/usr/bin:/bin"})


def tree(nvdump, path):
    """The syntax tree of a file without offsets, or None when it does not parse."""
    done = run([nvdump, "ast", str(path)])
    return OFFSETS.sub(b'"span"', done.stdout) if done.returncode == 0 else None


def python_tree(data):
    try:
        return ast.dump(ast.parse(data.decode()))
    except SyntaxError:
        return None


def check_case(norva, nvdump, source, work, update):
    """The problems of one case, as lines of text."""
    problems = []
    original = source.read_bytes()
    target = work / (source.stem + ".nv")
    target.write_bytes(original)
    done = run([norva, "fmt", "--quiet", str(target)])
    # A file that does not parse is left as it is, and fmt fails saying so.
    unparsable = done.returncode == 1 and not done.stdout and b"do not parse" in done.stderr
    if not unparsable and (done.returncode != 0 or done.stdout or done.stderr):
        return [f"norva fmt exited {done.returncode}: {done.stdout!r} {done.stderr!r}"]
    result = target.read_bytes()
    if unparsable and result != original:
        problems.append("a file that does not parse was changed")

    expected_path = source.with_suffix(".out")
    if update:
        expected_path.write_bytes(result)
    elif not expected_path.exists():
        problems.append(f"{expected_path.name} is missing")
    elif result != expected_path.read_bytes():
        want = expected_path.read_bytes().decode(errors="replace").split("\n")
        got = result.decode(errors="replace").split("\n")
        for n, (g, w) in enumerate(zip(got, want), 1):
            if g != w:
                problems.append(f"line {n}:\n    got:  {g!r}\n    want: {w!r}")
                break
        else:
            problems.append(f"{len(got)} lines, expected {len(want)}")

    again = run([norva, "fmt", "--check", "--quiet", str(target)])
    if again.returncode != 0 and not unparsable:
        problems.append(f"formatting the result again would change it: {again.stderr!r}")

    (work / "original.nv").write_bytes(original)
    before = tree(nvdump, work / "original.nv")
    if before is not None and tree(nvdump, target) != before:
        problems.append("the result parses to another tree (nvdump ast)")
    py_before = python_tree(original)
    if py_before is not None and python_tree(result) != py_before:
        problems.append("the result parses to another tree (CPython)")
    return problems


def main():
    norva, nvdump = sys.argv[1], sys.argv[2]
    update = "--update" in sys.argv[3:] or os.environ.get("NORVA_UPDATE_GOLDEN") == "1"
    here = pathlib.Path(__file__).resolve().parent
    cases = sorted(here.glob("*.in"))
    failures = 0
    for source in cases:
        work = pathlib.Path(tempfile.mkdtemp(prefix="norva-fmt-golden-"))
        try:
            problems = check_case(norva, nvdump, source, work, update)
        finally:
            shutil.rmtree(work)
        if problems:
            failures += 1
            print(f"FAIL {source.name}")
            for p in problems:
                print(f"  {p}")
    print(f"{len(cases) - failures} passed, {failures} failed")
    return 1 if failures or not cases else 0


if __name__ == "__main__":
    sys.exit(main())
