#!/usr/bin/env python3
"""Differential test: our syntax tree against CPython's `ast.parse`.

For Python-compatible inputs, `nvdump ast` must give the tree that CPython's
parser gives, mapped onto our node kinds (spans aside): precedence,
comparison chains, comprehension clauses, slices, call arguments, patterns,
imports, f-string parts and format specs.

usage: differential.py NVDUMP
"""

import ast
import json
import os
import subprocess
import sys
import tempfile

CASES = [
    # precedence and grouping
    "x = a or b and not c == d",
    "x = a | b ^ c & d << e + f * g ** h",
    "x = a - b - c\ny = a ** b ** c\nz = -x ** 2\nw = 2 ** -1",
    "x = a * b / c // d % e @ f",
    "x = not not a\ny = -+~a",
    "x = a if b else c if d else e",
    "x = lambda: 0\ny = lambda a, b=1, *c, d, e=2, **f: a",
    "x = (a := 1)\nprint(y := f(x))",
    "x = (a, b) if c else [d, e]",
    # comparison chains
    "x = a < b < c\ny = a is not b\nz = a not in b\nw = a in b is c != d >= e <= f > g == h",
    # postfix, calls and slices
    "x = a.b(c)[d].e",
    "f()\nf(a,)\nf(a, b=1,)\nf(*a, **k)\nf(a, *b, c=1, **d)\nf(x for x in y)",
    "x[1:2, ::3]\nx[::]\nx[a::2]\nx[:]\nx[a,]\nx[a]\nx[1:2:3]\nx[a, b:c]",
    "x.y.z = 1\nx[0] += 2\ndel a, b[0], c.d",
    # displays and comprehensions
    "x = ()\ny = (1,)\nz = [1, 2,]\nw = {}\nv = {1}\nu = {1: 2, **k}\nt = [*a, *b]",
    "x = [i for i in range(10) if i % 2 if i > 3]\ny = {k: v for k, v in d.items()}",
    "x = {a for a in b for c in a}\ny = (a for a, *b in c)",
    "async def f():\n    return [x async for x in y]",
    "x = 'a' 'b'\ny = b'a' b'\\x00\\377'\nz = ...\nw = 0xff + 1.5 + 2j",
    # statements
    "a = b = c\nx, y = y, x\nx: int\nx: int = 5\nx //= 2\nm @= n",
    "if a:\n    pass\nelif b:\n    pass\nelif c:\n    pass\nelse:\n    pass",
    "if a:\n    pass\nelse:\n    if b:\n        pass",
    "while x:\n    break\nelse:\n    pass",
    "for i, j in p, q:\n    continue\nelse:\n    pass",
    "try:\n    pass\nexcept (A, B) as e:\n    pass\nexcept:\n    pass\nelse:\n    pass\nfinally:\n    pass",
    "with a as b, c:\n    pass\nasync def f():\n    async with a as (b, c):\n        await g()\n    async for x in y:\n        yield x",
    "def f(a, /, b=1, *, c, d=2, **kw) -> int:\n    '''doc'''\n    return a, b",
    "@a\n@b.c(1)\nclass A(B, C):\n    x = 1\n    def m(self):\n        return self.x",
    "def g():\n    global a, b\n    def h():\n        nonlocal c\n    yield\n    yield from h()\n    x = yield 1",
    "raise\nraise E\nraise E from C\nassert x\nassert x, 'm'",
    # imports
    "import os\nimport a.b.c as d, e\nfrom . import x\nfrom ..a import b as c\nfrom ...pkg import (x, y as z,)\nfrom m import *",
    # f-strings
    "x = f'a{b}c'\ny = f'{x!r} {y!s} {z!a}'\nz = f'{x=}'\nw = f'{x = }'",
    "x = f'{a:>10}'\ny = f'{b:.2f}'\nz = f'{c:,.2f}'\nw = f'{d:{e}}'\nv = f'{g:{h}.{i}f}'",
    "x = f'{a:*^10}' f'{b:+}'\ny = 'p' f'{q}' 'r'\nz = f'{{}}{x!r:<3}'",
    "x = f'{a:z#010_.3_e}'\ny = f'{b:q}'\nz = f'{c:}'",
    # patterns
    "match s:\n    case 1 | -2 | 'x' | None | True as v:\n        pass\n    case [a, *rest]:\n        pass\n    case (b, c):\n        pass\n    case Point(x, y):\n        pass\n    case Color.RED:\n        pass\n    case {'k': v, 2: [w]}:\n        pass\n    case _:\n        pass",
    "match s:\n    case a, *_ if a > 0:\n        pass\n    case (x):\n        pass\n    case []:\n        pass",
]

