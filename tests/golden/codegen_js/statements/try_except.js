let err = __UNBOUND;
let e = __UNBOUND;
const __quiet_0 = __pyQuietFrom(null);
try {
    risky();
    __pyQuietTo(__quiet_0);
} catch (__exc) {
    __pyQuietTo(__quiet_0);
    __exc = __pyExcOf(__exc);
    const __handled_before = __pyHandleFrom(__exc);
    try {
        if (__exc != null && ((__exc.name === "ValueError" || __exc.name === "UnicodeEncodeError" || __exc.name === "UnicodeDecodeError") || __exc instanceof ValueError)) {
            pyPrint("value");
        } else if ((__exc != null && (__exc.name === "KeyError" || __exc instanceof KeyError)) || (__exc != null && (__exc.name === "IndexError" || __exc instanceof IndexError))) {
            err = __exc;
            try {
                pyPrint(__pyChkGlobal(err, "err"));
            } finally {
                err = __UNBOUND;
            }
        } else if (__exc != null && ((__exc.name === "LookupError" || __exc.name === "IndexError" || __exc.name === "KeyError") || __exc instanceof LookupError)) {
        } else {
            throw __exc;
        }
    } catch (__ctx) {
        throw __pyChain(__ctx, __exc);
    } finally {
        __pyHandleTo(__handled_before);
    }
}
const __quiet_1 = __pyQuietFrom(null);
try {
    risky();
    __pyQuietTo(__quiet_1);
} catch (__exc) {
    __pyQuietTo(__quiet_1);
    __exc = __pyExcOf(__exc);
    const __handled_before = __pyHandleFrom(__exc);
    try {
        if ((__exc == null || __exc.name !== "SystemExit")) {
            e = __exc;
            try {
                pyPrint(e);
            } finally {
                e = __UNBOUND;
            }
        } else if (__exc != null && ((__exc.name === "ValueError" || __exc.name === "UnicodeEncodeError" || __exc.name === "UnicodeDecodeError") || __exc instanceof ValueError)) {
            pyPrint("never");
        } else {
            throw __exc;
        }
    } catch (__ctx) {
        throw __pyChain(__ctx, __exc);
    } finally {
        __pyHandleTo(__handled_before);
    }
}
const __quiet_2 = __pyQuietFrom(null);
try {
    risky();
    __pyQuietTo(__quiet_2);
} catch (__exc) {
    __pyQuietTo(__quiet_2);
    __exc = __pyExcOf(__exc);
    const __handled_before = __pyHandleFrom(__exc);
    try {
        {
            handle();
        }
    } catch (__ctx) {
        throw __pyChain(__ctx, __exc);
    } finally {
        __pyHandleTo(__handled_before);
    }
}
let __pending_3 = null;
try {
    let __else_4 = false;
    const __quiet_5 = __pyQuietFrom([NameError, UnboundLocalError, ArithmeticError]);
    try {
        risky();
        __pyQuietTo(__quiet_5);
        __else_4 = true;
    } catch (__exc) {
        __pyQuietTo(__quiet_5);
        __exc = __pyExcOf(__exc);
        const __handled_before = __pyHandleFrom(__exc);
        try {
            if (__exc != null && ((__exc.name === "NameError" || __exc.name === "UnboundLocalError") || __exc instanceof NameError || __exc.name === "ReferenceError")) {
            } else if (__exc != null && (__exc.name === "UnboundLocalError" || __exc instanceof UnboundLocalError)) {
            } else if (__exc != null && ((__exc.name === "ArithmeticError" || __exc.name === "ZeroDivisionError" || __exc.name === "OverflowError") || __exc instanceof ArithmeticError)) {
            } else {
                throw __exc;
            }
        } catch (__ctx) {
            throw __pyChain(__ctx, __exc);
        } finally {
            __pyHandleTo(__handled_before);
        }
    }
    if (__else_4) {
        pyPrint("fine");
    }
} catch (__out) {
    __pending_3 = __out;
    throw __out;
} finally {
    const __pending_3_h = __pending_3 === null ? null : __pyHandleFrom(__pyExcOf(__pending_3));
    try {
        cleanup();
    } catch (__ctx) {
        throw __pyChain(__ctx, __pending_3);
    } finally {
        if (__pending_3 !== null) __pyHandleTo(__pending_3_h);
    }
}
let __pending_6 = null;
try {
    work();
} catch (__out) {
    __pending_6 = __out;
    throw __out;
} finally {
    const __pending_6_h = __pending_6 === null ? null : __pyHandleFrom(__pyExcOf(__pending_6));
    try {
        cleanup();
    } catch (__ctx) {
        throw __pyChain(__ctx, __pending_6);
    } finally {
        if (__pending_6 !== null) __pyHandleTo(__pending_6_h);
    }
}
const __quiet_7 = __pyQuietFrom(null);
try {
    work();
    __pyQuietTo(__quiet_7);
} catch (__exc) {
    __pyQuietTo(__quiet_7);
    __exc = __pyExcOf(__exc);
    const __handled_before = __pyHandleFrom(__exc);
    try {
        if (__exc instanceof MyError) {
            throw __exc;
        } else if (__exc != null && (__exc.name === "OSError" || __exc instanceof OSError)) {
        } else {
            throw __exc;
        }
    } catch (__ctx) {
        throw __pyChain(__ctx, __exc);
    } finally {
        __pyHandleTo(__handled_before);
    }
}
export function f() {
    let err = __UNBOUND;
    err = null;
    const __quiet_8 = __pyQuietFrom(null);
    try {
        work();
        __pyQuietTo(__quiet_8);
    } catch (__exc) {
        __pyQuietTo(__quiet_8);
        __exc = __pyExcOf(__exc);
        const __handled_before = __pyHandleFrom(__exc);
        try {
            if (__exc != null && ((__exc.name === "ValueError" || __exc.name === "UnicodeEncodeError" || __exc.name === "UnicodeDecodeError") || __exc instanceof ValueError)) {
                err = __exc;
                try {
                    pyPrint(__pyChkLocal(err, "err"));
                } finally {
                    err = __UNBOUND;
                }
            } else {
                throw __exc;
            }
        } catch (__ctx) {
            throw __pyChain(__ctx, __exc);
        } finally {
            __pyHandleTo(__handled_before);
        }
    }
    return 1;
}
f.__pyparams__ = [];
export function chained() {
    let missing = __UNBOUND;
    const __quiet_8 = __pyQuietFrom(null);
    try {
        work();
        __pyQuietTo(__quiet_8);
    } catch (__exc) {
        __pyQuietTo(__quiet_8);
        __exc = __pyExcOf(__exc);
        const __handled_before = __pyHandleFrom(__exc);
        try {
            if (__exc != null && (__exc.name === "KeyError" || __exc instanceof KeyError)) {
                missing = __exc;
                try {
                    throw __pyChain(Object.assign(new ValueError("no key"), { __cause__: null, __suppress_context__: true }), __exc);
                } finally {
                    missing = __UNBOUND;
                }
            } else if (__exc != null && (__exc.name === "TypeError" || __exc instanceof TypeError)) {
                throw __pyChain(new RuntimeError("failed"), __exc);
            } else {
                throw __exc;
            }
        } catch (__ctx) {
            throw __pyChain(__ctx, __exc);
        } finally {
            __pyHandleTo(__handled_before);
        }
    }
}
chained.__pyparams__ = [];
throw new ValueError();
throw new ValueError("bad");
throw new TypeError();
throw Object.assign(new MyError(), { __cause__: new KeyError(), __suppress_context__: true });
throw __pyReraise();
export class MyError extends Exception {
}
MyError.__name__ = "MyError";
MyError.__module__ = "__main__";
export function load(path) {
    if (path === undefined) __pyMissingArgs("load", ["path"], 0);
    throw new FileNotFoundError(path);
}
load.__pyparams__ = ["path"];
export function parse_header(data) {
    if (data === undefined) __pyMissingArgs("parse_header", ["data"], 0);
    const __quiet_8 = __pyQuietFrom(null);
    try {
        return __pyQuietBack(__quiet_8, pyBytesDecode(data));
    } catch (__exc) {
        __pyQuietTo(__quiet_8);
        __exc = __pyExcOf(__exc);
        const __handled_before = __pyHandleFrom(__exc);
        try {
            if (false) {
                throw __pyChain(new ImportError("no codec"), __exc);
            } else {
                throw __exc;
            }
        } catch (__ctx) {
            throw __pyChain(__ctx, __exc);
        } finally {
            __pyHandleTo(__handled_before);
        }
    }
}
parse_header.__pyparams__ = ["data"];
export let STOPS = pyTuple((() => { throw new Error("Norvaforge: `KeyboardInterrupt`: the run-time library has no `KeyboardInterrupt` class, so reading it would stop with a NameError; use a class of your program (derived from `Exception`) instead"); })(), ValueError);
export function guard(depth) {
    if (depth === undefined) __pyMissingArgs("guard", ["depth"], 0);
    if ((typeof depth === "number" ? depth > 100 : pyGt(depth, 100))) {
        throw new RecursionError("too deep");
    }
    return depth;
}
guard.__pyparams__ = ["depth"];
// compile errors:
// `except EOFError`: the run-time library has no `EOFError` class, so testing this clause would fail with a ReferenceError that hides the exception being handled; catch `Exception` (or a class of your program) instead
// `raise ImportError`: the run-time library has no `ImportError` class, so this statement would stop with a NameError instead of raising it; raise a class of your program (derived from `Exception`) instead
// `KeyboardInterrupt`: the run-time library has no `KeyboardInterrupt` class, so reading it would stop with a NameError; use a class of your program (derived from `Exception`) instead
