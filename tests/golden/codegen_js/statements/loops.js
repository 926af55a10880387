let a = __UNBOUND;
let b = __UNBOUND;
let n = __UNBOUND;
let q;
let p = __UNBOUND;
(() => {
    {
        let __r_start_0 = 0;
        let __r_stop_0 = 3;
        if (!(Number.isSafeInteger(__r_start_0) && Number.isSafeInteger(__r_stop_0) && Number.isSafeInteger(__r_stop_0 - __r_start_0))) [__r_start_0, __r_stop_0] = __pyRangeBounds(__r_start_0, __r_stop_0, 1);
        for (let __ri_0 = __r_start_0; __ri_0 < __r_stop_0; __ri_0++) {
            let i = __ri_0;
            pyPrint(i);
        }
    }
})();
(() => {
    {
        let __r_start_1 = 1;
        let __r_stop_1 = 10;
        let __r_step_1 = 2;
        if (!(Number.isSafeInteger(__r_start_1) && Number.isSafeInteger(__r_stop_1) && Number.isSafeInteger(__r_stop_1 - __r_start_1) && Number.isSafeInteger(__r_step_1) && __r_step_1 !== 0)) [__r_start_1, __r_stop_1, __r_step_1] = __pyRangeBounds(__r_start_1, __r_stop_1, __r_step_1);
        for (let __ri_1 = __r_start_1; (__r_step_1 > 0 ? __ri_1 < __r_stop_1 : __ri_1 > __r_stop_1); __ri_1 += __r_step_1) {
            let j = __ri_1;
            pyPrint(j);
        }
    }
})();
(() => {
    let __for_broke_0 = false;
    {
        let __r_start_2 = __pyChkGlobal(n, "n");
        let __r_stop_2 = 0;
        let __r_step_2 = (-1);
        if (!(Number.isSafeInteger(__r_start_2) && Number.isSafeInteger(__r_stop_2) && Number.isSafeInteger(__r_stop_2 - __r_start_2) && Number.isSafeInteger(__r_step_2) && __r_step_2 !== 0)) [__r_start_2, __r_stop_2, __r_step_2] = __pyRangeBounds(__r_start_2, __r_stop_2, __r_step_2);
        for (let __ri_2 = __r_start_2; (__r_step_2 > 0 ? __ri_2 < __r_stop_2 : __ri_2 > __r_stop_2); __ri_2 += __r_step_2) {
            let k = __ri_2;
            if ((typeof k === "number" ? k === 2 : pyEq(k, 2))) {
                __for_broke_0 = true;
                break;
            }
        }
    }
    if (!__for_broke_0) {
        pyPrint("done");
    }
})();
(() => {
    const __fa3 = pyRange(1, 5, 0), __fi3 = __pyLoopIter(__fa3);
    let __fs3 = 0;
    try { for (let __fk3 = 0, __fv3; __fi3 === null ? __fk3 < __fa3.length : (__fs3 = 1, !(__fv3 = __fi3.next()).done && !(__fs3 = 0)); ) {
        const z = __fi3 === null ? __fa3[__fk3++] : __fv3.value;
        pyPrint(z);
    } } catch (__fe3) { __fs3 ||= 2; throw __fe3; } finally { __pyLoopClose(__fi3, __fs3); }
})();
(() => {
    const __fa5 = pairs, __fi5 = __pyLoopIter(__fa5, 1);
    let __fs5 = 0;
    try { for (let __fk5 = 0, __fv5; __fi5 === null ? __fk5 < __fa5.length : (__fs5 = 1, !(__fv5 = __fi5.next()).done && !(__fs5 = 0)); ) {
        const __item4 = __fi5 === null ? __fa5[__fk5++] : __fv5.value;
        const __unpack6 = __pyUnpack(__item4, 2);
        a = __unpack6[0];
        b = __unpack6[1];
        a = (__nt0 = a, typeof __nt0 === "number" && (!Number.isInteger(__nt0 + 1) || Number.isSafeInteger(__nt0 + 1) && Number.isSafeInteger(__nt0)) ? __nt0 + 1 : pyAdd(__nt0, 1));
    } } catch (__fe5) { __fs5 ||= 2; throw __fe5; } finally { __pyLoopClose(__fi5, __fs5); }
    var __nt0;
})();
(() => {
    const __fa7 = items, __fi7 = __pyLoopIter(__fa7, 1);
    let __fs7 = 0;
    try { for (let __fk7 = 0, __fv7; __fi7 === null ? __fk7 < __fa7.length : (__fs7 = 1, !(__fv7 = __fi7.next()).done && !(__fs7 = 0)); ) {
        const item = __fi7 === null ? __fa7[__fk7++] : __fv7.value;
        pyPrint(item);
    } } catch (__fe7) { __fs7 ||= 2; throw __fe7; } finally { __pyLoopClose(__fi7, __fs7); }
})();
(() => {
    const __fa8 = "abc", __fi8 = __pyLoopIter(__fa8);
    let __fs8 = 0;
    try { for (let __fk8 = 0, __fv8; __fi8 === null ? __fk8 < __fa8.length : (__fs8 = 1, !(__fv8 = __fi8.next()).done && !(__fs8 = 0)); ) {
        const ch = __fi8 === null ? __fa8[__fk8++] : __fv8.value;
        continue;
    } } catch (__fe8) { __fs8 ||= 2; throw __fe8; } finally { __pyLoopClose(__fi8, __fs8); }
})();
(() => {
    let __while_broke_1 = false;
    while ((__nt0 = __pyChkGlobal(n, "n"), typeof __nt0 === "number" ? __nt0 > 0 : pyGt(__nt0, 0))) {
        n = (__nt0 = __pyChkGlobal(n, "n"), typeof __nt0 === "number" && (!Number.isInteger(__nt0 - 1) || Number.isSafeInteger(__nt0 - 1) && Number.isSafeInteger(__nt0)) ? __nt0 - 1 : pyISub(__nt0, 1));
        if ((__nt0 = n, typeof __nt0 === "number" ? __nt0 === 5 : pyEq(__nt0, 5))) {
            __while_broke_1 = true;
            break;
        }
    }
    if (!__while_broke_1) {
        pyPrint("no break");
    }
    var __nt0;
})();
(() => {
    while (pyBool(flag)) {
        let __for_broke_2 = false;
        const __fa9 = stuff, __fi9 = __pyLoopIter(__fa9, 1);
        let __fs9 = 0;
        try { for (let __fk9 = 0, __fv9; __fi9 === null ? __fk9 < __fa9.length : (__fs9 = 1, !(__fv9 = __fi9.next()).done && !(__fs9 = 0)); ) {
            q = __fi9 === null ? __fa9[__fk9++] : __fv9.value;
            __for_broke_2 = true;
            break;
        } } catch (__fe9) { __fs9 ||= 2; throw __fe9; } finally { __pyLoopClose(__fi9, __fs9); }
        if (!__for_broke_2) {
        }
        break;
    }
})();
export function f(xs) {
    if (xs === undefined) __pyMissingArgs("f", ["xs"], 0);
    let x = __UNBOUND;
    let total = 0;
    const __fa10 = xs, __fi10 = __pyLoopIter(__fa10, 1);
    let __fs10 = 0;
    try { for (let __fk10 = 0, __fv10; __fi10 === null ? __fk10 < __fa10.length : (__fs10 = 1, !(__fv10 = __fi10.next()).done && !(__fs10 = 0)); ) {
        x = __fi10 === null ? __fa10[__fk10++] : __fv10.value;
        total = (typeof total === "number" && typeof x === "number" && (!Number.isInteger(total + x) || Number.isSafeInteger(total + x) && Number.isSafeInteger(total) && Number.isSafeInteger(x)) ? total + x : pyIAdd(total, x));
    } } catch (__fe10) { __fs10 ||= 2; throw __fe10; } finally { __pyLoopClose(__fi10, __fs10); }
    return __pyChkLocal(x, "x");
}
f.__pyparams__ = ["xs"];
export async function g(stream) {
    if (stream === undefined) __pyMissingArgs("g", ["stream"], 0);
    const __coro = __pyCoroFrame();
    try {
        for await (const chunk of __pyAsyncIter(stream)) {
            __pyCoroBack(null, __coro);
            pyPrint(chunk);
        }
        __pyCoroBack(null, __coro);
    } finally {
        __pyCoroLeave(__coro);
    }
}
g.__pyparams__ = ["stream"];
export function h(pairs) {
    if (pairs === undefined) __pyMissingArgs("h", ["pairs"], 0);
    let k;
    let v;
    k = null;
    const __fa11 = pairs, __fi11 = __pyLoopIter(__fa11, 1);
    let __fs11 = 0;
    try { for (let __fk11 = 0, __fv11; __fi11 === null ? __fk11 < __fa11.length : (__fs11 = 1, !(__fv11 = __fi11.next()).done && !(__fs11 = 0)); ) {
        const __item10 = __fi11 === null ? __fa11[__fk11++] : __fv11.value;
        const __unpack12 = __pyUnpack(__item10, 2);
        k = __unpack12[0];
        v = __unpack12[1];
        pyPrint(v);
    } } catch (__fe11) { __fs11 ||= 2; throw __fe11; } finally { __pyLoopClose(__fi11, __fs11); }
    return k;
}
h.__pyparams__ = ["pairs"];
export function words(text, lines) {
    if (lines === undefined) __pyMissingArgs("words", ["text", "lines"], text === undefined ? 0 : 1);
    let n = 0;
    let __for_broke_3 = false;
    {
        const __ws_10 = text;
        const __ws_it_10 = typeof __ws_10 === "string" ? null : (pyForIter(pyStrSplit(text)))[Symbol.iterator]();
        for (let __wi_10 = __ws_it_10 === null ? __pyWordStart(__ws_10, 0) : 0, __we_10 = 0, __wn_10; __ws_it_10 === null ? __wi_10 < __ws_10.length : !(__wn_10 = __ws_it_10.next()).done; __wi_10 = __ws_it_10 === null ? __pyWordStart(__ws_10, __we_10 + 1) : 0) {
            let w = __ws_it_10 === null ? __ws_10.slice(__wi_10, __we_10 = __pyWordEnd(__ws_10, __wi_10 + 1)) : __wn_10.value;
            n = (typeof n === "number" && (!Number.isInteger(n + 1) || Number.isSafeInteger(n + 1) && Number.isSafeInteger(n)) ? n + 1 : pyIAdd(n, 1));
        }
    }
    if (!__for_broke_3) {
        n = (typeof n === "number" ? 0 - n : pyNeg(n));
    }
    const __fa11 = pyStrSplit(text, ","), __fi11 = __pyLoopIter(__fa11);
    let __fs11 = 0;
    try { for (let __fk11 = 0, __fv11; __fi11 === null ? __fk11 < __fa11.length : (__fs11 = 1, !(__fv11 = __fi11.next()).done && !(__fs11 = 0)); ) {
        const w = __fi11 === null ? __fa11[__fk11++] : __fv11.value;
        n = (typeof n === "number" && (!Number.isInteger(n + 1) || Number.isSafeInteger(n + 1) && Number.isSafeInteger(n)) ? n + 1 : pyIAdd(n, 1));
    } } catch (__fe11) { __fs11 ||= 2; throw __fe11; } finally { __pyLoopClose(__fi11, __fs11); }
    const __fa12 = pyStrSplit((Array.isArray(lines) && lines.__getitem__ === undefined && lines.length > 0 ? lines[0] : pyGetItem(lines, 0))), __fi12 = __pyLoopIter(__fa12);
    let __fs12 = 0;
    try { for (let __fk12 = 0, __fv12; __fi12 === null ? __fk12 < __fa12.length : (__fs12 = 1, !(__fv12 = __fi12.next()).done && !(__fs12 = 0)); ) {
        const w = __fi12 === null ? __fa12[__fk12++] : __fv12.value;
        n = (typeof n === "number" && (!Number.isInteger(n + 1) || Number.isSafeInteger(n + 1) && Number.isSafeInteger(n)) ? n + 1 : pyIAdd(n, 1));
    } } catch (__fe12) { __fs12 ||= 2; throw __fe12; } finally { __pyLoopClose(__fi12, __fs12); }
    return n;
}
words.__pyparams__ = ["text", "lines"];
export function dot(xs, ys) {
    if (ys === undefined) __pyMissingArgs("dot", ["xs", "ys"], xs === undefined ? 0 : 1);
    let t = 0;
    {
        const __zip10_0 = xs, __zip10_1 = ys;
        const __zip10_it0 = __pyLoopIter(__zip10_0, 1), __zip10_it1 = __pyLoopIter(__zip10_1, 1);
        for (let __zip10_k = 0, __zip10_r0, __zip10_v0, __zip10_r1, __zip10_v1; ; __zip10_k++) {
            if (__zip10_it0 === null ? __zip10_k >= __zip10_0.length : (__zip10_r0 = __zip10_it0.next()).done) break; __zip10_v0 = __zip10_it0 === null ? __zip10_0[__zip10_k] : __zip10_r0.value;
            if (__zip10_it1 === null ? __zip10_k >= __zip10_1.length : (__zip10_r1 = __zip10_it1.next()).done) break; __zip10_v1 = __zip10_it1 === null ? __zip10_1[__zip10_k] : __zip10_r1.value;
            const a = __zip10_v0;
            const b = __zip10_v1;
            t = (__nt0 = t, __nt1 = (typeof a === "number" && typeof b === "number" && (!Number.isInteger(a * b) || Number.isSafeInteger(a * b) && Number.isSafeInteger(a) && Number.isSafeInteger(b)) ? a * b + 0 : pyMul(a, b)), typeof __nt0 === "number" && typeof __nt1 === "number" && (!Number.isInteger(__nt0 + __nt1) || Number.isSafeInteger(__nt0 + __nt1) && Number.isSafeInteger(__nt0) && Number.isSafeInteger(__nt1)) ? __nt0 + __nt1 : pyIAdd(__nt0, __nt1));
        }
    }
    {
        const __zip11_0 = xs, __zip11_1 = ys;
        const __zip11_it0 = __pyLoopIter(__zip11_0, 1), __zip11_it1 = __pyLoopIter(__zip11_1, 1);
        for (let __zip11_k = 0, __zip11_r0, __zip11_v0, __zip11_r1, __zip11_v1; ; __zip11_k++) {
            if (__zip11_it0 === null ? __zip11_k >= __zip11_0.length : (__zip11_r0 = __zip11_it0.next()).done) break; __zip11_v0 = __zip11_it0 === null ? __zip11_0[__zip11_k] : __zip11_r0.value;
            if (__zip11_it1 === null ? __zip11_k >= __zip11_1.length : (__zip11_r1 = __zip11_it1.next()).done) break; __zip11_v1 = __zip11_it1 === null ? __zip11_1[__zip11_k] : __zip11_r1.value;
            const a = __zip11_v0;
            const __unpack12 = __pyUnpack(__zip11_v1, 2);
            const b = __unpack12[0];
            const c = __unpack12[1];
            pyPrint(a, b, c);
        }
    }
    const __fa13 = pyZip(xs, ys), __fi13 = __pyLoopIter(__fa13);
    let __fs13 = 0;
    try { for (let __fk13 = 0, __fv13; __fi13 === null ? __fk13 < __fa13.length : (__fs13 = 1, !(__fv13 = __fi13.next()).done && !(__fs13 = 0)); ) {
        const p = __fi13 === null ? __fa13[__fk13++] : __fv13.value;
        pyPrint(p);
    } } catch (__fe13) { __fs13 ||= 2; throw __fe13; } finally { __pyLoopClose(__fi13, __fs13); }
    return t;
    var __nt0, __nt1;
}
dot.__pyparams__ = ["xs", "ys"];
export function backwards(xs, items) {
    if (items === undefined) __pyMissingArgs("backwards", ["xs", "items"], xs === undefined ? 0 : 1);
    let out = [];
    let __for_broke_3 = false;
    {
        const __rv_10 = xs;
        const __rv_it_10 = Array.isArray(__rv_10) && __rv_10.__reversed__ === undefined ? null : pyReversed(__rv_10)[Symbol.iterator]();
        for (let __rvi_10 = __rv_it_10 === null ? __rv_10.length - 1 : 0, __rvn_10; __rv_it_10 === null ? __rvi_10 >= 0 && __rvi_10 < __rv_10.length : !(__rvn_10 = __rv_it_10.next()).done; __rvi_10--) {
            let x = __rv_it_10 === null ? __rv_10[__rvi_10] : __rvn_10.value;
            out.push(x);
        }
    }
    if (!__for_broke_3) {
        out.push(null);
    }
    {
        const __rv_11 = pyDictKeysView(items);
        const __rv_it_11 = Array.isArray(__rv_11) && __rv_11.__reversed__ === undefined ? null : pyReversed(__rv_11)[Symbol.iterator]();
        for (let __rvi_11 = __rv_it_11 === null ? __rv_11.length - 1 : 0, __rvn_11; __rv_it_11 === null ? __rvi_11 >= 0 && __rvi_11 < __rv_11.length : !(__rvn_11 = __rv_it_11.next()).done; __rvi_11--) {
            let item = __rv_it_11 === null ? __rv_11[__rvi_11] : __rvn_11.value;
            if ((item == null)) {
                break;
            }
            out.push(item);
        }
    }
    return out;
}
backwards.__pyparams__ = ["xs", "items"];
export async function page(i) {
    if (i === undefined) __pyMissingArgs("page", ["i"], 0);
    return __pyAsyncReturn(i);
}
page.__pyparams__ = ["i"];
export async function* pages_of(n) {
    if (n === undefined) __pyMissingArgs("pages_of", ["n"], 0);
    {
        let __r_start_10 = 0;
        let __r_stop_10 = n;
        if (!(Number.isSafeInteger(__r_start_10) && Number.isSafeInteger(__r_stop_10) && Number.isSafeInteger(__r_stop_10 - __r_start_10))) [__r_start_10, __r_stop_10] = __pyRangeBounds(__r_start_10, __r_stop_10, 1);
        for (let __ri_10 = __r_start_10; __ri_10 < __r_stop_10; __ri_10++) {
            let i = __ri_10;
            (yield i);
        }
    }
}
pages_of.__pyparams__ = ["n"];
export let fetched = 0;
{
    let __r_start_10 = 0;
    let __r_stop_10 = 3;
    if (!(Number.isSafeInteger(__r_start_10) && Number.isSafeInteger(__r_stop_10) && Number.isSafeInteger(__r_stop_10 - __r_start_10))) [__r_start_10, __r_stop_10] = __pyRangeBounds(__r_start_10, __r_stop_10, 1);
    for (let __ri_10 = __r_start_10; __ri_10 < __r_stop_10; __ri_10++) {
        let i = __ri_10;
        fetched = (__nt0 = fetched, __nt1 = __pyAwaited(await page(i)), typeof __nt0 === "number" && typeof __nt1 === "number" && (!Number.isInteger(__nt0 + __nt1) || Number.isSafeInteger(__nt0 + __nt1) && Number.isSafeInteger(__nt0) && Number.isSafeInteger(__nt1)) ? __nt0 + __nt1 : pyIAdd(__nt0, __nt1));
    }
}
while ((typeof fetched === "number" ? fetched > 100 : pyGt(fetched, 100))) {
    fetched = (__nt0 = fetched, __nt1 = __pyAwaited(await page(1)), typeof __nt0 === "number" && typeof __nt1 === "number" && (!Number.isInteger(__nt0 - __nt1) || Number.isSafeInteger(__nt0 - __nt1) && Number.isSafeInteger(__nt0) && Number.isSafeInteger(__nt1)) ? __nt0 - __nt1 : pyISub(__nt0, __nt1));
}
{
    let __r_start_11 = 0;
    let __r_stop_11 = 2;
    if (!(Number.isSafeInteger(__r_start_11) && Number.isSafeInteger(__r_stop_11) && Number.isSafeInteger(__r_stop_11 - __r_start_11))) [__r_start_11, __r_stop_11] = __pyRangeBounds(__r_start_11, __r_stop_11, 1);
    for (let __ri_11 = __r_start_11; __ri_11 < __r_stop_11; __ri_11++) {
        n = __ri_11;
        for await (p of __pyAsyncIter(pages_of(n))) {
            fetched = (__nt0 = fetched, __nt1 = p, typeof __nt0 === "number" && typeof __nt1 === "number" && (!Number.isInteger(__nt0 + __nt1) || Number.isSafeInteger(__nt0 + __nt1) && Number.isSafeInteger(__nt0) && Number.isSafeInteger(__nt1)) ? __nt0 + __nt1 : pyIAdd(__nt0, __nt1));
        }
    }
}
if (pyEq("__main__", "__main__")) {
    (() => {
        {
            let __r_start_12 = 0;
            let __r_stop_12 = 4;
            if (!(Number.isSafeInteger(__r_start_12) && Number.isSafeInteger(__r_stop_12) && Number.isSafeInteger(__r_stop_12 - __r_start_12))) [__r_start_12, __r_stop_12] = __pyRangeBounds(__r_start_12, __r_stop_12, 1);
            for (let __ri_12 = __r_start_12; __ri_12 < __r_stop_12; __ri_12++) {
                let i = __ri_12;
                fetched = (typeof fetched === "number" && typeof i === "number" && (!Number.isInteger(fetched + i) || Number.isSafeInteger(fetched + i) && Number.isSafeInteger(fetched) && Number.isSafeInteger(i)) ? fetched + i : pyIAdd(fetched, i));
                {
                    let __r_start_13 = 0;
                    let __r_stop_13 = i;
                    if (!(Number.isSafeInteger(__r_start_13) && Number.isSafeInteger(__r_stop_13) && Number.isSafeInteger(__r_stop_13 - __r_start_13))) [__r_start_13, __r_stop_13] = __pyRangeBounds(__r_start_13, __r_stop_13, 1);
                    for (let __ri_13 = __r_start_13; __ri_13 < __r_stop_13; __ri_13++) {
                        n = __ri_13;
                        fetched = (__nt0 = fetched, __nt1 = n, typeof __nt0 === "number" && typeof __nt1 === "number" && (!Number.isInteger(__nt0 - __nt1) || Number.isSafeInteger(__nt0 - __nt1) && Number.isSafeInteger(__nt0) && Number.isSafeInteger(__nt1)) ? __nt0 - __nt1 : pyISub(__nt0, __nt1));
                    }
                }
            }
        }
        var __nt0, __nt1;
    })();
    const __quiet_14 = __pyQuietFrom(ZeroDivisionError);
    try {
        (() => {
            while ((typeof fetched === "number" ? fetched > 10 : pyGt(fetched, 10))) {
                fetched = pyIFloorDiv(fetched, 2);
            }
        })();
        __pyQuietTo(__quiet_14);
    } catch (__exc) {
        __pyQuietTo(__quiet_14);
        __exc = __pyExcOf(__exc);
        const __handled_before = __pyHandleFrom(__exc);
        try {
            if (__exc != null && (__exc.name === "ZeroDivisionError" || __exc instanceof ZeroDivisionError)) {
                fetched = 0;
            } else {
                throw __exc;
            }
        } catch (__ctx) {
            throw __pyChain(__ctx, __exc);
        } finally {
            __pyHandleTo(__handled_before);
        }
    }
    {
        let __r_start_15 = 0;
        let __r_stop_15 = 2;
        if (!(Number.isSafeInteger(__r_start_15) && Number.isSafeInteger(__r_stop_15) && Number.isSafeInteger(__r_stop_15 - __r_start_15))) [__r_start_15, __r_stop_15] = __pyRangeBounds(__r_start_15, __r_stop_15, 1);
        for (let __ri_15 = __r_start_15; __ri_15 < __r_stop_15; __ri_15++) {
            let i = __ri_15;
            fetched = (__nt0 = fetched, __nt1 = __pyAwaited(await page(i)), typeof __nt0 === "number" && typeof __nt1 === "number" && (!Number.isInteger(__nt0 + __nt1) || Number.isSafeInteger(__nt0 + __nt1) && Number.isSafeInteger(__nt0) && Number.isSafeInteger(__nt1)) ? __nt0 + __nt1 : pyIAdd(__nt0, __nt1));
        }
    }
}
export function tally(table) {
    if (table === undefined) __pyMissingArgs("tally", ["table"], 0);
    let key = __UNBOUND;
    let count = __UNBOUND;
    let rest;
    let total = 0;
    for (const __item16 of __pyItemsWalk(table)) {
        const __unpack17 = __pyUnpack(__item16, 2);
        key = __unpack17[0];
        count = __unpack17[1];
        total = (typeof total === "number" && typeof count === "number" && (!Number.isInteger(total + count) || Number.isSafeInteger(total + count) && Number.isSafeInteger(total) && Number.isSafeInteger(count)) ? total + count : pyIAdd(total, count));
    }
    for (const item of pyForIter(pyDictItemsView(table))) {
        total = (__nt0 = total, __nt1 = pyLen(item), typeof __nt0 === "number" && typeof __nt1 === "number" && (!Number.isInteger(__nt0 + __nt1) || Number.isSafeInteger(__nt0 + __nt1) && Number.isSafeInteger(__nt0) && Number.isSafeInteger(__nt1)) ? __nt0 + __nt1 : pyIAdd(__nt0, __nt1));
    }
    for (const __item18 of pyForIter(pyDictItemsView(table))) {
        const __unpack19 = __pyUnpackStar(__item18, 1, 0);
        key = __unpack19[0];
        rest = __unpack19.slice(1, __unpack19.length - 0);
        total = (__nt0 = total, __nt1 = pyLen(rest), typeof __nt0 === "number" && typeof __nt1 === "number" && (!Number.isInteger(__nt0 + __nt1) || Number.isSafeInteger(__nt0 + __nt1) && Number.isSafeInteger(__nt0) && Number.isSafeInteger(__nt1)) ? __nt0 + __nt1 : pyIAdd(__nt0, __nt1));
    }
    return __tupOf(3, total, ((__comp_it) => { const __result = []; const __fi20 = __pyLoopIter(__comp_it); let __fs20 = 0; try { for (let __fk20 = 0, __fv20; __fi20 === null ? __fk20 < __comp_it.length : (__fs20 = 1, !(__fv20 = __fi20.next()).done && !(__fs20 = 0)); ) { const __item20 = __fi20 === null ? __comp_it[__fk20++] : __fv20.value; const __unpack21 = __pyUnpack(__item20, 2); const key = __unpack21[0]; const _ = __unpack21[1]; __result.push(key); } } catch (__fe20) { __fs20 ||= 2; throw __fe20; } finally { __pyLoopClose(__fi20, __fs20); }  return __result; })(__pyItemsWalk(table)), ((__gen_it) => { let __sum = 0; try { const __fi22 = __pyLoopIter(__gen_it); let __fs22 = 0; try { for (let __fk22 = 0, __fv22; __fi22 === null ? __fk22 < __gen_it.length : (__fs22 = 1, !(__fv22 = __fi22.next()).done && !(__fs22 = 0)); ) { const __item22 = __fi22 === null ? __gen_it[__fk22++] : __fv22.value; const __unpack23 = __pyUnpack(__item22, 2); const _ = __unpack23[0]; const count = __unpack23[1]; const __sum_el = count; __sum_in = 1; __sum = pyAdd(__sum, __sum_el); __sum_in = 0; } } catch (__fe22) { __fs22 ||= 2; throw __fe22; } finally { __pyLoopClose(__fi22, __fs22); } } catch (__stop) { throw __sum_in === 1 ? __stop : __pyGenStop(__stop); } var __sum_in; return __sum; })(__pyEagerIter(__pyItemsWalk(table))));
    var __nt0, __nt1;
}
tally.__pyparams__ = ["table"];
var __nt0, __nt1;