BINOPS = {
    "Add": "Add", "Sub": "Sub", "Mult": "Mul", "Div": "Div", "FloorDiv": "FloorDiv",
    "Mod": "Mod", "Pow": "Pow", "MatMult": "MatMul", "BitAnd": "BitAnd", "BitOr": "BitOr",
    "BitXor": "BitXor", "LShift": "ShiftLeft", "RShift": "ShiftRight",
}
CMPOPS = {
    "Eq": "Eq", "NotEq": "NotEq", "Lt": "Lt", "LtE": "LtEq", "Gt": "Gt", "GtE": "GtEq",
    "In": "In", "NotIn": "NotIn", "Is": "Is", "IsNot": "IsNot",
}
UNARY = {"USub": "Neg", "UAdd": "Pos", "Not": "Not", "Invert": "BitNot"}


def node(kind, **fields):
    out = {"kind": kind}
    out.update(fields)
    return out


def name(id_):
    return node("Name", id=id_)


def call(helper, *args):
    return node("Call", func=name(helper), args=list(args), keywords=[], optional=False)


def string(value):
    return node("StringLiteral", value=value)


def integer(value):
    return node("IntLiteral", value=value)


class Converter:
    """Maps a CPython tree onto our node kinds and fields."""

    def __init__(self, source):
        self.lines = source.split("\n")

    def text_at(self, n):
        line = self.lines[n.lineno - 1].encode()
        return line[n.col_offset:].decode()

    def block(self, stmts):
        return [self.stmt(s) for s in stmts]

    def opt_block(self, stmts):
        return self.block(stmts) if stmts else None

    def opt(self, e):
        return None if e is None else self.expr(e)

    def params(self, a):
        out = []
        positional = a.posonlyargs + a.args
        defaults = [None] * (len(positional) - len(a.defaults)) + list(a.defaults)
        for arg, default in zip(positional, defaults):
            out.append(self.param(arg, default))
        if a.vararg:
            out.append(self.param(a.vararg, None, star=True))
        for arg, default in zip(a.kwonlyargs, a.kw_defaults):
            out.append(self.param(arg, default))
        if a.kwarg:
            out.append(self.param(a.kwarg, None, double_star=True))
        return out

    def param(self, arg, default, star=False, double_star=False):
        return node("Param", name=arg.arg, annotation=self.opt(arg.annotation),
                    default=self.opt(default), star=star, double_star=double_star)

    def stmt(self, s):
        t = type(s).__name__
        if t == "Expr":
            return node("ExprStmt", value=self.expr(s.value))
        if t == "Assign":
            return node("Assign", targets=[self.expr(x) for x in s.targets], value=self.expr(s.value))
        if t == "AugAssign":
            return node("AugAssign", target=self.expr(s.target), op=BINOPS[type(s.op).__name__],
                        value=self.expr(s.value))
        if t == "AnnAssign":
            return node("AnnAssign", target=self.expr(s.target), annotation=self.expr(s.annotation),
                        value=self.opt(s.value))
        if t in ("FunctionDef", "AsyncFunctionDef"):
            return node("FuncDef", name=s.name, params=self.params(s.args),
                        return_annotation=self.opt(s.returns), body=self.block(s.body),
                        decorators=[self.expr(d) for d in s.decorator_list],
                        is_async=t == "AsyncFunctionDef")
        if t == "ClassDef":
            return node("ClassDef", name=s.name, bases=[self.expr(b) for b in s.bases],
                        body=self.block(s.body), decorators=[self.expr(d) for d in s.decorator_list])
        if t == "Return":
            return node("Return", value=self.opt(s.value))
        if t == "If":
            elifs = []
            orelse = s.orelse
            # `elif` arrives as an `if` alone in the else suite, written `elif`.
            while len(orelse) == 1 and isinstance(orelse[0], ast.If) and \
                    self.text_at(orelse[0]).startswith("elif"):
                elifs.append({"test": self.expr(orelse[0].test), "body": self.block(orelse[0].body)})
                orelse = orelse[0].orelse
            return node("If", test=self.expr(s.test), body=self.block(s.body), elifs=elifs,
                        orelse=self.opt_block(orelse))
        if t == "While":
            return node("While", test=self.expr(s.test), body=self.block(s.body),
                        orelse=self.opt_block(s.orelse))
        if t in ("For", "AsyncFor"):
            return node("For", target=self.expr(s.target), iter=self.expr(s.iter),
                        body=self.block(s.body), orelse=self.opt_block(s.orelse),
                        is_async=t == "AsyncFor")
        if t in ("Break", "Continue", "Pass"):
            return node(t)
        if t == "Import":
            return node("Import", names=[{"name": a.name, "alias": a.asname} for a in s.names])
        if t == "ImportFrom":
            return node("ImportFrom", module=s.module or "",
                        names=[{"name": a.name, "alias": a.asname} for a in s.names], level=s.level)
        if t == "Try":
            handlers = [node("ExceptHandler", type=self.opt(h.type), name=h.name, body=self.block(h.body))
                        for h in s.handlers]
            return node("Try", body=self.block(s.body), handlers=handlers,
                        orelse=self.opt_block(s.orelse), finalbody=self.opt_block(s.finalbody))
        if t == "Raise":
            return node("Raise", exc=self.opt(s.exc), cause=self.opt(s.cause))
        if t == "Assert":
            return node("Assert", test=self.expr(s.test), msg=self.opt(s.msg))
        if t in ("Global", "Nonlocal"):
            return node(t, names=list(s.names))
        if t == "Delete":
            return node("Del", targets=[self.expr(x) for x in s.targets])
        if t in ("With", "AsyncWith"):
            items = [{"context": self.expr(i.context_expr), "target": self.opt(i.optional_vars)}
                     for i in s.items]
            return node("With", items=items, body=self.block(s.body), is_async=t == "AsyncWith")
        if t == "Match":
            cases = [{"pattern": self.pattern(c.pattern), "guard": self.opt(c.guard),
                      "body": self.block(c.body)} for c in s.cases]
            return node("Match", subject=self.expr(s.subject), cases=cases)
        raise ValueError(f"statement {t} not mapped")

    def generators(self, gens):
        return [node("Comprehension", target=self.expr(g.target), iter=self.expr(g.iter),
                     ifs=[self.expr(i) for i in g.ifs], is_async=bool(g.is_async)) for g in gens]

    def expr(self, e):
        t = type(e).__name__
        if t == "Constant":
            v = e.value
            if v is None:
                return node("NoneLiteral")
            if v is Ellipsis:
                return name("...")
            if isinstance(v, bool):
                return node("BoolLiteral", value=v)
            if isinstance(v, int):
                return integer(v)
            if isinstance(v, float):
                return node("FloatLiteral", value=v)
            if isinstance(v, complex):
                return node("ImaginaryLiteral", value=v.imag)
            if isinstance(v, str):
                return string(v)
            if isinstance(v, bytes):
                return node("BytesLiteral", value=list(v))
        if t == "Name":
            return name(e.id)
        if t == "BoolOp":
            op = "And" if isinstance(e.op, ast.And) else "Or"
            result = self.expr(e.values[0])
            for v in e.values[1:]:
                result = node("Binary", left=result, op=op, right=self.expr(v))
            return result
        if t == "BinOp":
            return node("Binary", left=self.expr(e.left), op=BINOPS[type(e.op).__name__],
                        right=self.expr(e.right))
        if t == "UnaryOp":
            return node("Unary", op=UNARY[type(e.op).__name__], operand=self.expr(e.operand))
        if t == "Compare":
            return node("Compare", left=self.expr(e.left),
                        comparisons=[{"op": CMPOPS[type(o).__name__], "right": self.expr(c)}
                                     for o, c in zip(e.ops, e.comparators)])
        if t == "Call":
            args = [self.expr(a) for a in e.args]
            keywords = [node("Keyword", name=k.arg, value=self.expr(k.value)) for k in e.keywords]
            return node("Call", func=self.expr(e.func), args=args, keywords=keywords, optional=False)
        if t == "Attribute":
            return node("Attribute", value=self.expr(e.value), attr=e.attr, optional=False)
        if t == "Subscript":
            return node("Subscript", value=self.expr(e.value), index=self.expr(e.slice), optional=False)
        if t == "Slice":
            return node("Slice", lower=self.opt(e.lower), upper=self.opt(e.upper), step=self.opt(e.step))
        if t in ("List", "Tuple", "Set"):
            return node(t, elements=[self.expr(x) for x in e.elts])
        if t == "Dict":
            items = []
            for k, v in zip(e.keys, e.values):
                if k is None:
                    items.append({"kind": "Unpack", "value": self.expr(v)})
                else:
                    items.append({"kind": "KeyValue", "key": self.expr(k), "value": self.expr(v)})
            return node("Dict", items=items)
        if t in ("ListComp", "SetComp", "GeneratorExp"):
            return node(t, element=self.expr(e.elt), generators=self.generators(e.generators))
        if t == "DictComp":
            return node("DictComp", key=self.expr(e.key), value=self.expr(e.value),
                        generators=self.generators(e.generators))
        if t == "Lambda":
            return node("Lambda", params=self.params(e.args), body=self.expr(e.body))
        if t == "IfExp":
            return node("IfExp", test=self.expr(e.test), body=self.expr(e.body), orelse=self.expr(e.orelse))
        if t in ("Starred", "Await", "YieldFrom"):
            return node(t, value=self.expr(e.value))
        if t == "Yield":
            return node("Yield", value=self.opt(e.value))
        if t == "NamedExpr":
            return node("NamedExpr", target=self.expr(e.target), value=self.expr(e.value))
        if t == "JoinedStr":
            return node("FString", parts=self.fstring_parts(e.values))
        raise ValueError(f"expression {t} not mapped")

    def fstring_parts(self, values):
        parts = []
        for v in values:
            if isinstance(v, ast.Constant):
                parts.append({"kind": "Literal", "value": v.value})
                continue
            value = self.expr(v.value)
            value = {-1: value, 114: None, 115: None, 97: None}[v.conversion] or \
                call({114: "pyRepr", 115: "pyStr", 97: "pyAscii"}[v.conversion], value)
            if v.format_spec is not None:
                value = lower_spec(value, v.format_spec, self)
            parts.append(value)
        return parts

    def pattern(self, p):
        t = type(p).__name__
        if t == "MatchValue":
            if isinstance(p.value, ast.Attribute):
                return node("DottedValue", value=self.expr(p.value))
            if isinstance(p.value, ast.UnaryOp):  # -5 arrives as one negative literal
                return node("Value", value=integer(-p.value.operand.value))
            return node("Value", value=self.expr(p.value))
        if t == "MatchSingleton":
            return node("Value", value=self.expr(ast.Constant(p.value)))
        if t == "MatchSequence":
            return node("Sequence", elements=[self.pattern(x) for x in p.patterns])
        if t == "MatchStar":
            return node("Star", name=p.name)
        if t == "MatchMapping":
            return node("Mapping", entries=[{"key": self.expr(k), "value": self.pattern(v)}
                                            for k, v in zip(p.keys, p.patterns)])
        if t == "MatchClass":
            return node("Class", name=p.cls.id, args=[self.pattern(x) for x in p.patterns])
        if t == "MatchAs":
            if p.pattern is None:
                return node("Wildcard") if p.name is None else node("Capture", name=p.name)
            return node("As", pattern=self.pattern(p.pattern), name=p.name)
        if t == "MatchOr":
            return node("Or", alternatives=[self.pattern(x) for x in p.patterns])
        raise ValueError(f"pattern {t} not mapped")


