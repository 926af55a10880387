# Evaluates Python expressions for the differential tables of the run-time
# tests: reads {"setup": str, "exprs": [str]} as JSON on stdin and writes one
# outcome per expression: {"ok": repr} or {"err": [class name, str(exc)]}.
import json
import sys

sys.setrecursionlimit(10000)
job = json.load(sys.stdin)
ns = {}
exec(job["setup"], ns)
out = []
for expr in job["exprs"]:
    try:
        out.append({"ok": repr(eval(expr, ns))})
    except Exception as e:  # noqa: BLE001 - every exception is an outcome
        out.append({"err": [type(e).__name__, str(e)]})
json.dump(out, sys.stdout)
