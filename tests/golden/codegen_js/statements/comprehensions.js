export function f(xs, d, data) {
    if (data === undefined) __pyMissingArgs("f", ["xs", "d", "data"], xs === undefined ? 0 : d === undefined ? 1 : 2);
    let y = __UNBOUND;
    let a = xs.map((x) => (typeof x === "number" && (!Number.isInteger(x * 2) || Number.isSafeInteger(x * 2) && Number.isSafeInteger(x)) ? x * 2 + 0 : pyMul(x, 2)));
    let b = ((__comp_it) => { const __result = []; for (const x of __comp_it) { if (pyBool(x)) { __result.push(x); } }  return __result; })(xs);
    let c = pySeq(d, true).map((k) => k);
    let e = ((__comp_it) => { const __result = []; for (const v of __comp_it) { if ((typeof v === "number" ? v > 1 : pyGt(v, 1))) { __result.push(v); } }  return __result; })(pyForIter(data, 1));
    let g = ((__comp_it) => { const __result = []; for (const x of __comp_it) { for (const y of pyForIter(data, 1)) { __result.push((typeof x === "number" && typeof y === "number" && (!Number.isInteger(x + y) || Number.isSafeInteger(x + y) && Number.isSafeInteger(x) && Number.isSafeInteger(y)) ? x + y : pyAdd(x, y))); } }  return __result; })(xs);
    let h = ((__comp_it) => { const __result = []; for (const x of __comp_it) { if (pyBool(x)) { if ((typeof x === "number" ? x > 2 : pyGt(x, 2))) { __result.push(x); } } }  return __result; })(xs);
    let i = ((__comp_it) => { const __result = []; for (const x of __comp_it) { if (pyBool((y = (typeof x === "number" && (!Number.isInteger(x * 2) || Number.isSafeInteger(x * 2) && Number.isSafeInteger(x)) ? x * 2 + 0 : pyMul(x, 2))))) { __result.push(__pyChkFree(y, "y")); } }  return __result; })(xs);
    let s = new PySet(xs.map((x) => x));
    let m = new PyDict(((__comp_it) => { const __result = []; for (const __item0 of __comp_it) { const __unpack1 = __pyUnpack(__item0, 2); const k = __unpack1[0]; const v = __unpack1[1]; __result.push([`${pyStr(k)}`, v]); }  return __result; })(pyForIter(pairs, 1)));
    let n = new PyDict(((__comp_it) => { const __result = []; for (const __item2 of __comp_it) { const __unpack3 = __pyUnpack(__item2, 2); const k = __unpack3[0]; const v = __unpack3[1]; __result.push([k, v]); }  return __result; })(pyForIter(pairs, 1)));
    let late = ((__comp_it) => { const __result = []; let i; for (i of __comp_it) { __result.push(({"<lambda>": () => pyMul(x, i)})["<lambda>"]); }  return __result; })(xs);
    let pairs_late = new PyDict(((__comp_it) => { const __result = []; let k, v; for (const __item4 of __comp_it) { const __unpack5 = __pyUnpack(__item4, 2); k = __unpack5[0]; v = __unpack5[1]; if (pyBool(k)) { __result.push([k, ({"<lambda>": () => v})["<lambda>"]]); } }  return __result; })(pyForIter(pairs, 1)));
    let lazy = ((__gen_it) => { let __result = []; try { let x; for (x of __gen_it) { __result.push(({"<lambda>": () => x})["<lambda>"]); } } catch (__stop) { throw __pyGenStop(__stop); } return __result; })(__pyEagerIter(xs, 1));
    return a;
}
f.__pyparams__ = ["xs", "d", "data"];
export async function g(xs) {
    if (xs === undefined) __pyMissingArgs("g", ["xs"], 0);
    let r = (await (async (__comp_it) => { const __result = []; for (const x of __comp_it) { __result.push(__pyAwaited(await fetch(x))); }  return __result; })(pyForIter(xs, 1)));
    let t = (await (async (__comp_it) => { const __result = []; for await (const x of __comp_it) { __result.push(x); }  return __result; })(__pyAsyncIter(stream())));
    return __pyAsyncReturn(r);
}
g.__pyparams__ = ["xs"];
export class C extends PyObject {
    m(items) {
        if (items === undefined) __pyMissingArgs("C.m", ["items"], 0);
        return pySeq(items, true).map((self) => self);
    }
}
__pyClass(C, []);
C.__name__ = "C";
C.__module__ = "__main__";
C.prototype.m.__pyparams__ = ["items"];
__cls1 = __pyClassMark(C);
__meth0 = C.prototype.m;
export function counted(n, xs) {
    if (xs === undefined) __pyMissingArgs("counted", ["n", "xs"], n === undefined ? 0 : 1);
    let squares = ((__r_stop_6) => { const __result = []; let __r_start_6 = 0; if (!(Number.isSafeInteger(__r_start_6) && Number.isSafeInteger(__r_stop_6) && Number.isSafeInteger(__r_stop_6 - __r_start_6))) [__r_start_6, __r_stop_6] = __pyRangeBounds(__r_start_6, __r_stop_6, 1); for (let __ri_6 = __r_start_6; __ri_6 < __r_stop_6; __ri_6++) { const i = __ri_6; __result.push((typeof i === "number" && (!Number.isInteger(i * i) || Number.isSafeInteger(i * i) && Number.isSafeInteger(i)) ? i * i + 0 : pyMul(i, i))); }  return __result; })(n);
    let pairs = new PySet(((__r_start_7, __r_stop_7) => { const __result = []; if (!(Number.isSafeInteger(__r_start_7) && Number.isSafeInteger(__r_stop_7) && Number.isSafeInteger(__r_stop_7 - __r_start_7))) [__r_start_7, __r_stop_7] = __pyRangeBounds(__r_start_7, __r_stop_7, 1); for (let __ri_7 = __r_start_7; __ri_7 < __r_stop_7; __ri_7++) { const i = __ri_7; { let __r_start_8 = i; let __r_stop_8 = n; let __r_step_8 = 2; if (!(Number.isSafeInteger(__r_start_8) && Number.isSafeInteger(__r_stop_8) && Number.isSafeInteger(__r_stop_8 - __r_start_8) && Number.isSafeInteger(__r_step_8) && __r_step_8 !== 0)) [__r_start_8, __r_stop_8, __r_step_8] = __pyRangeBounds(__r_start_8, __r_stop_8, __r_step_8); for (let __ri_8 = __r_start_8; (__r_step_8 > 0 ? __ri_8 < __r_stop_8 : __ri_8 > __r_stop_8); __ri_8 += __r_step_8) { const j = __ri_8; __result.push(pyTuple(i, j)); } } }  return __result; })(1, n));
    let total = ((__r_stop_9) => { let __sum = 0; try { let __r_start_9 = 0; if (!(Number.isSafeInteger(__r_start_9) && Number.isSafeInteger(__r_stop_9) && Number.isSafeInteger(__r_stop_9 - __r_start_9))) [__r_start_9, __r_stop_9] = __pyRangeBounds(__r_start_9, __r_stop_9, 1); for (let __ri_9 = __r_start_9; __ri_9 < __r_stop_9; __ri_9++) { const j = __ri_9; __sum = pyAdd(__sum, (__nt0 = (Array.isArray(xs) && xs.__getitem__ === undefined && typeof j === "number" && (j >>> 0) === j && j < xs.length ? xs[j] : pyGetItem(xs, j)), typeof __nt0 === "number" && typeof j === "number" && (!Number.isInteger(__nt0 * j) || Number.isSafeInteger(__nt0 * j) && Number.isSafeInteger(__nt0) && Number.isSafeInteger(j)) ? __nt0 * j + 0 : pyMul(__nt0, j))); } } catch (__stop) { throw __pyGenStop(__stop); } var __nt0; return __sum; })(n);
    let lazy = (function* (__gen_it) { try { for (const i of __gen_it) { { let __r_start_10 = 0; let __r_stop_10 = i; if (!(Number.isSafeInteger(__r_start_10) && Number.isSafeInteger(__r_stop_10) && Number.isSafeInteger(__r_stop_10 - __r_start_10))) [__r_start_10, __r_stop_10] = __pyRangeBounds(__r_start_10, __r_stop_10, 1); for (let __ri_10 = __r_start_10; __ri_10 < __r_stop_10; __ri_10++) { const j = __ri_10; yield (typeof i === "number" && typeof j === "number" && (!Number.isInteger(i + j) || Number.isSafeInteger(i + j) && Number.isSafeInteger(i) && Number.isSafeInteger(j)) ? i + j : pyAdd(i, j)); } } } } catch (__stop) { throw __pyGenStop(__stop); } }).call(this, __pyEagerIter(xs));
    return pyTuple(squares, pairs, total, lazy);
}
counted.__pyparams__ = ["n", "xs"];
var __meth0, __cls1;