def digits_end(s, i):
    while i < len(s) and s[i].isascii() and s[i].isdigit():
        i += 1
    return i


def parse_spec(spec):
    """The format-spec mini-language; None when the text is not recognised."""
    out = {}
    s = spec
    i = 0
    aligns = "<>^="
    if len(s) >= 2 and s[1] in aligns:
        out["fill"], out["align"], i = s[0], s[1], 2
    elif s and s[0] in aligns:
        out["align"], i = s[0], 1
    if i < len(s) and s[i] in "+- ":
        out["sign"], i = s[i], i + 1
    for flag, ch in (("z", "z"), ("alt", "#"), ("zero", "0")):
        if i < len(s) and s[i] == ch:
            out[flag], i = True, i + 1
    j = digits_end(s, i)
    if j > i:
        if int(s[i:j]) > 0xFFFFFFFF:
            return None
        out["width"], i = int(s[i:j]), j
    if i < len(s) and s[i] in "_,":
        out["grouping"], i = s[i], i + 1
    if i < len(s) and s[i] == ".":
        i += 1
        j = digits_end(s, i)
        if j > i:
            if int(s[i:j]) > 0xFFFFFFFF:
                return None
            out["precision"], i = int(s[i:j]), j
            if i < len(s) and s[i] in "_,":
                out["fracGrouping"], i = s[i], i + 1
        elif i < len(s) and s[i] in "_,":
            out["fracGrouping"], i = s[i], i + 1
        else:
            return None
    if i < len(s):
        if s[i] not in "bcdeEfFgGosxX%n":
            return None
        out["type"], i = s[i], i + 1
    return out if i == len(s) else None


