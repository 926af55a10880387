export function* evens(values) {
    if (values === undefined) __pyMissingArgs("evens", ["values"], 0);
    try {
        for (const v of pyForIter(values, 1)) {
            if ((__nt0 = (Number.isSafeInteger(v) ? (v < 0 ? (v % 2 + 2) % 2 : v % 2) : pyMod(v, 2)), typeof __nt0 === "number" ? __nt0 === 0 : pyEq(__nt0, 0))) {
                (yield v);
            }
        }
    } catch (__stop) {
        throw __pyGenStop(__stop);
    }
    var __nt0;
}
evens.__pyparams__ = ["values"];
function evens$drive(values, __sink$) {
    try {
        for (const v of pyForIter(values, 1)) {
            if ((__nt0 = (Number.isSafeInteger(v) ? (v < 0 ? (v % 2 + 2) % 2 : v % 2) : pyMod(v, 2)), typeof __nt0 === "number" ? __nt0 === 0 : pyEq(__nt0, 0))) {
                if (__sink$(v)) return;
            }
        }
    } catch (__stop) {
        throw __pyGenStop(__stop);
    }
    var __nt0;
}
export function total(values) {
    if (values === undefined) __pyMissingArgs("total", ["values"], 0);
    return pyTuple((() => { let __acc$ = 0, __err$ = __pyNoItem; evens$drive(values, (__v$) => { try { __acc$ = pyAdd(__acc$, __v$); return false; } catch (__x$) { __err$ = __x$; return true; } }); if (__err$ !== __pyNoItem) throw __err$; return __acc$; })(), (() => { const __acc$ = []; evens$drive(values, (__v$) => { __acc$.push(__v$); return false; }); return __acc$; })());
}
total.__pyparams__ = ["values"];
export function* guarded(n) {
    if (n === undefined) __pyMissingArgs("guarded", ["n"], 0);
    let i;
    try {
        let __pending_0 = null;
        try {
            {
                let __r_start_1 = 0;
                let __r_stop_1 = n;
                if (!(Number.isSafeInteger(__r_start_1) && Number.isSafeInteger(__r_stop_1) && Number.isSafeInteger(__r_stop_1 - __r_start_1))) [__r_start_1, __r_stop_1] = __pyRangeBounds(__r_start_1, __r_stop_1, 1);
                for (let __ri_1 = __r_start_1; __ri_1 < __r_stop_1; __ri_1++) {
                    i = __ri_1;
                    (yield i);
                }
            }
        } catch (__out) {
            __pending_0 = __out;
            throw __out;
        } finally {
            try {
                pyPrint("closed");
            } catch (__ctx) {
                throw __pyChain(__ctx, __pending_0);
            }
        }
    } catch (__stop) {
        throw __pyGenStop(__stop);
    }
}
guarded.__pyparams__ = ["n"];
export function consume(n) {
    if (n === undefined) __pyMissingArgs("consume", ["n"], 0);
    return pySum(guarded(n));
}
consume.__pyparams__ = ["n"];
