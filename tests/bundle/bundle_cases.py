#!/usr/bin/env python3
"""`norva bundle` on fixture projects, each in a fresh temporary directory.

Every case writes its files, runs the norva binary in the project folder
and compares exit code, standard output, standard error and the bundle
text with tests/golden/bundle/<case>.txt. The run-time helpers that the
back end inlines into every module are shown as one line in the golden
text, so a diff shows the bundle's own layout. Every bundle written must
pass `node --check`. A case with `python` also runs the bundle under Node,
with the run-time package installed beside it, and compares its output
with what CPython prints for the same files, and again bundled with
--minify (which must print the same) and with --sourcemap (whose map
check_map.mjs reads with Node's own decoder). The destination table
checks which existing files a bundle may replace.

NORVA_UPDATE_GOLDEN=1 rewrites the golden files; review them with git diff.

usage: bundle_cases.py NORVA RUNTIME_PACKAGE_DIR
"""

import json
import os
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile

HERE = pathlib.Path(__file__).resolve().parent
GOLDEN = HERE.parent / "golden" / "bundle"
UPDATE = os.environ.get("NORVA_UPDATE_GOLDEN") == "1"

PRINT_LIB = "K = 3\n\ndef scale(x: int) -> int:\n    return x * K\n"

# name, files, arguments after `norva`, optional CPython command (run from
# the project folder) whose output `node <bundle>` must equal.
CASES = [
    ("entry_alone", {"app.nv": "x = 1\n"}, ["bundle", "app.nv"], None),
    ("two_imports_one_module",
     {"app.py": "from lib import K\nfrom lib import scale\nprint(scale(K))\n", "lib.py": PRINT_LIB},
     ["bundle", "app.py"], ["python3", "app.py"]),
    ("diamond",
     {"app.py": "import a\nimport b\nprint(a.A, b.B)\n",
      "a.py": "import c\nprint('a runs')\nA = c.C + 1\n",
      "b.py": "import c\nprint('b runs')\nB = c.C + 2\n",
      "c.py": "print('c runs')\nC = 10\n"},
     ["bundle", "app.py"], ["python3", "app.py"]),
    ("package_relative_imports",
     {"pkg/__init__.py": "from .models import Item\nprint('pkg init')\nVERSION = '1.0'\n",
      "pkg/models.py": "class Item:\n    def __init__(self, name: str) -> None:\n        self.name = name\n",
      "pkg/util/__init__.py": "",
      "pkg/util/text.py": "def shout(s: str) -> str:\n    return s.upper() + '!'\n",
      "pkg/main.py": "from . import VERSION\nfrom .util.text import shout\nfrom .models import Item as Model\n"
                     "print(shout(Model('a').name), VERSION)\n"},
     ["bundle", "pkg/main.py", "-o", "main.js"], ["python3", "-m", "pkg.main"]),
    ("stdlib_hoisted",
     {"app.py": "import math\nfrom geo import dist\nprint(dist(3.0, 4.0), math.floor(2.5))\n",
      "geo.py": "from math import sqrt\nfrom datetime import date\n\n"
                "def dist(x: float, y: float) -> float:\n    return sqrt(x * x + y * y)\n\n"
                "def check(day: int) -> str:\n    try:\n        return date(2023, 2, day).isoformat()\n"
                "    except ValueError as e:\n        return 'caught: ' + str(e)\n\n"
                "print(check(28), check(30))\n"},
     ["bundle", "app.py"], ["python3", "app.py"]),
    ("candidate_order",
     {"app.nv": "from one import where as w1\nfrom two import where as w2\nfrom three import where as w3\n"
                "from four import where as w4\nprint(w1, w2, w3, w4)\n",
      "one.nv": "where = 'one.nv'\n", "one.py": "where = 'one.py'\n",
      "one/__init__.nv": "where = 'one/__init__.nv'\n",
      "two.py": "where = 'two.py'\n", "two/__init__.nv": "where = 'two/__init__.nv'\n",
      "three/__init__.nv": "where = 'three/__init__.nv'\n", "three/__init__.py": "where = 'three/__init__.py'\n",
      "four/__init__.py": "where = 'four/__init__.py'\n"},
     ["bundle", "app.nv"], None),
    ("discovery_reads_last_import_first",
     {"app.nv": "from .a import x\nfrom .b import y\nprint(x, y)\n",
      "a.nv": "from .shared import s\nx = 'a' + s\n", "b.nv": "from .shared import s\ny = 'b' + s\n",
      "shared.nv": "s = '!'\n"},
     ["--verbose", "bundle", "app.nv"], None),
    ("dot_specifiers",
     {"app.nv": "from . import here\nfrom .sub import there\nprint(here, there)\n",
      "__init__.nv": "here = 'init'\n", "sub/__init__.nv": "from .. import here\nthere = 'sub of ' + here\n"},
     ["bundle", "app.nv"], None),
    ("dash_specifier_and_wrapper_names",
     {"app.nv": "from react_dom import thing\nimport a.util\nimport a_util\nprint(thing, a.util.u, a_util.v)\n",
      "react_dom.nv": "thing = 'local react_dom'\n", "a/util.nv": "u = 1\n", "a_util.nv": "v = 2\n"},
     ["bundle", "app.nv"], None),
    ("display_paths",
     {"src/app.nv": "from .sub.mod import m\nfrom ..shared.util import u\nprint(m, u)\n",
      "src/sub/mod.nv": "m = 'sub'\n", "shared/util.nv": "u = 'shared'\n"},
     ["bundle", "src/app.nv", "-o", "dist/out.js"], None),
    ("exports_of_a_module",
     {"app.py": "import lib\nfrom lib import Box\nprint(lib.total(), Box(2).n, lib.first, lib.Box(3).n)\n",
      "lib.py": "first, second = 1, 2\n\nclass Box:\n    def __init__(self, n: int) -> None:\n        self.n = n\n\n"
                "async def later() -> int:\n    return 1\n\ndef total() -> int:\n    return first + second\n"},
     ["bundle", "app.py"], ["python3", "app.py"]),
    ("relative_star_import",
     {"app.nv": "from .lib import *\nprint(scale(K))\n", "lib.nv": PRINT_LIB},
     ["bundle", "app.nv"], None),
    ("entry_exports_kept",
     {"app.nv": "from lib import scale\n\ndef api(n: int) -> int:\n    return scale(n) + 1\n", "lib.nv": PRINT_LIB},
     ["--quiet", "bundle", "app.nv"], None),
    # Refusals: nothing is written.
    ("self_import", {"app.nv": "import lib\n", "lib.nv": "import lib\nx = 1\n"}, ["bundle", "app.nv"], None),
    ("import_of_entry", {"app.nv": "import lib\nx = 1\n", "lib.nv": "import app\n"}, ["bundle", "app.nv"], None),
    ("missing_relative_module", {"app.nv": "from .nowhere import x\n"}, ["bundle", "app.nv"], None),
    ("parse_error_in_module", {"app.nv": "import lib\n", "lib.nv": "def f(:\n    pass\nx = = 1\n"},
     ["bundle", "app.nv"], None),
    ("missing_name", {"app.nv": "from lib import nothing\n", "lib.nv": "something = 1\n"}, ["bundle", "app.nv"], None),
    ("compile_error_in_module",
     {"app.nv": "import lib\n", "lib.nv": "from react_dom import render\n"}, ["bundle", "app.nv"], None),
    ("entry_missing", {}, ["bundle", "nowhere.nv"], None),
    ("entry_is_directory", {"dir/keep.txt": ""}, ["bundle", "dir"], None),
    ("entry_not_utf8", {"app.nv": b"x = '\xff'\n"}, ["bundle", "app.nv"], None),
    # A link gives the module its real name; the name is refused before the
    # text (which does not parse) is read as a module.
    ("stem_with_line_separator", {"app.nv": "import lib\n", "lib.nv": ("link", "odd\u2028.nv"),
                                  "odd\u2028.nv": "x = = 1\n"},
     ["bundle", "app.nv"], None),
    ("entry_name_with_control_character", {"a\x01.nv": "x = 1\n"}, ["bundle", "a\x01.nv"], None),
    ("output_names_no_file", {"app.nv": "x = 1\n"}, ["bundle", "app.nv", "-o", "dist/"], None),
    ("minify_with_sourcemap", {"app.nv": "x = 1\n"}, ["bundle", "app.nv", "--minify", "--sourcemap"], None),
]