ORDER = ["fill", "align", "sign", "z", "alt", "zero", "width", "grouping", "precision",
         "fracGrouping", "type"]


def lower_spec(value, spec_node, converter):
    if any(not isinstance(v, ast.Constant) for v in spec_node.values):
        parts = []
        for v in spec_node.values:
            if isinstance(v, ast.Constant):
                parts.append({"kind": "Literal", "value": v.value})
            else:
                parts.append(converter.expr(v.value))
        return call("pyFormatDynamic", value, node("FString", parts=parts))
    text = "".join(v.value for v in spec_node.values)
    spec = parse_spec(text)
    if spec is None:
        return call("pyFormatDynamic", value, string(text))
    if not spec:
        return value
    keys = set(spec)
    if "precision" in spec and spec.get("type") in ("f", "F") and \
            keys <= {"precision", "type", "sign"} and spec.get("sign", "-") == "-":
        return call("pyFixed", value, integer(spec["precision"]))
    items = [{"kind": "KeyValue", "key": string("raw"), "value": string(text)}]
    for key in ORDER:
        if key not in spec:
            continue
        v = spec[key]
        if v is True:
            node_v = node("BoolLiteral", value=True)
        elif isinstance(v, int):
            node_v = integer(v)
        else:
            node_v = string(v)
        items.append({"kind": "KeyValue", "key": string(key), "value": node_v})
    return call("pyFormatSpec", value, node("Dict", items=items))


