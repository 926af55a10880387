"""Cross-checks the line-zone scanner against CPython's tokenize.

For every Python file that tokenize accepts (the standard library of the
running interpreter and the repository's own .py/.nv files), the lines that
start inside a string literal must be exactly the lines the scanner marks,
with the same quote and triple flag. The scanner's documented differences
from the real tokenizer (a backslash escapes in raw strings too; a triple
quote needs two more bytes before the end; prefix letters are plain code)
cannot change which lines start inside a string in a file that tokenizes,
so nothing needs masking here; a file that does not tokenize is skipped.

usage: zones_cpython.py ZONES_DUMP REPO_DIR
"""
import io
import pathlib
import subprocess
import sys
import sysconfig
import tokenize


def expected_zones(data: bytes):
    """Two characters per line start, as the dump prints them, or None."""
    lines = data.count(b"\n") + 1 if data else 0
    zones = ["C "] * lines
    try:
        tokens = list(tokenize.tokenize(io.BytesIO(data).readline))
    except (tokenize.TokenError, SyntaxError, UnicodeDecodeError):
        return None
    for tok in tokens:
        if tok.type != tokenize.STRING or tok.start[0] == tok.end[0]:
            continue
        body = tok.string.lstrip("rRbBfFuU")
        quote = body[0]
        kind = "T" if body.startswith(quote * 3) else "S"
        for row in range(tok.start[0] + 1, tok.end[0] + 1):
            zones[row - 1] = kind + quote
    return "".join(zones)


def main():
    dump, repo = sys.argv[1], pathlib.Path(sys.argv[2])
    files = sorted(pathlib.Path(sysconfig.get_paths()["stdlib"]).glob("*.py"))
    for pattern in ("tests/**/*.py", "tests/**/*.nv", "examples/**/*.nv", "tools/**/*.py"):
        files += sorted(repo.glob(pattern))
    expected = {}
    for f in files:
        zones = expected_zones(f.read_bytes())
        if zones is not None:
            expected[str(f)] = zones
    out = subprocess.run([dump, *expected], check=True, capture_output=True).stdout.decode()
    failures = 0
    for line in out.splitlines():
        path, _, got = line.partition("\t")
        want = expected[path]
        if got != want:
            failures += 1
            first = next(i for i in range(0, max(len(got), len(want)), 2) if got[i:i + 2] != want[i:i + 2])
            print(f"{path}: line {first // 2 + 1}: scanner {got[first:first + 2]!r}, tokenize {want[first:first + 2]!r}")
    multiline = sum(1 for z in expected.values() if "T" in z or "S" in z)
    print(f"{len(expected) - failures} passed, {failures} failed ({multiline} files with multi-line strings)")
    return 1 if failures or multiline < 10 else 0


if __name__ == "__main__":
    sys.exit(main())