MARKER = "// @generated by Norvaforge — do not edit; regenerate with `norva compile`.\n"
HEADER = "// Norvaforge Bundle — generated by `norva bundle`"

# What stands at the destination before `norva bundle src/app.nv` runs in
# the project folder (the bundle goes to ./app.bundle.js), and whether the
# bundle may replace it. A refused destination is left as it was.
DESTINATIONS = [
    ("nothing there", [], {}, True),
    ("an earlier bundle", [], {"app.bundle.js": MARKER + "old\n"}, True),
    ("the header without the marker", [], {"app.bundle.js": HEADER + "\nold\n"}, True),
    ("the header followed by invalid UTF-8", [], {"app.bundle.js": HEADER.encode() + b"\n\xff\n"}, False),
    ("the header after a blank", [], {"app.bundle.js": " " + HEADER + "\n"}, False),
    ("a hand-written file", [], {"app.bundle.js": "console.log('mine');\n"}, False),
    ("a link to a bundle", [], {"real.js": MARKER, "app.bundle.js": ("link", "real.js")}, False),
    ("a second name of a bundle", [], {"real.js": MARKER, "app.bundle.js": ("hardlink", "real.js")}, False),
    ("a directory", [], {"app.bundle.js": ("dir",)}, False),
    ("a FIFO", [], {"app.bundle.js": ("fifo",)}, False),
    ("a map beside an earlier bundle", ["--sourcemap"],
     {"app.bundle.js": MARKER, "app.bundle.js.map": '{"file":"app.bundle.js","mappings":"","version":3}'}, True),
    ("a hand-written map beside an earlier bundle", ["--sourcemap"],
     {"app.bundle.js": MARKER, "app.bundle.js.map": "{}"}, False),
    ("a map where a directory is", ["--sourcemap"], {"app.bundle.js.map": ("dir",)}, False),
    ("a map beside a hand-written file", ["--sourcemap"],
     {"app.bundle.js": "mine\n", "app.bundle.js.map": "{}"}, False),
]

