#!/usr/bin/env python3
"""The differential harness of the WebAssembly fast path.

For every kernel file under kernels/ (a valid Python 3.11 module) and its
row table (kernels/<name>_rows.py), each row is answered five ways:
  CPython  the kernel run with `from __future__ import annotations` first;
  twin     the module `norva compile --target js` writes, run in Node;
  raw      the module `nvdump wasm` writes, run in Node with the math
           imports the glue supplies, read with __ovf and __err_code;
  glue     the glue `nvdump glue` writes (the driver's module, wrappers
           that fall back to the twins), called like the twin;
  wasi     the WASI loader of the same module, which has no twins;
  compiled what a user gets: `norva compile` (default target, wasm-opt on
           when installed) writes the module, its glue and its .wasm, and
           the module is imported as a program imports it.
Outcomes compare as CPython values (ints exactly, floats bit for bit,
exceptions by class name and message where both sides have one). The twin
must equal CPython on every row; the raw module must equal it on `fast`
rows with no trap and no flag, must trap or flag on `fallback` rows, and a
`js` row's function must stay on JavaScript with the row's reason. The glue
must equal CPython on every row it exports, fallback rows included; the
WASI loader must equal it on `fast` rows and throw on `fallback` rows, which
shows which path answered each row. The compiled module must equal CPython
on every row, its JavaScript functions included. The driver behind `nvdump glue` must
keep and send back the same functions, with the same reasons, as the
search done here by hand.

Ends with the line "N passed, M failed"; exits 1 when anything failed.
"""
import argparse
import importlib.util
import json
import math
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
import rowlib  # noqa: E402


def encode(v):
    if isinstance(v, bool):
        return {"b": v}
    if isinstance(v, int):
        return {"i": str(v)}
    if isinstance(v, float):
        return {"f": format(rowlib.float_bits(v), "016x")}
    if v is None:
        return {"n": None}
    if isinstance(v, list):
        return {"l": [encode(x) for x in v]}
    if isinstance(v, rowlib.Array):
        return {"a": v.dtype, "v": encode(v.values)}
    raise TypeError(f"the harness cannot pass {v!r}")


def shown(outcome):
    if outcome is None:
        return "-"
    if "after" in outcome:
        rest = {k: v for k, v in outcome.items() if k != "after"}
        lists = ", ".join("[" + ", ".join(shown(x) for x in xs) + "]" for xs in outcome["after"])
        return f"{shown(rest)} with lists after [{lists}]"
    if "i" in outcome:
        return outcome["i"]
    if "f" in outcome:
        return repr(struct_float(outcome["f"])) + "f"
    if "b" in outcome:
        return repr(outcome["b"])
    if "n" in outcome:
        return "None"
    if "e" in outcome:
        return f"{outcome['e']}({outcome.get('m', '')!r})"
    if "trap" in outcome:
        return f"trap({outcome['trap']})"
    if "ovf" in outcome:
        return "__ovf"
    return json.dumps(outcome)


def struct_float(hexbits):
    import struct
    return struct.unpack("<d", struct.pack("<Q", int(hexbits, 16)))[0]


def same(a, b, ulps=0):
    """Equal as CPython values; exceptions by class, and by message where
    both sides have one. Floats bit for bit, or within `ulps` units in the
    last place for the rows that allow it."""
    if a is None or b is None:
        return False
    if "e" in a or "e" in b:
        if not ("e" in a and "e" in b) or a["e"] != b["e"]:
            return False
        ma, mb = a.get("m"), b.get("m")
        if not ma or not mb or ma == mb:
            return True
        # str(KeyError(k)) is repr(k); the module reports the key's text.
        return a["e"] == "KeyError" and (repr(ma) == mb or repr(mb) == ma)
    if ulps and "f" in a and "f" in b:
        return abs(ordered(a["f"]) - ordered(b["f"])) <= ulps
    return a == b


def ordered(hexbits):
    """A float's bits as an integer that counts ulps across zero."""
    bits = int(hexbits, 16)
    return -(bits & (2**63 - 1)) if bits >> 63 else bits


def load_rows(path):
    spec = importlib.util.spec_from_file_location(path.stem, path)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module.ROWS


