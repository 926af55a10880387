from rowlib import FALLBACK, FAST, raises, row

ROWS = [row("check", n) for n in range(0, 11)] + [
    row("checked_sqrt", 2.0),
    row("checked_sqrt", 0.0),
    row("checked_sqrt", -1.0),
    row("fail_plain", 0),
    # A raise of Exception reads back as RuntimeError: both are code 7.
    row("fail_plain", 1, raw=raises("RuntimeError")),
    row("no_result", 1),
    row("no_result", -1),
]
