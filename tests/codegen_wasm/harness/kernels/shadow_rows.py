from rowlib import js, row

ROWS = [
    row("use_len", 3),
    row("use_len", -1),
    row("abs_param", 3, mode=js("calls `abs`, which the function binds locally (a param or local shadows the builtin/module name inside this body); the function stays JS")),
    row("statement_call", 4),
    row("statement_call", -4),
]
