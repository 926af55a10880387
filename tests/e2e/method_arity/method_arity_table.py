#!/usr/bin/env python3
"""Every row of the builtin methods' argument-count table against CPython.

The table is written once, in the run-time (runtime.js); the build reads it
into the compiler's header, which this test reads back. For each listed
method it writes calls with one argument too many and, where the method
needs some, one too few: on a value the compiler knows the type of (where
the compiler must decline its fast path) and on a parameter of unknown type
(where the run-time checks). `norva run` must print what python3 prints, so
a wrong count or a wrong wording in the table fails here.

Usage: method_arity_table.py --norva BIN --table package_layout.h
"""

import argparse
import os
import re
import subprocess
import sys
import tempfile

RECEIVERS = {
    "str": '"abc"',
    "list": "[3, 1, 2]",
    "tuple": "(1, 2)",
    "dict": '{"k": 1}',
    "set": "{1, 2}",
    "frozenset": "frozenset({1, 2})",
    "int": "(7)",
    "float": "(2.5)",
}

# Rows whose calls this program cannot write on a value.
SKIPPED = set()

ROW = re.compile(r'^\s*\{"(\w+)", "(\w+)", (\d+), (\d+)\},$')


def read_table(path):
    rows = []
    inside = False
    with open(path, encoding="utf-8") as f:
        for line in f:
            if "BUILTIN_METHOD_ARITIES = {{" in line:
                inside = True
                continue
            if inside and line.startswith("}};"):
                break
            if inside:
                m = ROW.match(line)
                if not m:
                    sys.exit(f"unreadable table row: {line!r}")
                rows.append((m[1], m[2], int(m[3]), int(m[4])))
    if not rows:
        sys.exit(f"no BUILTIN_METHOD_ARITIES table in {path}")
    return rows


def program(rows):
    out = [
        "def attempt(label, call):",
        "    try:",
        "        call()",
        "    except TypeError as error:",
        '        print(label, "TypeError:", error)',
        "    else:",
        '        print(label, "returned")',
        "",
        "",
    ]
    by_type = {}
    for row in rows:
        by_type.setdefault(row[0], []).append(row)
    for type_name, group in by_type.items():
        receiver = RECEIVERS[type_name]
        known = []
        param = [f"def through_{type_name}_parameter(value):"]
        for _, name, low, high in group:
            if (type_name, name) in SKIPPED:
                continue
            counts = [high + 1] + ([low - 1] if low > 0 else [])
            for n in counts:
                args = ", ".join(["0"] * n)
                label = f'"{type_name}.{name} with {n}"'
                known.append(f"attempt({label}, lambda: {receiver}.{name}({args}))")
                param.append(f"    attempt({label} + ' (parameter)', lambda: value.{name}({args}))")
        out += known + [""] + param + ["", "", f"through_{type_name}_parameter({receiver})", ""]
    return "\n".join(out) + "\n"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--norva", required=True)
    parser.add_argument("--table", required=True)
    args = parser.parse_args()
    rows = read_table(args.table)
    missing = sorted({t for t, *_ in rows} - RECEIVERS.keys())
    if missing:
        sys.exit(f"no receiver written for the table's types: {missing}")
    with tempfile.TemporaryDirectory() as work:
        path = os.path.join(work, "arity_rows.nv")
        with open(path, "w", encoding="utf-8") as f:
            f.write(program(rows))
        python = subprocess.run([sys.executable, path], capture_output=True, text=True, cwd=work)
        norva = subprocess.run([os.path.abspath(args.norva), "run", path], capture_output=True, text=True, cwd=work)
    if python.returncode != 0:
        sys.exit(f"python3 failed on the generated program:\n{python.stderr}")
    if norva.returncode != 0 or norva.stdout != python.stdout:
        import difflib
        diff = difflib.unified_diff(python.stdout.splitlines(), norva.stdout.splitlines(), "python3", "norva run",
                                    lineterm="", n=0)
        sys.exit("norva run differs from python3:\n" + "\n".join(list(diff)[:60]) + "\n" + norva.stderr[-2000:])
    print(f"{len(rows)} methods, {python.stdout.count(chr(10))} calls: same as python3")


if __name__ == "__main__":
    main()