RUNTIME_START = re.compile(r"^( *)// --- Norvaforge Runtime \(inlined\) ---$")
RUNTIME_END = re.compile(r"^ *// --- End Runtime ---$")


def elide_runtime(text):
    out, skipped, indent = [], None, ""
    for line in text.split("\n"):
        if skipped is None:
            m = RUNTIME_START.match(line)
            if m:
                skipped, indent = 0, m.group(1)
                continue
            out.append(line)
        elif RUNTIME_END.match(line):
            # No line count: it changed with every run-time edit and made each
            # one a conflict on these files; which helpers a module takes is
            # tested with the inlining itself.
            out.append(f"{indent}// [inlined run-time helpers]")
            skipped = None
        else:
            skipped += 1
    return "\n".join(out)


def write_files(root, files):
    for name, content in files.items():
        target = root / name
        target.parent.mkdir(parents=True, exist_ok=True)
        if isinstance(content, tuple):
            if content[0] == "link":
                target.symlink_to(content[1])
            elif content[0] == "hardlink":
                os.link(root / content[1], target)
            elif content[0] == "dir":
                target.mkdir()
            elif content[0] == "fifo":
                os.mkfifo(target)
            continue
        target.write_bytes(content if isinstance(content, bytes) else content.encode())


def bundle_path(args, cwd):
    if "-o" in args:
        return cwd / args[args.index("-o") + 1]
    entry = pathlib.PurePosixPath(next(a for a in args[1:] if not a.startswith("-")))
    return cwd / f"{entry.stem}.bundle.js"