def run_tool(args, **kw):
    return subprocess.run(args, capture_output=True, text=True, **kw)


class Kernel:
    def __init__(self, source, rows):
        self.source = source
        self.name = source.stem
        self.rows = rows
        self.problems = []      # kernel-level failures
        self.sigs = {}          # emitted function -> {"params": [...], "ret": ...}
        self.reasons = {}       # function -> reason it stays on JavaScript
        self.errors = {}        # module exception codes
        self.wasm = None
        self.twin = None
        self.glue = None        # the glue and the WASI loader, side by side
        self.wasi = None
        self.compiled = None    # the module `norva compile` wrote


def split_params(text):
    """The parameters of a reported signature: split at ", " outside the
    braces of a type such as `PtrArray { dtype: Int64, ndim: 1 }`."""
    out, depth, start = [], 0, 0
    for i, c in enumerate(text):
        depth += {"{": 1, "}": -1}.get(c, 0)
        if depth == 0 and text.startswith(", ", i):
            out.append(text[start:i])
            start = i + 2
    out.append(text[start:])
    return out


def parse_report(text, kernel):
    sigs, refused, errors = {}, {}, {}
    for line in text.splitlines():
        if line.startswith("admission ") or line.startswith("refused "):
            head, _, reason = line.partition(": ")
            refused.setdefault(head.split(" ", 1)[1], reason)
        elif line.startswith("wasm "):
            name, _, rest = line[5:].partition("(")
            params_text, _, ret = rest.rpartition(") -> ")
            params = [p.split(": ", 1)[1] for p in split_params(params_text)] if params_text else []
            sigs[name] = {"params": params, "ret": ret}
        elif line.startswith("error "):
            _, cls, code = line.split(" ")
            errors[code] = cls
    return sigs, refused, errors


def emit(nvdump, kernel, work):
    """The driver's work on one kernel: emit, take refused functions out
    until nothing is refused, then isolate functions whose code does not
    validate. Every module must validate in the end, and emitting twice
    must give the same bytes."""
    out = work / f"{kernel.name}.wasm"
    excluded = []
    while True:
        run = run_tool([nvdump, "wasm", str(kernel.source), "-o", str(out)] + sum((["--exclude", n] for n in excluded), []))
        if run.returncode != 0:
            kernel.problems.append(f"nvdump wasm exits {run.returncode}: {run.stderr.strip()}")
            return
        sigs, refused, errors = parse_report(run.stdout, kernel)
        for name, reason in refused.items():
            kernel.reasons.setdefault(name, reason)
        fresh = [n for n in refused if n in sigs]
        if not fresh:
            break
        excluded += fresh
    if run_tool(["wasm-validate", str(out)]).returncode != 0:
        for name in list(sigs):
            others = sum((["--exclude", n] for n in list(sigs) + excluded if n != name), [])
            alone = work / f"{kernel.name}.{name}.wasm"
            run_tool([nvdump, "wasm", str(kernel.source), "-o", str(alone)] + others)
            if run_tool(["wasm-validate", str(alone)]).returncode != 0:
                kernel.reasons[name] = rowlib.INVALID_CODE
                excluded.append(name)
        run = run_tool([nvdump, "wasm", str(kernel.source), "-o", str(out)] + sum((["--exclude", n] for n in excluded), []))
        sigs, _, errors = parse_report(run.stdout, kernel)
        check = run_tool(["wasm-validate", str(out)])
        if check.returncode != 0:
            kernel.problems.append("the module does not validate: " + check.stderr.strip())
            return
    again = work / f"{kernel.name}.again.wasm"
    run_tool([nvdump, "wasm", str(kernel.source), "-o", str(again)] + sum((["--exclude", n] for n in excluded), []))
    if out.read_bytes() != again.read_bytes():
        kernel.problems.append("emitting the same module twice gives different bytes")
    kernel.sigs, kernel.errors, kernel.wasm = sigs, errors, out


def parse_glue_report(text):
    admitted, reasons = [], {}
    for line in text.splitlines():
        if line.startswith("wasm "):
            admitted.append(line[5:])
        elif line.startswith("rejected "):
            name, _, reason = line[9:].partition(": ")
            reasons.setdefault(name, reason)
    return admitted, reasons


