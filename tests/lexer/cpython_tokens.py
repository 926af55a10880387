"""Prints CPython's tokenization of Python files in the shape the lexer
differential test compares: one token per line as "KIND start end", with
byte offsets. Layout tokens are Newline, Indent, Dedent and Eof; every
other significant token is "T". A CR LF line end's Newline sits on the LF. NL and COMMENT tokens are left out (the
norva lexer has no such tokens). A DEDENT is placed at the start of its
line, where the norva lexer puts it.

usage: python3 cpython_tokens.py FILE...   (each file's block ends with "--")
"""
import io
import sys
import tokenize


def dump(path):
    with open(path, "rb") as f:
        data = f.read()
    text = data.decode("utf-8")
    lines = text.splitlines(keepends=True)
    # Byte offset of the start of each row (rows are 1-based).
    starts = [0, 0]
    for line in lines:
        starts.append(starts[-1] + len(line.encode("utf-8")))

    def offset(row, col):
        if row >= len(starts):
            return len(data)
        line = lines[row - 1] if row - 1 < len(lines) else ""
        return starts[row] + len(line[:col].encode("utf-8"))

    out = []
    for tok in tokenize.generate_tokens(io.StringIO(text).readline):
        kind = tokenize.tok_name[tok.type]
        if kind in ("NL", "COMMENT"):
            continue
        start = offset(*tok.start)
        end = offset(*tok.end)
        if kind == "NEWLINE":
            # CPython starts a CR LF newline at the CR; norva at the LF.
            if tok.string == "\r\n":
                start += 1
            out.append(f"Newline {start} {start}")
        elif kind == "INDENT":
            out.append(f"Indent {starts[tok.start[0]]} {starts[tok.start[0]]}")
        elif kind == "DEDENT":
            row = tok.start[0]
            pos = starts[row] if row < len(starts) else len(data)
            out.append(f"Dedent {pos} {pos}")
        elif kind == "ENDMARKER":
            out.append(f"Eof {len(data)} {len(data)}")
        else:
            out.append(f"T {start} {end}")
    return out


for path in sys.argv[1:]:
    print("\n".join(dump(path)))
    print("--")
