#!/usr/bin/env python3
"""Fails on an expected-output file that no test reads any more.

A golden folder whose tests run every input file holds, for each expected
file, the input it was made from; an expected file without one is left
over from a removed or renamed case. A golden file that a test names (help
pages, rendered reports) must still be named by some test source.

usage: orphans.py SOURCE_DIR
"""

import pathlib
import re
import sys

# Folder (under the source tree) -> (expected suffix, input suffix): the
# expected file NAME + expected suffix is made from NAME + input suffix.
PAIRED = {
    "tests/golden/parser": (".out", ".nv"),
    "tests/golden/wasm": (".out", ".nv"),
    "tests/golden/canonical": (".out", ".nv"),
    "tests/golden/codegen_wasm": (".wat", ".nv"),
    "tests/golden/codegen_js/core": (".js", ".nv"),
    "tests/golden/codegen_js/statements": (".js", ".nv"),
    "tests/golden/codegen_js/elements": (".js", ".nv"),
    "tests/golden/dts": (".d.ts", ".nv"),
    "tests/golden/expand": (".nv", ".nvc"),
    "tests/golden/fmt": (".out", ".in"),
    "tests/codegen_wasm/fixtures": (".wat", ".nv"),
}

# Folders of golden files that tests name one by one; a file is read while
# its name without the suffixes below is quoted in a test source.
NAMED = [
    "tests/golden/diagnostics/render",
    "tests/golden/diagnostics/parse",
    "tests/golden/check/command",
    "tests/golden/bridge",
    "tests/golden/bundle",
    "tests/cli/golden",
    "tests/golden/lint",
]
NAMED_SUFFIXES = (".colour.txt", ".txt", ".mjs")


def paired_orphans(root):
    for folder, (expected, source) in PAIRED.items():
        directory = root / folder
        if not directory.is_dir():
            yield f"{folder}: the folder is gone; drop it from the table in {pathlib.Path(__file__).name}"
            continue
        for path in sorted(directory.iterdir()):
            if not path.name.endswith(expected) or path.name.endswith(source):
                continue
            stem = path.name[: -len(expected)]
            if not (directory / (stem + source)).exists():
                yield f"{folder}/{path.name}: no {stem}{source} beside it"


def named_orphans(root):
    sources = "".join(
        p.read_text(encoding="utf-8", errors="replace")
        for p in sorted((root / "tests").rglob("*"))
        if p.suffix in (".cpp", ".h", ".py") and p.is_file())
    for folder in NAMED:
        directory = root / folder
        if not directory.is_dir():
            yield f"{folder}: the folder is gone; drop it from the table in {pathlib.Path(__file__).name}"
            continue
        for path in sorted(directory.iterdir()):
            stem = path.name
            for suffix in NAMED_SUFFIXES:
                if stem.endswith(suffix):
                    stem = stem[: -len(suffix)]
                    break
            if not re.search(r'["/:]' + re.escape(stem) + r'(\.txt|\.mjs)?"', sources):
                yield f"{folder}/{path.name}: no test names {stem!r}"


def main():
    root = pathlib.Path(sys.argv[1]).resolve()
    problems = list(paired_orphans(root)) + list(named_orphans(root))
    for problem in problems:
        print(f"FAIL {problem}")
    if problems:
        print("delete the files no test reads (git rm), or restore the cases that read them")
        return 1
    print("every golden file is read by a test")
    return 0


if __name__ == "__main__":
    sys.exit(main())