def bridges(nvdump, bridge_tool, kernel, work):
    """The glue and the WASI loader of the kernel, as the real driver builds
    them. The driver must reach what `emit` reached by hand."""
    out = work / "bridge"
    out.mkdir(exist_ok=True)
    run = run_tool([nvdump, "glue", str(kernel.source), str(out)])
    if run.returncode != 0:
        kernel.problems.append(f"nvdump glue exits {run.returncode}: {run.stderr.strip()}")
        return
    admitted, reasons = parse_glue_report(run.stdout)
    if admitted != sorted(kernel.sigs):
        kernel.problems.append(f"the driver keeps {admitted}, the search by hand {sorted(kernel.sigs)}")
    for name, reason in reasons.items():
        if kernel.reasons.get(name) != reason:
            kernel.problems.append(f"the driver sends {name} back with {reason!r}, the search by hand with "
                                   f"{kernel.reasons.get(name)!r}")
    if not admitted:
        return
    run = run_tool([bridge_tool, "--wasi-loader", str(kernel.source), str(out)])
    if run.returncode != 0:
        kernel.problems.append(f"the WASI loader is not written: {run.stderr.strip()}")
        return
    kernel.glue = out / f"{kernel.name}.glue.js"
    kernel.wasi = out / f"{kernel.name}.wasi.js"


def compile_twin(norva, kernel, work):
    out = work / f"{kernel.name}.js"
    run = run_tool([norva, "compile", "--quiet", "--target", "js", "--no-dts", str(kernel.source), "-o", str(out)])
    if run.returncode != 0:
        kernel.problems.append(f"norva compile --target js fails: {run.stderr.strip()}")
        return
    kernel.twin = out


def compile_real(norva, wasm_opt, kernel, work):
    """The real command on the kernel, as a user runs it: the module imports
    the glue, which loads the (optimised) .wasm beside it."""
    out_dir = work / "compiled"
    out_dir.mkdir(exist_ok=True)
    out = out_dir / f"{kernel.name}.js"
    env = dict(os.environ, NORVA_NO_CACHE="1", NORVA_WASM_OPT=wasm_opt or "/nonexistent/wasm-opt")
    run = run_tool([norva, "--verbose", "compile", "--no-dts", str(kernel.source), "-o", str(out)], env=env)
    if run.returncode != 0:
        kernel.problems.append(f"norva compile fails: {run.stderr.strip()}")
        return
    glue = out_dir / f"{kernel.name}.glue.js"
    wasm = out_dir / f"{kernel.name}.wasm"
    if kernel.sigs:
        if not glue.exists() or not wasm.exists():
            kernel.problems.append("norva compile writes no glue or no .wasm")
            return
        if wasm_opt and f"wasm-opt -Os: " not in run.stdout + run.stderr:
            kernel.problems.append("norva compile does not optimise the module: " + (run.stdout + run.stderr).strip())
        check = run_tool(["wasm-validate", str(wasm)])
        if check.returncode != 0:
            kernel.problems.append("the compiled .wasm does not validate: " + check.stderr.strip())
            return
    kernel.compiled = out


def numpy_python(candidates):
    """The first interpreter of `candidates` that imports NumPy, or None."""
    for python in candidates:
        if python and run_tool([python, "-c", "import numpy"]).returncode == 0:
            return python
    return None


def cpython_side(python, kernels, work):
    if not kernels:
        return []
    job = [{"source": str(k.source), "rows": [{"fn": r.fn, "args": [encode(a) for a in r.args]} for r in k.rows]}
           for k in kernels]
    run = run_tool([python, str(HERE / "cpython_side.py")], input=json.dumps(job))
    if run.returncode != 0:
        raise SystemExit("the CPython side failed:\n" + run.stderr)
    return json.loads(run.stdout)


