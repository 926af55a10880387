let x;
let y;
const __cm0 = open_thing();
const __cm0_r = (__cm0 !== null && typeof __cm0.__enter__ === "function") ? __cm0.__enter__() : __cm0;
export let f = __cm0_r;
let __cm0_exc = null;
try {
    pyPrint(f);
} catch (__cm0_e) {
    __cm0_exc = __cm0_e;
    const __cm0_h = __pyHandleFrom(__cm0_e);
    try {
        if (__cm0 !== null && typeof __cm0.__exit__ === "function") { if (!pyBool(__cm0.__exit__(pyType(__cm0_e), __cm0_e, null))) throw __cm0_e; }
        else { __cm0?.close?.(); throw __cm0_e; }
    } catch (__cm0_x) { throw __pyChain(__cm0_x, __cm0_e); } finally { __pyHandleTo(__cm0_h); }
} finally {
    if (__cm0_exc === null) { if (__cm0 !== null && typeof __cm0.__exit__ === "function") __cm0.__exit__(null, null, null); else __cm0?.close?.(); }
}
const __cm1 = a;
if (__cm1 !== null && typeof __cm1.__enter__ === "function") __cm1.__enter__();
let __cm1_exc = null;
try {
    const __cm2 = b;
    if (__cm2 !== null && typeof __cm2.__enter__ === "function") __cm2.__enter__();
    let __cm2_exc = null;
    try {
    } catch (__cm2_e) {
        __cm2_exc = __cm2_e;
        const __cm2_h = __pyHandleFrom(__cm2_e);
        try {
            if (__cm2 !== null && typeof __cm2.__exit__ === "function") { if (!pyBool(__cm2.__exit__(pyType(__cm2_e), __cm2_e, null))) throw __cm2_e; }
            else { __cm2?.close?.(); throw __cm2_e; }
        } catch (__cm2_x) { throw __pyChain(__cm2_x, __cm2_e); } finally { __pyHandleTo(__cm2_h); }
    } finally {
        if (__cm2_exc === null) { if (__cm2 !== null && typeof __cm2.__exit__ === "function") __cm2.__exit__(null, null, null); else __cm2?.close?.(); }
    }
} catch (__cm1_e) {
    __cm1_exc = __cm1_e;
    const __cm1_h = __pyHandleFrom(__cm1_e);
    try {
        if (__cm1 !== null && typeof __cm1.__exit__ === "function") { if (!pyBool(__cm1.__exit__(pyType(__cm1_e), __cm1_e, null))) throw __cm1_e; }
        else { __cm1?.close?.(); throw __cm1_e; }
    } catch (__cm1_x) { throw __pyChain(__cm1_x, __cm1_e); } finally { __pyHandleTo(__cm1_h); }
} finally {
    if (__cm1_exc === null) { if (__cm1 !== null && typeof __cm1.__exit__ === "function") __cm1.__exit__(null, null, null); else __cm1?.close?.(); }
}
const __cm3 = lock;
if (__cm3 !== null && typeof __cm3.__enter__ === "function") __cm3.__enter__();
let __cm3_exc = null;
try {
    const __cm4 = other();
    const __cm4_r = (__cm4 !== null && typeof __cm4.__enter__ === "function") ? __cm4.__enter__() : __cm4;
    const __unpack5 = __pyUnpack(__cm4_r, 2);
    x = __unpack5[0];
    y = __unpack5[1];
    let __cm4_exc = null;
    try {
        pyPrint(x, y);
    } catch (__cm4_e) {
        __cm4_exc = __cm4_e;
        const __cm4_h = __pyHandleFrom(__cm4_e);
        try {
            if (__cm4 !== null && typeof __cm4.__exit__ === "function") { if (!pyBool(__cm4.__exit__(pyType(__cm4_e), __cm4_e, null))) throw __cm4_e; }
            else { __cm4?.close?.(); throw __cm4_e; }
        } catch (__cm4_x) { throw __pyChain(__cm4_x, __cm4_e); } finally { __pyHandleTo(__cm4_h); }
    } finally {
        if (__cm4_exc === null) { if (__cm4 !== null && typeof __cm4.__exit__ === "function") __cm4.__exit__(null, null, null); else __cm4?.close?.(); }
    }
} catch (__cm3_e) {
    __cm3_exc = __cm3_e;
    const __cm3_h = __pyHandleFrom(__cm3_e);
    try {
        if (__cm3 !== null && typeof __cm3.__exit__ === "function") { if (!pyBool(__cm3.__exit__(pyType(__cm3_e), __cm3_e, null))) throw __cm3_e; }
        else { __cm3?.close?.(); throw __cm3_e; }
    } catch (__cm3_x) { throw __pyChain(__cm3_x, __cm3_e); } finally { __pyHandleTo(__cm3_h); }
} finally {
    if (__cm3_exc === null) { if (__cm3 !== null && typeof __cm3.__exit__ === "function") __cm3.__exit__(null, null, null); else __cm3?.close?.(); }
}
export async function run() {
    const __coro = __pyCoroFrame();
    try {
        const __cm6 = session();
        const __cm6_r = (__cm6 !== null && typeof __cm6.__aenter__ === "function") ? __pyAwaited(__pyCoroBack(await __pyCoroAway(__cm6.__aenter__(), __coro), __coro)) : __cm6;
        let s = __cm6_r;
        let __cm6_exc = null;
        try {
            __pyCoroAwaited(await __pyCoroAway(__pyMethod(s, "get").call(s), __coro), __coro);
        } catch (__cm6_e) {
            __cm6_exc = __cm6_e;
            const __cm6_h = __pyCoroHandle(__coro, __cm6_e);
            try {
                if (__cm6 !== null && typeof __cm6.__aexit__ === "function") { if (!pyBool(__pyAwaited(__pyCoroBack(await __pyCoroAway(__cm6.__aexit__(pyType(__cm6_e), __cm6_e, null), __coro), __coro)))) throw __cm6_e; }
                else { __cm6?.close?.(); throw __cm6_e; }
            } catch (__cm6_x) { throw __pyChain(__cm6_x, __cm6_e); } finally { __pyCoroHandled(__coro, __cm6_h); }
        } finally {
            if (__cm6_exc === null) { if (__cm6 !== null && typeof __cm6.__aexit__ === "function") __pyCoroBack(await __pyCoroAway(__cm6.__aexit__(null, null, null), __coro), __coro); else __cm6?.close?.(); }
        }
    } finally {
        __pyCoroLeave(__coro);
    }
}
run.__pyparams__ = [];
