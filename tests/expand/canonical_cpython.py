#!/usr/bin/env python3
"""Differential test: the canonical text means what its source means.

For every Python-compatible source (the cases below and the repository's
.nv and .py files that CPython parses), CPython's `ast.parse` of the
canonical text must give the tree it gives for the source. Our parser lowers
f-string conversions into helper calls (`!r` -> pyRepr(...)); the source's
tree is normalised the same way. Skipped: sources with format specs (lowered
into calls of their own), and sources whose strings hold lone surrogates
(our lexer keeps such an escape as written, CPython decodes it).

usage: canonical_cpython.py CANONICAL_DUMP REPO_ROOT
"""

import ast
import os
import subprocess
import sys
import tempfile

CASES = [
    "x = (a < b) == c\ny = a < (b < c)\n",
    "x = (a if b else c) if d else e\ny = (lambda: 1) if c else d\nz = lambda: (w := 1)\n",
    "x = [a for a in (b if c else d) if (e if f else g)]\n",
    "x = a - (b - c)\ny = (a ** b) ** c\nz = (-a) ** b\nw = -(a ** b)\nv = a ** -b\n",
    "x = not (a and b)\ny = (not a) == b\nz = (a or b) and c\n",
    "x = (1).real + 1.5.real + (-x)(1) + (a + b).c\n",
    "x = m[1:2, ::3]\ny = m[(1, 2)]\nz = m[::2,]\nw = m[a:b:c]\n",
    "def f(a, /, b, *, c=1, **kw):\n    pass\ndef g(a, b, /):\n    pass\ndef h(*a, b):\n    pass\n",
    "x = f'{ {1: 2} }'\ny = f\"it's {a}\"\nz = f'say \"{a}\"'\nw = f'\"{a}\\''\nv = f'{(y := 1)}'\n",
    "x = f'{a!r} {b!s} {c!a} {d=}'\n",
    "x = 'a\\x01\\t\\x7f\\\\é' + \"q\\\"\" + b\"\\x00'a\\xff\"\n",
    "x = 1e22 + 1e-7 + 0x1F + 1_000 + 2j + 1e999\n",
    "async def f():\n    x = (await y) ** 2\n    z = await (a + b)\n    return [q async for q in r]\n",
    "def g():\n    x = yield\n    y = yield a, b\n    yield from c\n",
    "with a as (b, c), d:\n    pass\nfor (k, v) in x:\n    pass\n",
    "match p:\n    case Point(x, _) | [1, *rest] if x > 0:\n        pass\n    case {'k': (a, *_)} as m:\n        pass\n    case -1 | Color.RED | None:\n        pass\n",
]

HELPERS = {ord("r"): "pyRepr", ord("s"): "pyStr", ord("a"): "pyAscii"}


class Skip(Exception):
    pass


class Normalise(ast.NodeTransformer):
    def visit_Constant(self, node):
        node.kind = None
        if isinstance(node.value, str) and any(0xD800 <= ord(c) <= 0xDFFF for c in node.value):
            raise Skip()
        return node

    def visit_FormattedValue(self, node):
        self.generic_visit(node)
        if node.format_spec is not None:
            raise Skip()
        if node.conversion != -1:
            node.value = ast.Call(ast.Name(HELPERS[node.conversion], ast.Load()), [node.value], [])
            node.conversion = -1
        return node

    def visit_JoinedStr(self, node):
        self.generic_visit(node)
        merged = []
        for part in node.values:
            if isinstance(part, ast.Constant) and merged and isinstance(merged[-1], ast.Constant):
                merged[-1] = ast.Constant(merged[-1].value + part.value)
            elif not (isinstance(part, ast.Constant) and part.value == ""):
                merged.append(part)
        node.values = merged
        return node


def normalised(tree):
    return ast.dump(Normalise().visit(tree))


def canonical(dump, text):
    with tempfile.NamedTemporaryFile("wb", suffix=".nv", delete=False) as f:
        f.write(text.encode("utf-8"))
        path = f.name
    try:
        r = subprocess.run([dump, path], capture_output=True)
    finally:
        os.unlink(path)
    if r.returncode != 0:
        return None
    return r.stdout.decode("utf-8")


def sources(root):
    for i, case in enumerate(CASES):
        yield f"case {i}", case
    for folder in ("tests", "examples"):
        for base, _, files in os.walk(os.path.join(root, folder)):
            for name in sorted(files):
                if name.endswith((".nv", ".py")):
                    path = os.path.join(base, name)
                    try:
                        with open(path, encoding="utf-8") as f:
                            yield path, f.read()
                    except (UnicodeDecodeError, OSError):
                        pass


def main():
    dump, root = sys.argv[1], sys.argv[2]
    compared, failures = 0, []
    for name, text in sources(root):
        try:
            expected = normalised(ast.parse(text))
        except (SyntaxError, ValueError, Skip, RecursionError, MemoryError):
            continue
        printed = canonical(dump, text)
        if printed is None:
            if name.startswith("case"):
                failures.append(f"{name}: canonicalize failed")
            continue
        try:
            actual = normalised(ast.parse(printed))
        except SyntaxError as e:
            failures.append(f"{name}: canonical text does not parse in CPython: {e}\n{printed}")
            continue
        compared += 1
        if actual != expected:
            at = next(i for i in range(min(len(actual), len(expected)) + 1)
                      if i == min(len(actual), len(expected)) or actual[i] != expected[i])
            failures.append(f"{name}: trees differ\n  source:    ...{expected[max(0, at - 80):at + 80]}"
                            f"\n  canonical: ...{actual[max(0, at - 80):at + 80]}")
    for f in failures:
        print("FAIL", f)
    print(f"{compared} sources compared, {len(failures)} failures")
    if failures or compared < len(CASES) + 20:
        sys.exit(1)


if __name__ == "__main__":
    main()
