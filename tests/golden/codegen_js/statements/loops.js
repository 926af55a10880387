let a;
let b;
let n = __UNBOUND;
let q;
let p;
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
        a = (typeof a === "number" && (!Number.isInteger(a + 1) || Number.isSafeInteger(a + 1) && Number.isSafeInteger(a)) ? a + 1 : pyAdd(a, 1));
    } } catch (__fe5) { __fs5 ||= 2; throw __fe5; } finally { __pyLoopClose(__fi5, __fs5); }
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
    for await (const chunk of __pyAsyncIter(stream)) {
        pyPrint(chunk);
    }
}
g.__pyparams__ = ["stream"];
export function h(pairs) {
    if (pairs === undefined) __pyMissingArgs("h", ["pairs"], 0);
    let k;
    let v;
    k = null;
    const __fa12 = pairs, __fi12 = __pyLoopIter(__fa12, 1);
    let __fs12 = 0;
    try { for (let __fk12 = 0, __fv12; __fi12 === null ? __fk12 < __fa12.length : (__fs12 = 1, !(__fv12 = __fi12.next()).done && !(__fs12 = 0)); ) {
        const __item11 = __fi12 === null ? __fa12[__fk12++] : __fv12.value;
        const __unpack13 = __pyUnpack(__item11, 2);
        k = __unpack13[0];
        v = __unpack13[1];
        pyPrint(v);
    } } catch (__fe12) { __fs12 ||= 2; throw __fe12; } finally { __pyLoopClose(__fi12, __fs12); }
    return k;
}
h.__pyparams__ = ["pairs"];
export function words(text, lines) {
    if (lines === undefined) __pyMissingArgs("words", ["text", "lines"], text === undefined ? 0 : 1);
    let n = 0;
    let __for_broke_3 = false;
    {
        const __ws_14 = text;
        const __ws_it_14 = typeof __ws_14 === "string" ? null : (pyForIter(pyStrSplit(text)))[Symbol.iterator]();
        for (let __wi_14 = __ws_it_14 === null ? __pyWordStart(__ws_14, 0) : 0, __we_14 = 0, __wn_14; __ws_it_14 === null ? __wi_14 < __ws_14.length : !(__wn_14 = __ws_it_14.next()).done; __wi_14 = __ws_it_14 === null ? __pyWordStart(__ws_14, __we_14 + 1) : 0) {
            let w = __ws_it_14 === null ? __ws_14.slice(__wi_14, __we_14 = __pyWordEnd(__ws_14, __wi_14 + 1)) : __wn_14.value;
            n = (typeof n === "number" && (!Number.isInteger(n + 1) || Number.isSafeInteger(n + 1) && Number.isSafeInteger(n)) ? n + 1 : pyIAdd(n, 1));
        }
    }
    if (!__for_broke_3) {
        n = (typeof n === "number" ? 0 - n : pyNeg(n));
    }
    const __fa15 = pyStrSplit(text, ","), __fi15 = __pyLoopIter(__fa15);
    let __fs15 = 0;
    try { for (let __fk15 = 0, __fv15; __fi15 === null ? __fk15 < __fa15.length : (__fs15 = 1, !(__fv15 = __fi15.next()).done && !(__fs15 = 0)); ) {
        const w = __fi15 === null ? __fa15[__fk15++] : __fv15.value;
        n = (typeof n === "number" && (!Number.isInteger(n + 1) || Number.isSafeInteger(n + 1) && Number.isSafeInteger(n)) ? n + 1 : pyIAdd(n, 1));
    } } catch (__fe15) { __fs15 ||= 2; throw __fe15; } finally { __pyLoopClose(__fi15, __fs15); }
    const __fa16 = pyStrSplit((Array.isArray(lines) && lines.__getitem__ === undefined && lines.length > 0 ? lines[0] : pyGetItem(lines, 0))), __fi16 = __pyLoopIter(__fa16);
    let __fs16 = 0;
    try { for (let __fk16 = 0, __fv16; __fi16 === null ? __fk16 < __fa16.length : (__fs16 = 1, !(__fv16 = __fi16.next()).done && !(__fs16 = 0)); ) {
        const w = __fi16 === null ? __fa16[__fk16++] : __fv16.value;
        n = (typeof n === "number" && (!Number.isInteger(n + 1) || Number.isSafeInteger(n + 1) && Number.isSafeInteger(n)) ? n + 1 : pyIAdd(n, 1));
    } } catch (__fe16) { __fs16 ||= 2; throw __fe16; } finally { __pyLoopClose(__fi16, __fs16); }
    return n;
}
words.__pyparams__ = ["text", "lines"];
export function dot(xs, ys) {
    if (ys === undefined) __pyMissingArgs("dot", ["xs", "ys"], xs === undefined ? 0 : 1);
    let t = 0;
    {
        const __zip17_0 = xs, __zip17_1 = ys;
        const __zip17_it0 = pyForIter(__zip17_0, 1)[Symbol.iterator](), __zip17_it1 = pyForIter(__zip17_1, 1)[Symbol.iterator]();
        for (;;) {
            const __zip17_r0 = __zip17_it0.next();
            if (__zip17_r0.done) break;
            const __zip17_r1 = __zip17_it1.next();
            if (__zip17_r1.done) break;
            const a = __zip17_r0.value;
            const b = __zip17_r1.value;
            t = (__nt0 = t, __nt1 = (typeof a === "number" && typeof b === "number" && (!Number.isInteger(a * b) || Number.isSafeInteger(a * b) && Number.isSafeInteger(a) && Number.isSafeInteger(b)) ? a * b + 0 : pyMul(a, b)), typeof __nt0 === "number" && typeof __nt1 === "number" && (!Number.isInteger(__nt0 + __nt1) || Number.isSafeInteger(__nt0 + __nt1) && Number.isSafeInteger(__nt0) && Number.isSafeInteger(__nt1)) ? __nt0 + __nt1 : pyIAdd(__nt0, __nt1));
        }
    }
    {
        const __zip18_0 = xs, __zip18_1 = ys;
        const __zip18_it0 = pyForIter(__zip18_0, 1)[Symbol.iterator](), __zip18_it1 = pyForIter(__zip18_1, 1)[Symbol.iterator]();
        for (;;) {
            const __zip18_r0 = __zip18_it0.next();
            if (__zip18_r0.done) break;
            const __zip18_r1 = __zip18_it1.next();
            if (__zip18_r1.done) break;
            const a = __zip18_r0.value;
            const __unpack19 = __pyUnpack(__zip18_r1.value, 2);
            const b = __unpack19[0];
            const c = __unpack19[1];
            pyPrint(a, b, c);
        }
    }
    const __fa20 = pyZip(xs, ys), __fi20 = __pyLoopIter(__fa20);
    let __fs20 = 0;
    try { for (let __fk20 = 0, __fv20; __fi20 === null ? __fk20 < __fa20.length : (__fs20 = 1, !(__fv20 = __fi20.next()).done && !(__fs20 = 0)); ) {
        const p = __fi20 === null ? __fa20[__fk20++] : __fv20.value;
        pyPrint(p);
    } } catch (__fe20) { __fs20 ||= 2; throw __fe20; } finally { __pyLoopClose(__fi20, __fs20); }
    return t;
    var __nt0, __nt1;
}
dot.__pyparams__ = ["xs", "ys"];
export function backwards(xs, items) {
    if (items === undefined) __pyMissingArgs("backwards", ["xs", "items"], xs === undefined ? 0 : 1);
    let out = [];
    let __for_broke_4 = false;
    {
        const __rv_21 = xs;
        const __rv_it_21 = Array.isArray(__rv_21) && __rv_21.__reversed__ === undefined ? null : pyReversed(__rv_21)[Symbol.iterator]();
        for (let __rvi_21 = __rv_it_21 === null ? __rv_21.length - 1 : 0, __rvn_21; __rv_it_21 === null ? __rvi_21 >= 0 && __rvi_21 < __rv_21.length : !(__rvn_21 = __rv_it_21.next()).done; __rvi_21--) {
            let x = __rv_it_21 === null ? __rv_21[__rvi_21] : __rvn_21.value;
            out.push(x);
        }
    }
    if (!__for_broke_4) {
        out.push(null);
    }
    {
        const __rv_22 = pyDictKeysView(items);
        const __rv_it_22 = Array.isArray(__rv_22) && __rv_22.__reversed__ === undefined ? null : pyReversed(__rv_22)[Symbol.iterator]();
        for (let __rvi_22 = __rv_it_22 === null ? __rv_22.length - 1 : 0, __rvn_22; __rv_it_22 === null ? __rvi_22 >= 0 && __rvi_22 < __rv_22.length : !(__rvn_22 = __rv_it_22.next()).done; __rvi_22--) {
            let item = __rv_it_22 === null ? __rv_22[__rvi_22] : __rvn_22.value;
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
        let __r_start_23 = 0;
        let __r_stop_23 = n;
        if (!(Number.isSafeInteger(__r_start_23) && Number.isSafeInteger(__r_stop_23) && Number.isSafeInteger(__r_stop_23 - __r_start_23))) [__r_start_23, __r_stop_23] = __pyRangeBounds(__r_start_23, __r_stop_23, 1);
        for (let __ri_23 = __r_start_23; __ri_23 < __r_stop_23; __ri_23++) {
            let i = __ri_23;
            (yield i);
        }
    }
}
pages_of.__pyparams__ = ["n"];
export let fetched = 0;
{
    let __r_start_24 = 0;
    let __r_stop_24 = 3;
    if (!(Number.isSafeInteger(__r_start_24) && Number.isSafeInteger(__r_stop_24) && Number.isSafeInteger(__r_stop_24 - __r_start_24))) [__r_start_24, __r_stop_24] = __pyRangeBounds(__r_start_24, __r_stop_24, 1);
    for (let __ri_24 = __r_start_24; __ri_24 < __r_stop_24; __ri_24++) {
        let i = __ri_24;
        fetched = (__nt0 = fetched, __nt1 = __pyAwaited(await page(i)), typeof __nt0 === "number" && typeof __nt1 === "number" && (!Number.isInteger(__nt0 + __nt1) || Number.isSafeInteger(__nt0 + __nt1) && Number.isSafeInteger(__nt0) && Number.isSafeInteger(__nt1)) ? __nt0 + __nt1 : pyIAdd(__nt0, __nt1));
    }
}
while ((typeof fetched === "number" ? fetched > 100 : pyGt(fetched, 100))) {
    fetched = (__nt0 = fetched, __nt1 = __pyAwaited(await page(1)), typeof __nt0 === "number" && typeof __nt1 === "number" && (!Number.isInteger(__nt0 - __nt1) || Number.isSafeInteger(__nt0 - __nt1) && Number.isSafeInteger(__nt0) && Number.isSafeInteger(__nt1)) ? __nt0 - __nt1 : pyISub(__nt0, __nt1));
}
{
    let __r_start_25 = 0;
    let __r_stop_25 = 2;
    if (!(Number.isSafeInteger(__r_start_25) && Number.isSafeInteger(__r_stop_25) && Number.isSafeInteger(__r_stop_25 - __r_start_25))) [__r_start_25, __r_stop_25] = __pyRangeBounds(__r_start_25, __r_stop_25, 1);
    for (let __ri_25 = __r_start_25; __ri_25 < __r_stop_25; __ri_25++) {
        n = __ri_25;
        for await (p of __pyAsyncIter(pages_of(__pyChkGlobal(n, "n")))) {
            fetched = (typeof fetched === "number" && typeof p === "number" && (!Number.isInteger(fetched + p) || Number.isSafeInteger(fetched + p) && Number.isSafeInteger(fetched) && Number.isSafeInteger(p)) ? fetched + p : pyIAdd(fetched, p));
        }
    }
}
if (pyEq("__main__", "__main__")) {
    (() => {
        {
            let __r_start_26 = 0;
            let __r_stop_26 = 4;
            if (!(Number.isSafeInteger(__r_start_26) && Number.isSafeInteger(__r_stop_26) && Number.isSafeInteger(__r_stop_26 - __r_start_26))) [__r_start_26, __r_stop_26] = __pyRangeBounds(__r_start_26, __r_stop_26, 1);
            for (let __ri_26 = __r_start_26; __ri_26 < __r_stop_26; __ri_26++) {
                let i = __ri_26;
                fetched = (typeof fetched === "number" && typeof i === "number" && (!Number.isInteger(fetched + i) || Number.isSafeInteger(fetched + i) && Number.isSafeInteger(fetched) && Number.isSafeInteger(i)) ? fetched + i : pyIAdd(fetched, i));
                {
                    let __r_start_27 = 0;
                    let __r_stop_27 = i;
                    if (!(Number.isSafeInteger(__r_start_27) && Number.isSafeInteger(__r_stop_27) && Number.isSafeInteger(__r_stop_27 - __r_start_27))) [__r_start_27, __r_stop_27] = __pyRangeBounds(__r_start_27, __r_stop_27, 1);
                    for (let __ri_27 = __r_start_27; __ri_27 < __r_stop_27; __ri_27++) {
                        n = __ri_27;
                        fetched = (__nt0 = fetched, __nt1 = n, typeof __nt0 === "number" && typeof __nt1 === "number" && (!Number.isInteger(__nt0 - __nt1) || Number.isSafeInteger(__nt0 - __nt1) && Number.isSafeInteger(__nt0) && Number.isSafeInteger(__nt1)) ? __nt0 - __nt1 : pyISub(__nt0, __nt1));
                    }
                }
            }
        }
        var __nt0, __nt1;
    })();
    const __quiet_28 = __pyQuietFrom(ZeroDivisionError);
    try {
        (() => {
            while ((typeof fetched === "number" ? fetched > 10 : pyGt(fetched, 10))) {
                fetched = pyIFloorDiv(fetched, 2);
            }
        })();
        __pyQuietTo(__quiet_28);
    } catch (__exc) {
        __pyQuietTo(__quiet_28);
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
        let __r_start_29 = 0;
        let __r_stop_29 = 2;
        if (!(Number.isSafeInteger(__r_start_29) && Number.isSafeInteger(__r_stop_29) && Number.isSafeInteger(__r_stop_29 - __r_start_29))) [__r_start_29, __r_stop_29] = __pyRangeBounds(__r_start_29, __r_stop_29, 1);
        for (let __ri_29 = __r_start_29; __ri_29 < __r_stop_29; __ri_29++) {
            let i = __ri_29;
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
    for (const __item30 of __pyItemsWalk(table)) {
        const __unpack31 = __pyUnpack(__item30, 2);
        key = __unpack31[0];
        count = __unpack31[1];
        total = (typeof total === "number" && typeof count === "number" && (!Number.isInteger(total + count) || Number.isSafeInteger(total + count) && Number.isSafeInteger(total) && Number.isSafeInteger(count)) ? total + count : pyIAdd(total, count));
    }
    for (const item of pyForIter(pyDictItemsView(table))) {
        total = (__nt0 = total, __nt1 = pyLen(item), typeof __nt0 === "number" && typeof __nt1 === "number" && (!Number.isInteger(__nt0 + __nt1) || Number.isSafeInteger(__nt0 + __nt1) && Number.isSafeInteger(__nt0) && Number.isSafeInteger(__nt1)) ? __nt0 + __nt1 : pyIAdd(__nt0, __nt1));
    }
    for (const __item32 of pyForIter(pyDictItemsView(table))) {
        const __unpack33 = __pyUnpackStar(__item32, 1, 0);
        key = __unpack33[0];
        rest = __unpack33.slice(1, __unpack33.length - 0);
        total = (__nt0 = total, __nt1 = pyLen(rest), typeof __nt0 === "number" && typeof __nt1 === "number" && (!Number.isInteger(__nt0 + __nt1) || Number.isSafeInteger(__nt0 + __nt1) && Number.isSafeInteger(__nt0) && Number.isSafeInteger(__nt1)) ? __nt0 + __nt1 : pyIAdd(__nt0, __nt1));
    }
    return pyTuple(total, ((__comp_it) => { const __result = []; const __fi34 = __pyLoopIter(__comp_it); let __fs34 = 0; try { for (let __fk34 = 0, __fv34; __fi34 === null ? __fk34 < __comp_it.length : (__fs34 = 1, !(__fv34 = __fi34.next()).done && !(__fs34 = 0)); ) { const __item34 = __fi34 === null ? __comp_it[__fk34++] : __fv34.value; const __unpack35 = __pyUnpack(__item34, 2); const key = __unpack35[0]; const _ = __unpack35[1]; __result.push(key); } } catch (__fe34) { __fs34 ||= 2; throw __fe34; } finally { __pyLoopClose(__fi34, __fs34); }  return __result; })(__pyItemsWalk(table)), ((__gen_it) => { let __sum = 0; try { const __fi36 = __pyLoopIter(__gen_it); let __fs36 = 0; try { for (let __fk36 = 0, __fv36; __fi36 === null ? __fk36 < __gen_it.length : (__fs36 = 1, !(__fv36 = __fi36.next()).done && !(__fs36 = 0)); ) { const __item36 = __fi36 === null ? __gen_it[__fk36++] : __fv36.value; const __unpack37 = __pyUnpack(__item36, 2); const _ = __unpack37[0]; const count = __unpack37[1]; __sum = pyAdd(__sum, count); } } catch (__fe36) { __fs36 ||= 2; throw __fe36; } finally { __pyLoopClose(__fi36, __fs36); } } catch (__stop) { throw __pyGenStop(__stop); } return __sum; })(__pyEagerIter(__pyItemsWalk(table))));
    var __nt0, __nt1;
}
tally.__pyparams__ = ["table"];
var __nt0, __nt1;