def normalise(tree):
    """Drops spans and joins adjacent literal parts of f-strings (CPython
    joins them; our tree keeps each literal as written)."""
    if isinstance(tree, list):
        return [normalise(x) for x in tree]
    if not isinstance(tree, dict):
        return tree
    out = {k: normalise(v) for k, v in tree.items() if k != "span"}
    if out.get("kind") == "FString":
        parts = []
        for p in out["parts"]:
            if p.get("kind") == "Literal":
                if not p["value"]:
                    continue
                if parts and parts[-1].get("kind") == "Literal":
                    parts[-1] = {"kind": "Literal", "value": parts[-1]["value"] + p["value"]}
                    continue
            parts.append(p)
        out["parts"] = parts
    return out


def first_difference(a, b, path="$"):
    if type(a) is not type(b):
        return f"{path}: {json.dumps(a)[:200]} != {json.dumps(b)[:200]}"
    if isinstance(a, dict):
        for k in sorted(set(a) | set(b)):
            if k not in a or k not in b:
                return f"{path}.{k}: only on one side"
            d = first_difference(a[k], b[k], f"{path}.{k}")
            if d:
                return d
        return None
    if isinstance(a, list):
        if len(a) != len(b):
            return f"{path}: {len(a)} elements != {len(b)}"
        for i, (x, y) in enumerate(zip(a, b)):
            d = first_difference(x, y, f"{path}[{i}]")
            if d:
                return d
        return None
    return None if a == b else f"{path}: {a!r} != {b!r}"


def long_module():
    """Every case in one module, several times over, with a very long line
    and a match subject spread over thousands of lines: the parser takes
    its tokens in batches, so this puts statements, lookahead and string
    texts across batch boundaries at many different offsets."""
    long_line = "x = [" + ", ".join(f"a{i}" for i in range(3000)) + "]"
    long_subject = "match (\n" + "".join(f"    b{i},\n" for i in range(3000)) + "):\n    case (c, *d):\n        pass"
    parts = []
    for round_ in range(6):
        parts.extend(CASES[round_:] + CASES[:round_])
        parts.append(long_line if round_ % 2 == 0 else long_subject)
    return "\n".join(parts)


def check(nvdump, path, source):
    """None when ours agrees with CPython on `source`, else the reason."""
    with open(path, "w", encoding="utf-8") as f:
        f.write(source + "\n")
    run = subprocess.run([nvdump, "ast", path], capture_output=True, text=True)
    if run.returncode != 0:
        return f"ours did not parse\n{run.stdout[:2000]}{run.stderr[:2000]}"
    ours = normalise(json.loads(run.stdout)["body"])
    theirs = normalise(Converter(source).block(ast.parse(source).body))
    diff = first_difference(ours, theirs)
    return f"ours vs CPython at {diff}" if diff else None


def main():
    nvdump = sys.argv[1]
    failures = 0
    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, "case.nv")
        for source in CASES:
            reason = check(nvdump, path, source)
            if reason:
                print(f"FAIL: {source!r}\n  {reason}")
                failures += 1
        reason = check(nvdump, path, long_module())
        if reason:
            print(f"FAIL: the long module of every case\n  {reason}")
            failures += 1
    print(f"{len(CASES) + 1 - failures} of {len(CASES) + 1} cases agree with CPython")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