def run_case(norva, runtime, name, files, args, python, scratch):
    failures = []
    root = scratch / name
    root.mkdir()
    write_files(root, files)
    env = dict(os.environ, NO_COLOR="1")
    r = subprocess.run([norva, *args], cwd=root, capture_output=True, env=env)
    shown = lambda b: b.decode("utf-8", "replace").replace(str(root.resolve()), "<project>")
    subcommand = next(a for a in args if not a.startswith("-"))
    out = bundle_path(args[args.index(subcommand):], root)
    stdout = shown(r.stdout)
    if out.exists():
        # The size follows every run-time edit; a count that is not the
        # file's own stays in the report as a number and fails the case.
        stdout = stdout.replace(f"({out.stat().st_size} bytes", "(<bundle size> bytes")
    report = f"$ norva {' '.join(args)}\nexit {r.returncode}\n--- stdout\n{stdout}--- stderr\n{shown(r.stderr)}"
    if out.exists():
        report += "--- bundle\n" + elide_runtime(out.read_text())
        check = subprocess.run(["node", "--check", str(out)], capture_output=True, text=True)
        if check.returncode != 0:
            failures.append(f"{name}: node --check refuses the bundle:\n{check.stderr}")
        if r.returncode != 0:
            failures.append(f"{name}: a bundle was written although the command failed")
    golden = GOLDEN / f"{name}.txt"
    if UPDATE:
        golden.write_text(report)
    elif not golden.exists() or golden.read_text() != report:
        failures.append(f"{name}: output differs from {golden.relative_to(HERE.parent.parent)}:\n{report}")
    if python:
        (root / "node_modules").mkdir()
        (root / "node_modules" / "norva-runtime").symlink_to(runtime)
        expected = subprocess.run(python, cwd=root, capture_output=True, text=True)
        got = subprocess.run(["node", str(out)], cwd=root, capture_output=True, text=True)
        if expected.returncode != 0 or got.returncode != 0 or expected.stdout != got.stdout:
            failures.append(f"{name}: node printed\n{got.stdout}{got.stderr}\nCPython printed\n"
                            f"{expected.stdout}{expected.stderr}")
        failures += check_variants(norva, name, root, args, env, expected.stdout)
    return failures


def check_variants(norva, name, root, args, env, expected):
    """The same project bundled with --minify and with --sourcemap."""
    failures = []
    entry = next(a for a in args[1:] if not a.startswith("-") and a != "bundle")
    variants = [("min.js", ["--minify"]), ("map.js", ["--sourcemap"]),
                ("bare.js", ["--sourcemap", "--no-sources-content"])]
    for out, flags in variants:
        r = subprocess.run([norva, "bundle", entry, "-o", out, *flags], cwd=root, capture_output=True, env=env)
        if r.returncode != 0:
            failures.append(f"{name} {flags}: {r.stderr.decode()}")
            continue
        size = (root / out).stat().st_size
        tail = f", + {out}.map)" if "--sourcemap" in flags else ")"
        if r.stdout.decode() != f"Bundle written to {out} ({size} bytes{tail}\n":
            failures.append(f"{name} {flags}: {r.stdout.decode()!r}")
        check = subprocess.run(["node", "--check", out], cwd=root, capture_output=True, text=True)
        got = subprocess.run(["node", out], cwd=root, capture_output=True, text=True)
        if check.returncode != 0 or got.stdout != expected:
            failures.append(f"{name} {flags}: {check.stderr}\nprinted\n{got.stdout}{got.stderr}")
    minified = (root / "min.js").read_text()
    if not minified.startswith("// @generated by Norvaforge") or "\n//" in minified:
        failures.append(f"{name}: the minified bundle keeps comment lines or lost its marker")
    for out, flags in variants[1:]:
        check = subprocess.run(["node", str(HERE / "check_map.mjs"), out, *flags[1:]], cwd=root,
                               capture_output=True, text=True)
        if check.returncode != 0 or check.stdout:
            failures.append(f"{name} {flags}: the map is wrong:\n{check.stdout}{check.stderr}")
    maps = [json.loads((root / f"{out}.map").read_text()) for out in ("map.js", "bare.js")]
    if maps[0]["mappings"] != maps[1]["mappings"] or maps[0]["sources"] != maps[1]["sources"]:
        failures.append(f"{name}: --no-sources-content changed the segments")
    return failures