def node_side(runtime, kernels):
    files = []
    for k in kernels:
        files.append({"twin": str(k.twin), "wasm": str(k.wasm) if k.wasm else None, "sigs": k.sigs,
                      "glue": str(k.glue) if k.glue else None, "wasi": str(k.wasi) if k.wasi else None,
                      "errors": k.errors, "compiled": str(k.compiled) if k.compiled else None,
                      "rows": [{"fn": r.fn, "args": [encode(a) for a in r.args]} for r in k.rows]})
    run = run_tool(["node", str(HERE / "node_side.mjs")], input=json.dumps({"runtime": runtime, "files": files}))
    if run.returncode != 0:
        raise SystemExit("the Node side failed:\n" + run.stderr)
    return json.loads(run.stdout)


def expected_raw(r):
    kind, value = r.raw
    if kind == "raises":
        return {"e": value}
    if kind == "after":
        return {"n": None, "after": [[encode(x) for x in xs] for xs in value]}
    return encode(value)


def without_lists(outcome):
    return {k: v for k, v in outcome.items() if k != "after"} if outcome else outcome


def judge_bridges(r, py, node):
    """The glue answers every row as CPython does, by WebAssembly or by its
    twin; the WASI loader, with no twin, answers `fast` rows and throws on
    `fallback` rows."""
    problems = []
    glue, wasi = node.get("glue"), node.get("wasi")
    if glue is None:
        return problems
    fast = r.mode == rowlib.FAST or r.raw is not None
    want = expected_raw(r) if r.raw is not None else py
    # The glue's fallback is the twin, faults and all (but those its own
    # twins do not share).
    twin_faulty = r.twin_fault is not None and r.twin_fault not in rowlib.GLUE_MENDS
    glue_want = node.get("twin") if twin_faulty and not fast else want
    # The bridge sides report the value alone, not what list arguments
    # hold afterwards (the raw module and the twin are judged on that).
    want, glue_want = without_lists(want), without_lists(glue_want)
    if not same(glue, glue_want, r.ulps):
        problems.append(f"the glue gives {shown(glue)} where {shown(glue_want)} is due")
    if fast and not same(wasi, want, r.ulps):
        problems.append(f"the WASI loader gives {shown(wasi)} where {shown(want)} is due")
    if not fast and (wasi is None or "e" not in wasi):
        problems.append(f"the WASI loader answers {shown(wasi)} where it must throw")
    return problems


def judge_compiled(kernel, r, py, node):
    """The module `norva compile` wrote answers every row as CPython does:
    by WebAssembly, by the glue's twin, or by its own JavaScript for a
    function that stays there (the twin's lowering, faults and all)."""
    if "compiled" not in node:
        return []
    compiled = node["compiled"]
    on_wasm = r.fn in kernel.sigs
    fast = on_wasm and (r.mode == rowlib.FAST or r.raw is not None)
    want = expected_raw(r) if on_wasm and r.raw is not None else py
    if r.twin_fault is not None and not fast and not (on_wasm and r.twin_fault in rowlib.GLUE_MENDS):
        want = node.get("twin")
    want = without_lists(want)
    if not same(compiled, want, r.ulps):
        return [f"the compiled module gives {shown(compiled)} where {shown(want)} is due"]
    return []


