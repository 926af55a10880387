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
    for (const z of pyRange(1, 5, 0)) {
        pyPrint(z);
    }
})();
(() => {
    for (const __item3 of pyForIter(pairs, 1)) {
        const __unpack4 = __pyUnpack(__item3, 2);
        a = __unpack4[0];
        b = __unpack4[1];
        a = (typeof a === "number" && (!Number.isInteger(a + 1) || Number.isSafeInteger(a + 1) && Number.isSafeInteger(a)) ? a + 1 : pyAdd(a, 1));
    }
})();
(() => {
    for (const item of pyForIter(items, 1)) {
        pyPrint(item);
    }
})();
(() => {
    for (const ch of pyForIter("abc")) {
        continue;
    }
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
        for (q of pyForIter(stuff, 1)) {
            __for_broke_2 = true;
            break;
        }
        if (!__for_broke_2) {
        }
        break;
    }
})();
export function f(xs) {
    if (xs === undefined) __pyMissingArgs("f", ["xs"], 0);
    let x = __UNBOUND;
    let total = 0;
    for (x of pyForIter(xs, 1)) {
        total = (typeof total === "number" && typeof x === "number" && (!Number.isInteger(total + x) || Number.isSafeInteger(total + x) && Number.isSafeInteger(total) && Number.isSafeInteger(x)) ? total + x : pyIAdd(total, x));
    }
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
    for (const __item5 of pyForIter(pairs, 1)) {
        const __unpack6 = __pyUnpack(__item5, 2);
        k = __unpack6[0];
        v = __unpack6[1];
        pyPrint(v);
    }
    return k;
}
h.__pyparams__ = ["pairs"];
export function words(text, lines) {
    if (lines === undefined) __pyMissingArgs("words", ["text", "lines"], text === undefined ? 0 : 1);
    let n = 0;
    let __for_broke_3 = false;
    {
        const __ws_7 = text;
        const __ws_it_7 = typeof __ws_7 === "string" ? null : (pyForIter(pyStrSplit(text)))[Symbol.iterator]();
        for (let __wi_7 = __ws_it_7 === null ? __pyWordStart(__ws_7, 0) : 0, __we_7 = 0, __wn_7; __ws_it_7 === null ? __wi_7 < __ws_7.length : !(__wn_7 = __ws_it_7.next()).done; __wi_7 = __ws_it_7 === null ? __pyWordStart(__ws_7, __we_7 + 1) : 0) {
            let w = __ws_it_7 === null ? __ws_7.slice(__wi_7, __we_7 = __pyWordEnd(__ws_7, __wi_7 + 1)) : __wn_7.value;
            n = (typeof n === "number" && (!Number.isInteger(n + 1) || Number.isSafeInteger(n + 1) && Number.isSafeInteger(n)) ? n + 1 : pyIAdd(n, 1));
        }
    }
    if (!__for_broke_3) {
        n = (typeof n === "number" ? 0 - n : pyNeg(n));
    }
    for (const w of pyForIter(pyStrSplit(text, ","))) {
        n = (typeof n === "number" && (!Number.isInteger(n + 1) || Number.isSafeInteger(n + 1) && Number.isSafeInteger(n)) ? n + 1 : pyIAdd(n, 1));
    }
    for (const w of pyForIter(pyStrSplit((Array.isArray(lines) && lines.__getitem__ === undefined && lines.length > 0 ? lines[0] : pyGetItem(lines, 0))))) {
        n = (typeof n === "number" && (!Number.isInteger(n + 1) || Number.isSafeInteger(n + 1) && Number.isSafeInteger(n)) ? n + 1 : pyIAdd(n, 1));
    }
    return n;
}
words.__pyparams__ = ["text", "lines"];
export function dot(xs, ys) {
    if (ys === undefined) __pyMissingArgs("dot", ["xs", "ys"], xs === undefined ? 0 : 1);
    let t = 0;
    {
        const __zip8_0 = xs, __zip8_1 = ys;
        const __zip8_it0 = pyForIter(__zip8_0, 1)[Symbol.iterator](), __zip8_it1 = pyForIter(__zip8_1, 1)[Symbol.iterator]();
        for (;;) {
            const __zip8_r0 = __zip8_it0.next();
            if (__zip8_r0.done) break;
            const __zip8_r1 = __zip8_it1.next();
            if (__zip8_r1.done) break;
            const a = __zip8_r0.value;
            const b = __zip8_r1.value;
            t = (__nt0 = t, __nt1 = (typeof a === "number" && typeof b === "number" && (!Number.isInteger(a * b) || Number.isSafeInteger(a * b) && Number.isSafeInteger(a) && Number.isSafeInteger(b)) ? a * b + 0 : pyMul(a, b)), typeof __nt0 === "number" && typeof __nt1 === "number" && (!Number.isInteger(__nt0 + __nt1) || Number.isSafeInteger(__nt0 + __nt1) && Number.isSafeInteger(__nt0) && Number.isSafeInteger(__nt1)) ? __nt0 + __nt1 : pyIAdd(__nt0, __nt1));
        }
    }
    {
        const __zip9_0 = xs, __zip9_1 = ys;
        const __zip9_it0 = pyForIter(__zip9_0, 1)[Symbol.iterator](), __zip9_it1 = pyForIter(__zip9_1, 1)[Symbol.iterator]();
        for (;;) {
            const __zip9_r0 = __zip9_it0.next();
            if (__zip9_r0.done) break;
            const __zip9_r1 = __zip9_it1.next();
            if (__zip9_r1.done) break;
            const a = __zip9_r0.value;
            const __unpack10 = __pyUnpack(__zip9_r1.value, 2);
            const b = __unpack10[0];
            const c = __unpack10[1];
            pyPrint(a, b, c);
        }
    }
    for (const p of pyForIter(pyZip(xs, ys))) {
        pyPrint(p);
    }
    return t;
    var __nt0, __nt1;
}
dot.__pyparams__ = ["xs", "ys"];
export function backwards(xs, items) {
    if (items === undefined) __pyMissingArgs("backwards", ["xs", "items"], xs === undefined ? 0 : 1);
    let out = [];
    let __for_broke_4 = false;
    {
        const __rv_11 = xs;
        const __rv_it_11 = Array.isArray(__rv_11) && __rv_11.__reversed__ === undefined ? null : pyReversed(__rv_11)[Symbol.iterator]();
        for (let __rvi_11 = __rv_it_11 === null ? __rv_11.length - 1 : 0, __rvn_11; __rv_it_11 === null ? __rvi_11 >= 0 && __rvi_11 < __rv_11.length : !(__rvn_11 = __rv_it_11.next()).done; __rvi_11--) {
            let x = __rv_it_11 === null ? __rv_11[__rvi_11] : __rvn_11.value;
            out.push(x);
        }
    }
    if (!__for_broke_4) {
        out.push(null);
    }
    {
        const __rv_12 = pyDictKeysView(items);
        const __rv_it_12 = Array.isArray(__rv_12) && __rv_12.__reversed__ === undefined ? null : pyReversed(__rv_12)[Symbol.iterator]();
        for (let __rvi_12 = __rv_it_12 === null ? __rv_12.length - 1 : 0, __rvn_12; __rv_it_12 === null ? __rvi_12 >= 0 && __rvi_12 < __rv_12.length : !(__rvn_12 = __rv_it_12.next()).done; __rvi_12--) {
            let item = __rv_it_12 === null ? __rv_12[__rvi_12] : __rvn_12.value;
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
        let __r_start_13 = 0;
        let __r_stop_13 = n;
        if (!(Number.isSafeInteger(__r_start_13) && Number.isSafeInteger(__r_stop_13) && Number.isSafeInteger(__r_stop_13 - __r_start_13))) [__r_start_13, __r_stop_13] = __pyRangeBounds(__r_start_13, __r_stop_13, 1);
        for (let __ri_13 = __r_start_13; __ri_13 < __r_stop_13; __ri_13++) {
            let i = __ri_13;
            (yield i);
        }
    }
}
pages_of.__pyparams__ = ["n"];
export let fetched = 0;
{
    let __r_start_14 = 0;
    let __r_stop_14 = 3;
    if (!(Number.isSafeInteger(__r_start_14) && Number.isSafeInteger(__r_stop_14) && Number.isSafeInteger(__r_stop_14 - __r_start_14))) [__r_start_14, __r_stop_14] = __pyRangeBounds(__r_start_14, __r_stop_14, 1);
    for (let __ri_14 = __r_start_14; __ri_14 < __r_stop_14; __ri_14++) {
        let i = __ri_14;
        fetched = (__nt0 = fetched, __nt1 = __pyAwaited(await page(i)), typeof __nt0 === "number" && typeof __nt1 === "number" && (!Number.isInteger(__nt0 + __nt1) || Number.isSafeInteger(__nt0 + __nt1) && Number.isSafeInteger(__nt0) && Number.isSafeInteger(__nt1)) ? __nt0 + __nt1 : pyIAdd(__nt0, __nt1));
    }
}
while ((typeof fetched === "number" ? fetched > 100 : pyGt(fetched, 100))) {
    fetched = (__nt0 = fetched, __nt1 = __pyAwaited(await page(1)), typeof __nt0 === "number" && typeof __nt1 === "number" && (!Number.isInteger(__nt0 - __nt1) || Number.isSafeInteger(__nt0 - __nt1) && Number.isSafeInteger(__nt0) && Number.isSafeInteger(__nt1)) ? __nt0 - __nt1 : pyISub(__nt0, __nt1));
}
{
    let __r_start_15 = 0;
    let __r_stop_15 = 2;
    if (!(Number.isSafeInteger(__r_start_15) && Number.isSafeInteger(__r_stop_15) && Number.isSafeInteger(__r_stop_15 - __r_start_15))) [__r_start_15, __r_stop_15] = __pyRangeBounds(__r_start_15, __r_stop_15, 1);
    for (let __ri_15 = __r_start_15; __ri_15 < __r_stop_15; __ri_15++) {
        n = __ri_15;
        for await (p of __pyAsyncIter(pages_of(__pyChkGlobal(n, "n")))) {
            fetched = (typeof fetched === "number" && typeof p === "number" && (!Number.isInteger(fetched + p) || Number.isSafeInteger(fetched + p) && Number.isSafeInteger(fetched) && Number.isSafeInteger(p)) ? fetched + p : pyIAdd(fetched, p));
        }
    }
}
if (pyEq("__main__", "__main__")) {
    (() => {
        {
            let __r_start_16 = 0;
            let __r_stop_16 = 4;
            if (!(Number.isSafeInteger(__r_start_16) && Number.isSafeInteger(__r_stop_16) && Number.isSafeInteger(__r_stop_16 - __r_start_16))) [__r_start_16, __r_stop_16] = __pyRangeBounds(__r_start_16, __r_stop_16, 1);
            for (let __ri_16 = __r_start_16; __ri_16 < __r_stop_16; __ri_16++) {
                let i = __ri_16;
                fetched = (typeof fetched === "number" && typeof i === "number" && (!Number.isInteger(fetched + i) || Number.isSafeInteger(fetched + i) && Number.isSafeInteger(fetched) && Number.isSafeInteger(i)) ? fetched + i : pyIAdd(fetched, i));
                {
                    let __r_start_17 = 0;
                    let __r_stop_17 = i;
                    if (!(Number.isSafeInteger(__r_start_17) && Number.isSafeInteger(__r_stop_17) && Number.isSafeInteger(__r_stop_17 - __r_start_17))) [__r_start_17, __r_stop_17] = __pyRangeBounds(__r_start_17, __r_stop_17, 1);
                    for (let __ri_17 = __r_start_17; __ri_17 < __r_stop_17; __ri_17++) {
                        n = __ri_17;
                        fetched = (__nt0 = fetched, __nt1 = n, typeof __nt0 === "number" && typeof __nt1 === "number" && (!Number.isInteger(__nt0 - __nt1) || Number.isSafeInteger(__nt0 - __nt1) && Number.isSafeInteger(__nt0) && Number.isSafeInteger(__nt1)) ? __nt0 - __nt1 : pyISub(__nt0, __nt1));
                    }
                }
            }
        }
        var __nt0, __nt1;
    })();
    const __quiet_18 = __pyQuietFrom(ZeroDivisionError);
    try {
        (() => {
            while ((typeof fetched === "number" ? fetched > 10 : pyGt(fetched, 10))) {
                fetched = pyIFloorDiv(fetched, 2);
            }
        })();
        __pyQuietTo(__quiet_18);
    } catch (__exc) {
        __pyQuietTo(__quiet_18);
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
        let __r_start_19 = 0;
        let __r_stop_19 = 2;
        if (!(Number.isSafeInteger(__r_start_19) && Number.isSafeInteger(__r_stop_19) && Number.isSafeInteger(__r_stop_19 - __r_start_19))) [__r_start_19, __r_stop_19] = __pyRangeBounds(__r_start_19, __r_stop_19, 1);
        for (let __ri_19 = __r_start_19; __ri_19 < __r_stop_19; __ri_19++) {
            let i = __ri_19;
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
    for (const __item20 of __pyItemsWalk(table)) {
        const __unpack21 = __pyUnpack(__item20, 2);
        key = __unpack21[0];
        count = __unpack21[1];
        total = (typeof total === "number" && typeof count === "number" && (!Number.isInteger(total + count) || Number.isSafeInteger(total + count) && Number.isSafeInteger(total) && Number.isSafeInteger(count)) ? total + count : pyIAdd(total, count));
    }
    for (const item of pyForIter(pyDictItemsView(table))) {
        total = (__nt0 = total, __nt1 = pyLen(item), typeof __nt0 === "number" && typeof __nt1 === "number" && (!Number.isInteger(__nt0 + __nt1) || Number.isSafeInteger(__nt0 + __nt1) && Number.isSafeInteger(__nt0) && Number.isSafeInteger(__nt1)) ? __nt0 + __nt1 : pyIAdd(__nt0, __nt1));
    }
    for (const __item22 of pyForIter(pyDictItemsView(table))) {
        const __unpack23 = __pyUnpackStar(__item22, 1, 0);
        key = __unpack23[0];
        rest = __unpack23.slice(1, __unpack23.length - 0);
        total = (__nt0 = total, __nt1 = pyLen(rest), typeof __nt0 === "number" && typeof __nt1 === "number" && (!Number.isInteger(__nt0 + __nt1) || Number.isSafeInteger(__nt0 + __nt1) && Number.isSafeInteger(__nt0) && Number.isSafeInteger(__nt1)) ? __nt0 + __nt1 : pyIAdd(__nt0, __nt1));
    }
    return pyTuple(total, ((__comp_it) => { const __result = []; for (const __item24 of __comp_it) { const __unpack25 = __pyUnpack(__item24, 2); const key = __unpack25[0]; const _ = __unpack25[1]; __result.push(key); }  return __result; })(__pyItemsWalk(table)), ((__gen_it) => { let __sum = 0; try { for (const __item26 of __gen_it) { const __unpack27 = __pyUnpack(__item26, 2); const _ = __unpack27[0]; const count = __unpack27[1]; __sum = pyAdd(__sum, count); } } catch (__stop) { throw __pyGenStop(__stop); } return __sum; })(__pyEagerIter(__pyItemsWalk(table))));
    var __nt0, __nt1;
}
tally.__pyparams__ = ["table"];
var __nt0, __nt1;
