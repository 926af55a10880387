#!/usr/bin/env python3
"""Emits every tests/golden/codegen_wasm/*.nv with `nvdump wasm` and compares
the report and the module's text (wasm2wat) with the .wat file beside it.
Every module must pass wasm-validate unless the report refuses a function.
A first line "# nvdump: FLAGS" passes FLAGS on. With --update or
NORVA_UPDATE_GOLDEN=1, rewrites the .wat files instead; review them with
`git diff`."""
import os
import pathlib
import shlex
import subprocess
import sys
import tempfile


def render(nvdump: str, source: pathlib.Path, out: pathlib.Path):
    first = source.read_text(encoding="utf-8").splitlines()[:1]
    flags = shlex.split(first[0][len("# nvdump:"):]) if first and first[0].startswith("# nvdump:") else []
    run = subprocess.run([nvdump, "wasm", str(source), "-o", str(out)] + flags, capture_output=True)
    report = run.stdout.decode("utf-8")
    if run.returncode != 0:
        return None, f"nvdump exit {run.returncode}: {run.stderr.decode('utf-8')}"
    if "refused " not in report:
        check = subprocess.run(["wasm-validate", str(out)], capture_output=True)
        if check.returncode != 0:
            return None, "does not validate: " + check.stderr.decode("utf-8")
    text = subprocess.run(["wasm2wat", "--no-check", str(out)], capture_output=True)
    if text.returncode != 0:
        return None, "wasm2wat: " + text.stderr.decode("utf-8")
    comments = "".join(f";; {line}\n" for line in report.splitlines())
    return comments + text.stdout.decode("utf-8"), None


def main() -> int:
    nvdump = sys.argv[1]
    update = "--update" in sys.argv[2:] or os.environ.get("NORVA_UPDATE_GOLDEN") == "1"
    here = pathlib.Path(__file__).resolve().parent
    failures = 0
    with tempfile.TemporaryDirectory(prefix="wasm-emit-golden-") as tmp:
        for source in sorted(here.glob("*.nv")):
            actual, problem = render(nvdump, source, pathlib.Path(tmp) / "m.wasm")
            if problem:
                failures += 1
                print(f"{source.name}: {problem}")
                continue
            expected_path = source.with_suffix(".wat")
            if update:
                expected_path.write_text(actual, encoding="utf-8")
                continue
            expected = expected_path.read_text(encoding="utf-8") if expected_path.exists() else None
            if actual != expected:
                failures += 1
                print(f"{source.name}: output differs from {expected_path.name}")
    print(f"{failures} golden file(s) differ" if failures else "all golden files match")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
