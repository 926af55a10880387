#!/usr/bin/env python3
"""`norva check`, `compile` and `run` on hostile inputs: exit code, time and
peak memory of each, as a Markdown table.

The inputs: 10,000-deep nesting of every nesting construct, 10^6-term chains
of every binary operator (and of the other chain shapes), 50 MB and 10 MB
single-line files, invalid UTF-8, NUL, CR-only line ends and huge literals.
A row is flagged when the command died of a signal (or exited 128 + signal
number, as a crash handler does), exited with 101 (a fault
inside the tool), ran out of time, or when standard error holds a line of
more than 4 KB: Node echoing a line of generated code it refused or failed
on, when standard error exceeds 1 MiB, or when the peak memory exceeds 20
times the source (above a floor of 128 MiB). (An uncaught Python exception under `run` is shown by Node with its
stack: that is how `run` reports one today, and is not flagged.)

    python3 bench/hostile_inputs.py [path/to/norva] [--only SUBSTRING] [--timeout S]

Peak memory is the largest resident set of the command or of a child it
waited for (Node under `run`), from wait4(2).
"""

import argparse
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

DEPTH = 10_000
TERMS = 1_000_000
# Peak memory above this multiple of the source is flagged, once it is
# above the floor (the binary and Node alone take tens of MiB whatever the
# input), and so is standard error beyond the limit (bounded reports).
MEMORY_RATIO = 20
MEMORY_FLOOR_MIB = 128
STDERR_LIMIT = 1 << 20


def nested_blocks(header: str, body: str = "pass") -> str:
    lines = []
    for level in range(DEPTH):
        lines.append(" " * level + header.format(i=level))
    lines.append(" " * DEPTH + body)
    return "\n".join(lines) + "\n"


def nested_expr(open_: str, close: str, leaf: str = "1") -> str:
    return "x = " + open_ * DEPTH + leaf + close * DEPTH + "\n"


def chain(op: str, term: str = "a") -> str:
    return "a = 1\nx = " + f" {op} ".join([term] * TERMS) + "\n"