def snapshot(path):
    if path.is_symlink():
        return ("link", os.readlink(path))
    if path.is_dir():
        return ("dir",)
    if path.exists() and not path.is_file():
        return ("other",)
    return path.read_bytes() if path.exists() else None


def destination_cases(norva, scratch):
    failures, report = [], ""
    env = dict(os.environ, NO_COLOR="1")
    for i, (name, flags, present, replaced) in enumerate(DESTINATIONS):
        root = scratch / f"destination{i}"
        write_files(root, {"src/app.nv": "print('hi')\n", **present})
        before = {p: snapshot(root / p) for p in ("app.bundle.js", "app.bundle.js.map")}
        r = subprocess.run([norva, "bundle", "src/app.nv", *flags], cwd=root, capture_output=True, env=env,
                           timeout=60)
        out = root / "app.bundle.js"
        stdout = r.stdout.decode()
        if out.is_file():
            stdout = stdout.replace(f"({out.stat().st_size} bytes", "(<bundle size> bytes")
        report += (f"## {name}: {' '.join(['norva bundle src/app.nv', *flags])}\nexit {r.returncode}\n"
                   f"{stdout}{r.stderr.decode()}")
        if replaced:
            text = out.read_bytes()
            if r.returncode != 0 or not text.startswith(MARKER.encode()):
                failures.append(f"destination {name}: not replaced")
            elif f"({len(text)} bytes" not in r.stdout.decode():
                failures.append(f"destination {name}: the size printed is not the file's ({len(text)})")
        else:
            after = {p: snapshot(root / p) for p in before}
            if r.returncode == 0 or after != before:
                failures.append(f"destination {name}: replaced or touched")
    golden = GOLDEN / "destinations.txt"
    if UPDATE:
        golden.write_text(report)
    elif not golden.exists() or golden.read_text() != report:
        failures.append(f"destinations differ from {golden}:\n{report}")
    return failures


def node_cases(norva, scratch):
    """The bundle as a module of another program, and its map applied by Node."""
    failures = []
    root = scratch / "node"
    write_files(root, {
        "app.py": "from lib import scale, fail\n\ndef api(n: int) -> int:\n    return scale(n) + 1\n\n"
                  "def boom() -> None:\n    fail('deep')\n",
        "lib.py": "K = 3\n\ndef scale(x: int) -> int:\n    return x * K\n\n"
                  "def fail(why: str) -> None:\n    raise ValueError(why)\n",
        "loader.mjs": "const m = await import('./app.bundle.js');\nconsole.log(m.api(2));\nm.boom();\n",
    })
    r = subprocess.run([norva, "--quiet", "bundle", "app.py", "--sourcemap"], cwd=root, capture_output=True)
    got = subprocess.run(["node", "--enable-source-maps", "loader.mjs"], cwd=root, capture_output=True, text=True)
    if r.returncode != 0 or got.stdout != "7\n":
        failures.append(f"importing the bundle: {r.stderr.decode()}{got.stdout}{got.stderr}")
    # The frame of the `raise` names the wrapped module's own file and line.
    if "lib.py:7:" not in got.stderr or "deep" not in got.stderr:
        failures.append(f"the raise in lib.py is not located by the map:\n{got.stderr}")
    return failures


def main():
    norva, runtime = sys.argv[1], pathlib.Path(sys.argv[2]).resolve()
    failures = []
    with tempfile.TemporaryDirectory(prefix="norva-bundle-") as tmp:
        scratch = pathlib.Path(tmp)
        for name, files, args, python in CASES:
            failures += run_case(norva, runtime, name, files, args, python, scratch)
        failures += destination_cases(norva, scratch)
        failures += node_cases(norva, scratch)
    for f in failures:
        print("FAIL", f)
    print(f"{len(CASES)} cases, {len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
