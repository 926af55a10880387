"""The CPython side of the harness: runs each kernel file (with
`from __future__ import annotations` first, so dialect-only annotations are
never evaluated) and calls its functions with the rows' arguments. Reads a
JSON job from stdin and prints the outcomes as JSON."""
import json
import struct
import sys


def decode(v):
    if "a" in v:  # only kernels with array rows need NumPy
        import numpy
        return numpy.array(decode(v["v"]), dtype=v["a"])
    if "l" in v:
        return [decode(x) for x in v["l"]]
    if "b" in v:
        return v["b"]
    if "i" in v:
        return int(v["i"])
    if "f" in v:
        return struct.unpack("<d", struct.pack("<Q", int(v["f"], 16)))[0]
    return None


def encode(v):
    if getattr(v, "shape", None) == () and hasattr(v, "item"):  # a NumPy scalar
        v = v.item()
    if isinstance(v, list):
        return {"l": [encode(x) for x in v]}
    if isinstance(v, bool):
        return {"b": v}
    if isinstance(v, int):
        return {"i": str(v)}
    if isinstance(v, float):
        return {"f": format(struct.unpack("<Q", struct.pack("<d", v))[0], "016x")}
    if v is None:
        return {"n": None}
    return {"other": repr(v)}


def main():
    job = json.load(sys.stdin)
    results = []
    for kernel in job:
        with open(kernel["source"], encoding="utf-8") as f:
            text = "from __future__ import annotations\n" + f.read()
        namespace = {"__name__": "kernel"}
        exec(compile(text, kernel["source"], "exec"), namespace)
        out = []
        for row in kernel["rows"]:
            args = [decode(a) for a in row["args"]]
            try:
                outcome = encode(namespace[row["fn"]](*args))
                # Lists and arrays are written in place: the contents
                # afterwards count too.
                lists = [a if isinstance(a, list) else a.tolist() for a in args if hasattr(a, "__len__")]
                if lists:
                    outcome["after"] = [[encode(x) for x in xs] for xs in lists]
                out.append(outcome)
            except Exception as e:  # the outcome is the exception
                out.append({"e": type(e).__name__, "m": str(e)})
        results.append(out)
    json.dump(results, sys.stdout)


if __name__ == "__main__":
    main()
