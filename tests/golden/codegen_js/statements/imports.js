import * as math from "norva-runtime/stdlib/math";
import * as j from "norva-runtime/stdlib/json";
import * as __pyimp_os_path_0 from "os/path";
let os = Object.defineProperty({ __proto__: null }, Symbol.toStringTag, { value: "Module" });
os.path = __pyimp_os_path_0;
import * as __pyimp_a_b_1 from "a/b";
let a = Object.defineProperty({ __proto__: null }, Symbol.toStringTag, { value: "Module" });
a.b = __pyimp_a_b_1;
import * as __pyimp_a_b_c_2 from "a/b/c";
a.b = Object.assign(Object.defineProperty({ __proto__: null }, Symbol.toStringTag, { value: "Module" }), a.b);
a.b.c = __pyimp_a_b_c_2;
import * as default$ from "default";
import * as react_dom from "react-dom";
import "./styles.css";
throw new Error("Norvaforge: invalid side-effect import specifier \"bad\\\"path\": module specifiers may not contain quote, backslash, or newline characters");
import { sqrt, pi as PI } from "norva-runtime/stdlib/math";
import { JSONDecodeError, loads as parse_json } from "norva-runtime/stdlib/json";
throw new Error("Norvaforge: `from decimal import InvalidOperation`: this language's `decimal` module has no `InvalidOperation` (its standard-library modules hold a subset of Python's names)");
import { date, timedelta } from "norva-runtime/stdlib/datetime";
import * as widgets from "./widgets.js";
import { helper } from "./utils.js";
import { thing as other } from "../pkg/mod.js";
import { useState } from "react";
import * as m2 from "norva-runtime/stdlib/math";
throw new Error("Norvaforge: `from norva import fetch`: `fetch` is not a Norvaforge stdlib module. Supported forms: `import fetch` or `from norva import <stdlib>` (stdlib: math, json, itertools, functools, collections, random, datetime, re, decimal, fractions, operator, copy, string, heapq, bisect, sys, cmath, unicodedata), `import norva.<web>` (dom, fetch, storage, router), or `from norva.<module> import ...`.");
import { useNavigate } from "react-router";
throw new Error("Norvaforge: import name collision: `default` is bound by two different imports (\"default\" vs `default` from \"lodash\") at module scope. ES modules cannot bind one name twice. Alias one side.");
import * as __pyStar0 from "x";
throw new Error("Norvaforge: wildcard relative import `from .sibling import *` was not expanded — this compilation context has no source-file access to resolve the sibling module's public names. Compile through the norva CLI, or list the imported names explicitly (`from .sibling import a, b`).");
import * as __pyStar1 from "norva-runtime/stdlib/math";
import { shared } from "a";
throw new Error("Norvaforge: import name collision: `shared` is bound by two different imports (`shared` from \"a\" vs `shared` from \"b\") at module scope. ES modules cannot bind one name twice. Alias one side.");
export function load() {
    let json = __pyimp_json_3;
    let sqrt = __pyimp_sqrt_4;
    let floor = __pyimp_floor_5;
    sqrt = __pyimp_sqrt_6;
    return sqrt;
}
load.__pyparams__ = [];
import * as decimal from "norva-runtime/stdlib/decimal";
import * as system from "norva-runtime/stdlib/sys";
export function divide(a, b) {
    if (b === undefined) __pyMissingArgs("divide", ["a", "b"], a === undefined ? 0 : 1);
    const __quiet_2 = __pyQuietFrom(null);
    try {
        return __pyQuietBack(__quiet_2, (__nt0 = new decimal.Decimal(a), __nt1 = new decimal.Decimal(b), typeof __nt0 === "number" && typeof __nt1 === "number" && __nt1 !== 0 ? (!Number.isInteger(__nt0 / __nt1) ? __nt0 / __nt1 : __pyF(__nt0 / __nt1)) : pyDiv(__nt0, __nt1)));
    } catch (__exc) {
        __pyQuietTo(__quiet_2);
        __exc = __pyExcOf(__exc);
        const __handled_before = __pyHandleFrom(__exc);
        try {
            if (__pyExcMatch(__exc, (() => { throw new Error("Norvaforge: `decimal.InvalidOperation`: this language's `decimal` module has no `InvalidOperation` (its standard-library modules hold a subset of Python's names)"); })())) {
                return null;
            } else {
                throw __exc;
            }
        } catch (__ctx) {
            throw __pyChain(__ctx, __exc);
        } finally {
            __pyHandleTo(__handled_before);
        }
    }
    var __nt0, __nt1;
}
divide.__pyparams__ = ["a", "b"];
export function own(decimal) {
    if (decimal === undefined) __pyMissingArgs("own", ["decimal"], 0);
    return decimal.InvalidOperation;
}
own.__pyparams__ = ["decimal"];
(() => { throw new Error("Norvaforge: `system.setrecursionlimit`: this language's `sys` module has no `setrecursionlimit` (its standard-library modules hold a subset of Python's names)"); })();
export let kept = __tupOf(3, decimal.Decimal, system.stderr, ((__o) => __o?.__name__ ?? __o?.name)(system));
// hoisted: import * as __pyimp_json_3 from "norva-runtime/stdlib/json";
// hoisted: import { sqrt as __pyimp_sqrt_4 } from "norva-runtime/stdlib/math";
// hoisted: import { floor as __pyimp_floor_5 } from "norva-runtime/stdlib/math";
// hoisted: import { sqrt as __pyimp_sqrt_6 } from "other";
// compile errors:
// `import norva.react` is not supported — `norva.react` is a hybrid surface whose symbols live in several different modules, so it has no single namespace. Use `from norva.react import create_element, use_state, ...` (member access like `R.create_element` cannot be routed).
// `import typing` is not supported — the typing module exists only for the names imported from it, which the compiler reads in annotations; write `from typing import List, Optional, ...` with the names you use
// `import typing` is not supported — the typing module exists only for the names imported from it, which the compiler reads in annotations; write `from typing import List, Optional, ...` with the names you use
// invalid side-effect import specifier "bad\"path": module specifiers may not contain quote, backslash, or newline characters
// `from decimal import InvalidOperation`: this language's `decimal` module has no `InvalidOperation` (its standard-library modules hold a subset of Python's names)
// `render` was removed from react-dom in React 19 — importing it is a load-time "no such export" error. Use `create_root` (createRoot from react-dom/client): `root = create_root(el)` then `root.render(app)`.
// `from norva import fetch`: `fetch` is not a Norvaforge stdlib module. Supported forms: `import fetch` or `from norva import <stdlib>` (stdlib: math, json, itertools, functools, collections, random, datetime, re, decimal, fractions, operator, copy, string, heapq, bisect, sys, cmath, unicodedata), `import norva.<web>` (dom, fetch, storage, router), or `from norva.<module> import ...`.
// `from importlib import reload` is not supported (norvaforge-v3.x); only `from importlib import import_module` is implemented (→ native dynamic `import()`).
// import name collision: `default` is bound by two different imports ("default" vs `default` from "lodash") at module scope. ES modules cannot bind one name twice. Alias one side.
// wildcard relative import `from .sibling import *` was not expanded — this compilation context has no source-file access to resolve the sibling module's public names. Compile through the norva CLI, or list the imported names explicitly (`from .sibling import a, b`).
// import name collision: `shared` is bound by two different imports (`shared` from "a" vs `shared` from "b") at module scope. ES modules cannot bind one name twice. Alias one side.
// `decimal.InvalidOperation`: this language's `decimal` module has no `InvalidOperation` (its standard-library modules hold a subset of Python's names)
// `system.setrecursionlimit`: this language's `sys` module has no `setrecursionlimit` (its standard-library modules hold a subset of Python's names)
