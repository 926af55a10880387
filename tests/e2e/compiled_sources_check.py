#!/usr/bin/env python3
"""Every .nv file in the repository that `norva compile` accepts compiles to
JavaScript that Node's parser accepts (`node --check`): a module the
compiler reports as compiled must never be one the host refuses.

The files are found by walking the source tree (build folders and
node_modules aside), so a new test program or benchmark is covered as it is
added. Files that `compile` refuses are skipped: a refusal with a located
error is a correct answer.

usage: compiled_sources_check.py NORVA SOURCE_DIR
"""

import concurrent.futures
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile

SKIPPED_DIRS = {"node_modules", ".git"}


def sources(root):
    for dirpath, dirnames, filenames in os.walk(root):
        dirnames[:] = sorted(
            d for d in dirnames if d not in SKIPPED_DIRS and not d.startswith("build") and not d.startswith(".")
        )
        for name in sorted(filenames):
            if name.endswith(".nv"):
                yield pathlib.Path(dirpath) / name


def check(norva, root, source, scratch):
    """None when fine (or refused by compile), else the reason."""
    rel = source.relative_to(root)
    out_dir = pathlib.Path(scratch) / str(rel).replace(os.sep, "__")
    out_dir.mkdir()
    js = out_dir / (source.stem + ".js")
    compiled = subprocess.run(
        [norva, "compile", str(source), "-o", str(js), "--no-dts"],
        capture_output=True,
        text=True,
        cwd=source.parent,
    )
    if compiled.returncode != 0:
        return None
    if not js.exists():
        return f"{rel}: compile succeeded but wrote no {js.name}"
    # As an ES module whatever the nearest package.json says.
    module = out_dir / (source.stem + ".mjs")
    shutil.copyfile(js, module)
    checked = subprocess.run(["node", "--check", str(module)], capture_output=True, text=True)
    if checked.returncode != 0:
        return f"{rel}: node --check refused the compiled module:\n{checked.stderr[:1500]}"
    return None


def main():
    norva = os.path.abspath(sys.argv[1])
    root = pathlib.Path(sys.argv[2]).resolve()
    files = list(sources(root))
    with tempfile.TemporaryDirectory(prefix="norva-sweep-") as scratch:
        with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
            reasons = list(pool.map(lambda f: check(norva, root, f, scratch), files))
    failures = [r for r in reasons if r]
    for reason in failures:
        print(f"FAIL {reason}")
    print(f"{len(files) - len(failures)} of {len(files)} .nv files compile to modules node accepts (or are refused)")
    return 1 if failures or not files else 0


if __name__ == "__main__":
    sys.exit(main())