def rows_of_inputs() -> list:
    """(name, text) for every row; a text is built only when its row runs."""
    rows = []
    # Nesting, 10,000 deep.
    rows += [
        ("nested ( )", lambda: nested_expr("(", ")")),
        ("nested [ ]", lambda: nested_expr("[", "]")),
        ("nested { } (sets)", lambda: nested_expr("{", "}")),
        ("nested dict values", lambda: nested_expr("{1: ", "}")),
        ("nested calls f(", lambda: "def f(v):\n    return v\n" + nested_expr("f(", ")")),
        ("nested subscripts", lambda: "a = [0]\n" + nested_expr("a[", "]", "0")),
        ("nested unary -", lambda: nested_expr("-", "")),
        ("nested not", lambda: nested_expr("not ", "")),
        ("nested lambda", lambda: "x = " + "lambda: " * DEPTH + "1\n"),
        ("nested ternary", lambda: "c = True\nx = " + "1 if c else " * DEPTH + "0\n"),
        ("nested await", lambda: "async def f():\n    return " + "await " * DEPTH + "g()\n"),
        ("nested list comprehension", lambda: nested_expr("[", " for _ in [1]]", "1")),
        ("nested f-string", lambda: "x = " + "f'{" * 50 + "1" + "}'" * 50 + "\n"),
        ("nested star", lambda: "x = [" + "*" * DEPTH + "[1]]\n"),
        ("nested generator expression", lambda: nested_expr("(", " for _ in [1])", "1")),
        ("nested dict comprehension", lambda: nested_expr("{1: ", " for _ in [1]}", "1")),
        ("nested tuple", lambda: nested_expr("(", ",)")),
        ("nested keyword argument", lambda: "def f(v):\n    return v\n" + nested_expr("f(v=", ")")),
        ("nested slice", lambda: "a = [0]\n" + nested_expr("a[:", "]", "0")),
        ("nested walrus", lambda: nested_expr("(y := ", ")")),
        ("nested yield", lambda: "def g():\n    x = " + "(yield " * DEPTH + "1" + ")" * DEPTH + "\n"),
        ("nested **", lambda: "x = " + "2 ** (" * DEPTH + "1" + ")" * DEPTH + "\n"),
        ("nested if", lambda: nested_blocks("if True:")),
        ("nested while", lambda: nested_blocks("while False:")),
        ("nested for", lambda: nested_blocks("for v{i} in []:")),
        ("nested def", lambda: nested_blocks("def f{i}():")),
        ("nested async def", lambda: nested_blocks("async def f{i}():")),
        ("nested class", lambda: nested_blocks("class C{i}:")),
        ("nested try", lambda: nested_blocks("try:", "pass").rstrip("\n") + "\n" + "".join(
            " " * level + "except Exception:\n" + " " * (level + 1) + "pass\n" for level in reversed(range(DEPTH)))),
        ("nested with", lambda: "import contextlib\n" + nested_blocks("with contextlib.nullcontext():")),
        ("nested match", lambda: "v = 1\n" + "\n".join(
            " " * (2 * level) + "match v:\n" + " " * (2 * level + 1) + "case _:" for level in range(DEPTH))
         + "\n" + " " * (2 * DEPTH) + "pass\n"),
    ]
    # Chains of 10^6 terms.
    for op in ["+", "-", "*", "/", "//", "%", "**", "@", "&", "|", "^", "<<", ">>", "and", "or",
               "<", "<=", ">", ">=", "==", "!=", "is", "is not", "in", "not in"]:
        rows.append((f"chain {op}", lambda op=op: chain(op)))
    rows += [
        ("chain of strings +", lambda: "x = " + " + ".join(["'a'"] * TERMS) + "\n"),
        ("chain of attributes", lambda: "import math\nx = math" + ".pi" * TERMS + "\n"),
        ("chain of calls", lambda: "def f():\n    return f\nx = f" + "()" * TERMS + "\n"),
        ("chain of subscripts", lambda: "a = [0]\nx = a" + "[0]" * TERMS + "\n"),
        ("chain of ternaries", lambda: "x = " + " if True else ".join(["1"] * TERMS) + "\n"),
        ("chain of assignments", lambda: "x = " * TERMS + "1\n"),
        ("chain of tuple items", lambda: "x = " + ", ".join(["1"] * TERMS) + "\n"),
        ("tuple display of 10^6 items", lambda: "x = (" + ", ".join(["1"] * TERMS) + ")\nprint(len(x))\n"),
        ("dict display of 10^6 items", lambda: "x = {" + ", ".join(f"{i}: 1" for i in range(TERMS)) + "}\nprint(len(x))\n"),
        ("set display of 10^6 items", lambda: "x = {" + ", ".join(["1"] * TERMS) + "}\nprint(len(x))\n"),
        ("chain of call arguments", lambda: "x = print(" + ", ".join(["1"] * TERMS) + ")\n"),
        ("chain of parameters", lambda: "def f(" + ", ".join(f"p{i}" for i in range(TERMS)) + "):\n    pass\n"),
        ("chain of statements ;", lambda: "x = 1" + "; x = 1" * TERMS + "\n"),
        ("list display of 10^6 items", lambda: "x = [" + ", ".join(["1"] * TERMS) + "]\nprint(len(x))\n"),
        ("chain of adjacent strings", lambda: "x = " + " ".join(["'a'"] * TERMS) + "\nprint(len(x))\n"),
        ("chain of unary -", lambda: "x = " + "-" * TERMS + "1\n"),
        ("chain of not", lambda: "x = " + "not " * TERMS + "True\n"),
        ("chain of elif", lambda: "v = 1\nif v == 0:\n    pass\n" + "elif v == 0:\n    pass\n" * (TERMS // 10)),
        ("chain of decorators", lambda: "def d(f):\n    return f\n" + "@d\n" * (TERMS // 10) + "def f():\n    pass\n"),
        ("chain of methods in a class", lambda: "class C:\n" + "".join(
            f"    def m{i}(self):\n        return {i}\n" for i in range(TERMS // 10))),
        ("chain of classes sharing a method", lambda: "".join(
            f"class C{i}:\n    def run(self):\n        return {i}\n" for i in range(TERMS // 100))
         + "".join(f"def use{i}(o):\n    return o.run()\n" for i in range(TERMS // 100))),
    ]
    # Big files.
    line = "value = [1, 2, 3, 4, 5, 6, 7, 8, 9, 10]  # a line of a large generated module\n"
    rows += [
        ("50 MB file", lambda: line * (50_000_000 // len(line))),
        ("10 MB single line", lambda: "x = [" + "1, " * (10_000_000 // 3) + "1]\n"),
        ("10 MB single-line comment", lambda: "# " + "a" * 10_000_000 + "\nx = 1\n"),
        ("10 MB single-line string", lambda: "x = '" + "a" * 10_000_000 + "'\nprint(len(x))\n"),
    ]
    # Bytes Python refuses or reads specially.
    rows += [
        ("invalid UTF-8", lambda: b"x = '\xff\xfe'\nprint(x)\n"),
        ("truncated UTF-8 at the end", lambda: b"x = 1\n# \xe2\x82"),
        ("overlong UTF-8", lambda: b"x = '\xc0\xaf'\n"),
        ("surrogate in UTF-8", lambda: b"x = '\xed\xa0\x80'\n"),
        ("NUL in code", lambda: b"x = 1\x00\nprint(x)\n"),
        ("NUL in a string", lambda: b"x = 'a\x00b'\nprint(x)\n"),
        ("NUL in a comment", lambda: b"# \x00\nprint(1)\n"),
        ("CR-only line ends", lambda: b"x = 1\ry = 2\rprint(x + y)\r"),
        ("CR-only in a block", lambda: b"if True:\r    x = 1\r    print(x)\r"),
        ("CR-only 10 MB", lambda: b"x = 1\r" * 2_000_000),
        ("CRLF 50 MB", lambda: b"value = [1, 2, 3, 4, 5, 6, 7, 8, 9, 10]\r\n" * 1_200_000),
        ("NUL 10 MB", lambda: b"\x00" * 10_000_000),
        ("invalid UTF-8 10 MB", lambda: b"\xff" * 10_000_000),
        ("tabs and spaces mixed", lambda: b"if True:\n\tx = 1\n        y = 2\n"),
        ("BOM then code", lambda: b"\xef\xbb\xbfprint(1)\n"),
        ("only a BOM", lambda: b"\xef\xbb\xbf"),
        ("empty file", lambda: b""),
    ]
    # Huge literals.
    rows += [
        ("10^6-digit int", lambda: "x = " + "9" * TERMS + "\nprint(x % 7)\n"),
        ("10^6-digit hex int", lambda: "x = 0x" + "f" * TERMS + "\nprint(x % 7)\n"),
        ("10^6-digit float", lambda: "x = " + "9" * TERMS + ".5\nprint(x)\n"),
        ("float exponent 1e999999999", lambda: "x = 1e999999999\nprint(x)\n"),
        ("10^6-digit imaginary", lambda: "x = " + "9" * TERMS + "j\nprint(x)\n"),
        ("10^6 escapes in a string", lambda: "x = '" + "\\x41" * TERMS + "'\nprint(len(x))\n"),
        ("10^6 \\N{...} escapes", lambda: "x = '" + "\\N{LATIN SMALL LETTER A}" * (TERMS // 10) + "'\nprint(len(x))\n"),
        ("int ** huge", lambda: "print(2 ** 10 ** 10)\n"),
        ("list * huge", lambda: "x = [0] * (10 ** 12)\n"),
    ]
    return rows


def inputs():
    """(name, file name, bytes), one row at a time."""
    for index, (name, make) in enumerate(rows_of_inputs()):
        text = make()
        yield name, f"case{index:03d}.nv", text if isinstance(text, bytes) else text.encode()


def run(argv, cwd, timeout):
    """Exit, seconds, peak MiB and standard error of `argv`. GNU time
    reports the peak: a child forked from this (large) process would
    count this process's memory as its own."""
    start = time.monotonic()
    with tempfile.TemporaryFile() as err, tempfile.NamedTemporaryFile() as peak:
        proc = subprocess.Popen(["/usr/bin/time", "-q", "-f", "%M", "-o", peak.name] + argv, cwd=cwd,
                                stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=err,
                                start_new_session=True, env=dict(os.environ, NO_COLOR="1"))
        try:
            proc.wait(timeout)
            timed_out = False
        except subprocess.TimeoutExpired:
            os.killpg(proc.pid, signal.SIGKILL)
            proc.wait()
            timed_out = True
        elapsed = time.monotonic() - start
        err.seek(0)
        stderr = err.read()
        reported = open(peak.name).read().split()
    # GNU time exits as its child did, and says so for a signal.
    kib = int(reported[-1]) if reported and reported[-1].isdigit() else 0
    text = " ".join(reported)
    if timed_out:
        code = "timeout"
    elif "signal" in text:
        code = "signal " + text.split("signal")[1].split()[0]
    else:
        code = str(proc.returncode)
    return code, elapsed, kib / 1024, stderr


def summary(stderr: bytes) -> str:
    text = stderr.decode("utf-8", "replace")
    first = next((line for line in text.splitlines() if line.strip()), "")
    first = first.replace("|", "\\|")
    if len(first) > 70:
        first = first[:67] + "..."
    return first


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("norva", nargs="?", default="build/norva")
    parser.add_argument("--only", default="")
    parser.add_argument("--timeout", type=float, default=300)
    parser.add_argument("--commands", default="check,compile,run")
    args = parser.parse_args()
    norva = os.path.abspath(args.norva)
    work = tempfile.mkdtemp(prefix="norva-hostile-")
    flagged = 0
    try:
        print("| input | command | exit | time s | peak MiB | x src | stderr bytes | first line of stderr |")
        print("| --- | --- | --- | --- | --- | --- | --- | --- |")
        for name, file_name, data in inputs():
            if args.only and args.only not in name:
                continue
            source = os.path.join(work, file_name)
            with open(source, "wb") as f:
                f.write(data)
            for command in args.commands.split(","):
                argv = [norva, command, file_name]
                if command == "compile":
                    argv += ["-o", file_name[:-3] + ".js", "--force"]
                code, elapsed, peak, stderr = run(argv, work, args.timeout)
                ratio = peak * 2**20 / max(len(data), 1)
                too_big = ratio > MEMORY_RATIO and peak > MEMORY_FLOOR_MIB
                bad = (code.startswith("signal") or code in ("101", "timeout")
                       or (code.isdigit() and int(code) >= 128)
                       or any(len(line) > 4096 for line in stderr.splitlines())
                       or len(stderr) > STDERR_LIMIT or too_big)
                flagged += bad
                mark = " **!**" if bad else ""
                shown_ratio = f"{ratio:.1f}" + (" **!**" if too_big else "")
                shown_name = name.replace("|", "\\|")
                print(f"| {shown_name} | {command} | {code}{mark} | {elapsed:.2f} | {peak:.0f} | {shown_ratio} | {len(stderr)} | "
                      f"{summary(stderr)} |", flush=True)
            for leftover in os.listdir(work):
                os.remove(os.path.join(work, leftover)) if os.path.isfile(os.path.join(work, leftover)) \
                    else shutil.rmtree(os.path.join(work, leftover))
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print(f"\n{flagged} flagged row(s)", file=sys.stderr)
    return 1 if flagged else 0


if __name__ == "__main__":
    sys.exit(main())