def judge(kernel, r, py, node):
    """The row's failures, as text; empty when it passes."""
    problems = []
    twin, raw = node.get("twin"), node.get("raw")
    if r.twin_fault is None and not same(twin, py, r.ulps):
        problems.append(f"the twin gives {shown(twin)} where CPython gives {shown(py)}")
    if r.twin_fault is not None and same(twin, py, r.ulps):
        problems.append(f"the twin agrees with CPython now: take out the mark {r.twin_fault!r}")
    if isinstance(r.mode, tuple):
        reason = r.mode[1]
        if r.fn in kernel.sigs:
            problems.append("runs as WebAssembly, expected to stay on JavaScript")
        elif kernel.reasons.get(r.fn) != reason:
            problems.append(f"stays on JavaScript with {kernel.reasons.get(r.fn)!r}, expected {reason!r}")
        return problems + judge_compiled(kernel, r, py, node)
    if r.fn not in kernel.sigs:
        problems.append(f"stays on JavaScript: {kernel.reasons.get(r.fn)}")
        return problems
    if r.raw is not None:
        want = expected_raw(r)
        if not same(raw, want):
            problems.append(f"the module gives {shown(raw)}, the listed deviation is {shown(want)}")
    elif r.mode == rowlib.FAST:
        if not same(raw, py, r.ulps):
            problems.append(f"the module gives {shown(raw)} where CPython gives {shown(py)}")
    elif r.mode == rowlib.FALLBACK:
        if "trap" not in raw and "ovf" not in raw:
            problems.append(f"the module answers {shown(raw)} itself where it must fall back")
    return problems + judge_bridges(r, py, node) + judge_compiled(kernel, r, py, node)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--nvdump", required=True)
    ap.add_argument("--norva", required=True)
    ap.add_argument("--runtime", required=True, help="the built norva-runtime package")
    ap.add_argument("--bridge-tool", required=True, help="the bridge_fixtures test tool (writes WASI loaders)")
    ap.add_argument("--python", default=sys.executable, help="the CPython 3.11 of the oracle side")
    ap.add_argument("--only", help="run only the kernel files whose name contains this")
    ap.add_argument("--wasm-opt", default=shutil.which("wasm-opt"),
                    help="the optimiser `norva compile` runs (default: wasm-opt on PATH)")
    opts = ap.parse_args()

    kernels = []
    for rows_file in sorted((HERE / "kernels").glob("*_rows.py")):
        source = rows_file.with_name(rows_file.name[: -len("_rows.py")] + ".py")
        if opts.only and opts.only not in source.name:
            continue
        kernels.append(Kernel(source, load_rows(rows_file)))

    passed = failed = 0
    with tempfile.TemporaryDirectory(prefix="wasm-emit-harness-") as tmp:
        work = pathlib.Path(tmp)
        # norva keeps its compile cache under HOME: never the real one.
        os.environ.update(HOME=tmp, XDG_CACHE_HOME=os.path.join(tmp, ".cache"),
                          NORVA_CACHE_DIR=os.path.join(tmp, "norva-cache"))
        (work / "node_modules").mkdir()
        os.symlink(os.path.abspath(opts.runtime), work / "node_modules" / "norva-runtime")
        for k in kernels:
            compile_twin(opts.norva, k, work)
            emit(opts.nvdump, k, work)
            if not k.problems:
                bridges(opts.nvdump, opts.bridge_tool, k, work)
            if not k.problems:
                compile_real(opts.norva, opts.wasm_opt, k, work)
        ready = [k for k in kernels if not k.problems]
        for k in kernels:
            for p in k.problems:
                failed += 1
                print(f"{k.source.name}: {p}")
        # Array rows need NumPy on the CPython side; the interpreter running
        # the harness may lack it where another one on the machine has it.
        with_arrays = [k for k in ready if any(r.has_arrays() for r in k.rows)]
        if with_arrays:
            numpy_py = numpy_python([opts.python, "/usr/bin/python3", shutil.which("python3")])
            if numpy_py is None:
                for k in with_arrays:
                    print(f"{k.source.name}: skipped: no CPython here imports numpy (Debian package python3-numpy)")
                ready = [k for k in ready if k not in with_arrays]
                with_arrays = []
        plain = [k for k in ready if k not in with_arrays]
        by_kernel = dict(zip(plain, cpython_side(opts.python, plain, work)))
        if with_arrays:
            by_kernel.update(zip(with_arrays, cpython_side(numpy_py, with_arrays, work)))
        py_out = [by_kernel[k] for k in ready]
        node_all = node_side(os.path.abspath(opts.runtime), ready)
        node_out = node_all["rows"]
        for k, exported in zip(ready, node_all["exports"]):
            for side in ("glue", "wasi"):
                if exported[side] is not None and exported[side] != sorted(k.sigs):
                    failed += 1
                    print(f"{k.source.name}: the {side} exports {exported[side]}, not {sorted(k.sigs)}")
        i = 0
        for k, py_rows in zip(ready, py_out):
            for r, py in zip(k.rows, py_rows):
                problems = judge(k, r, py, node_out[i])
                i += 1
                if problems:
                    failed += 1
                    mode = r.mode if isinstance(r.mode, str) else "js"
                    print(f"{k.source.name}: {r.describe()} [{mode}]: " + "; ".join(problems))
                else:
                    passed += 1
    print(f"{passed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
