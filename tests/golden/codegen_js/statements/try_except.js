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
export let STOPS = __tupOf(2, (() => { throw new Error("Norvaforge: `KeyboardInterrupt`: the run-time library has no `KeyboardInterrupt` class, so reading it would stop with a NameError; use a class of your program (derived from `Exception`) instead"); })(), ValueError);
export function guard(depth) {
    if (depth === undefined) __pyMissingArgs("guard", ["depth"], 0);
    if ((typeof depth === "number" ? depth > 100 : pyGt(depth, 100))) {
        throw new RecursionError("too deep");
    }
    return depth;
}
guard.__pyparams__ = ["depth"];
export function settle(values) {
    if (values === undefined) __pyMissingArgs("settle", ["values"], 0);
    let w;
    let bad = __UNBOUND;
    const __fa8 = values, __fi8 = __pyLoopIter(__fa8, 1);
    let __fs8 = 0;
    try { for (let __fk8 = 0, __fv8; __fi8 === null ? __fk8 < __fa8.length : (__fs8 = 1, !(__fv8 = __fi8.next()).done && !(__fs8 = 0)); ) {
        const v = __fi8 === null ? __fa8[__fk8++] : __fv8.value;
        const __quiet_9 = __pyQuietFrom([ValueError, KeyError]);
        let __raised_10;
        __try_10: {
            __body_10: {
                try {
                    if ((typeof v === "number" ? v < 0 : pyLt(v, 0))) {
                        { __raised_10 = __pyRaiseNew(ValueError, [v]); break __body_10; }
                    }
                    const __fa11 = values, __fi11 = __pyLoopIter(__fa11, 1);
                    let __fs11 = 0;
                    try { for (let __fk11 = 0, __fv11; __fi11 === null ? __fk11 < __fa11.length : (__fs11 = 1, !(__fv11 = __fi11.next()).done && !(__fs11 = 0)); ) {
                        w = __fi11 === null ? __fa11[__fk11++] : __fv11.value;
                        if ((typeof w === "number" && typeof v === "number" ? w === v : pyEq(w, v))) {
                            throw new KeyError(w);
                        }
                    } } catch (__fe11) { __fs11 ||= 2; throw __fe11; } finally { __pyLoopClose(__fi11, __fs11); }
                    __pyQuietTo(__quiet_9);
                } catch (__thrown) {
                    __raised_10 = __thrown;
                    break __body_10;
                }
                break __try_10;
            }
            {
                __pyQuietTo(__quiet_9);
                const __exc = __pyExcOf(__raised_10);
                const __handled_before = __pyHandleFrom(__exc);
                try {
                    if (__exc != null && ((__exc.name === "ValueError" || __exc.name === "UnicodeEncodeError" || __exc.name === "UnicodeDecodeError") || __exc instanceof ValueError)) {
                        bad = __exc;
                        try {
                            const __quiet_12 = __pyQuietFrom(KeyError);
                            let __raised_13;
                            __try_13: {
                                __body_13: {
                                    try {
                                        { __raised_13 = __pyChain(__pyRaiseNew(KeyError, [(__nt0 = pyBoundMethod(__pyChkLocal(bad, "bad"), "args"), Array.isArray(__nt0) && __nt0.__getitem__ === undefined && __nt0.length > 0 ? __nt0[0] : pyGetItem(__nt0, 0))]), __exc); break __body_13; }
                                    } catch (__thrown) {
                                        __raised_13 = __thrown;
                                        break __body_13;
                                    }
                                    break __try_13;
                                }
                                {
                                    __pyQuietTo(__quiet_12);
                                    const __exc = __pyExcOf(__raised_13);
                                    const __handled_before = __pyHandleFrom(__exc);
                                    try {
                                        if (__exc != null && (__exc.name === "KeyError" || __exc instanceof KeyError)) {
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
                        } finally {
                            bad = __UNBOUND;
                        }
                    } else if (__exc != null && (__exc.name === "KeyError" || __exc instanceof KeyError)) {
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
    } } catch (__fe8) { __fs8 ||= 2; throw __fe8; } finally { __pyLoopClose(__fi8, __fs8); }
    var __nt0;
}
settle.__pyparams__ = ["values"];
// compile errors:
// `except EOFError`: the run-time library has no `EOFError` class, so testing this clause would fail with a ReferenceError that hides the exception being handled; catch `Exception` (or a class of your program) instead
// `raise ImportError`: the run-time library has no `ImportError` class, so this statement would stop with a NameError instead of raising it; raise a class of your program (derived from `Exception`) instead
// `KeyboardInterrupt`: the run-time library has no `KeyboardInterrupt` class, so reading it would stop with a NameError; use a class of your program (derived from `Exception`) instead
