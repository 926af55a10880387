export function f(xs, d, data) {
    if (arguments.length < 3) __pyMissingArgs("f", ["xs", "d", "data"], arguments.length);
    let y;
    let a = xs.map((x) => (typeof x === "number" && (!Number.isInteger(x * 2) || Number.isSafeInteger(x * 2) && Number.isSafeInteger(x)) ? x * 2 + 0 : pyMul(x, 2)));
    let b = xs.filter((x) => pyBool(x)).map((x) => x);
    let c = pyDictKeys(d).map((k) => k);
    let e = pySeq(data).filter((v) => (typeof v === "number" ? v > 1 : pyGt(v, 1))).map((v) => v);
    let g = ((__comp_it) => { const __result = []; for (const x of __comp_it) { for (const y of pyForIter(data)) { __result.push((typeof x === "number" && typeof y === "number" && (!Number.isInteger(x + y) || Number.isSafeInteger(x + y) && Number.isSafeInteger(x) && Number.isSafeInteger(y)) ? x + y : pyAdd(x, y))); } }  return __result; })(xs);
    let h = ((__comp_it) => { const __result = []; for (const x of __comp_it) { if (pyBool(x)) { if ((typeof x === "number" ? x > 2 : pyGt(x, 2))) { __result.push(x); } } }  return __result; })(xs);
    let i = ((__comp_it) => { const __result = []; for (const x of __comp_it) { if (pyBool((y = (typeof x === "number" && (!Number.isInteger(x * 2) || Number.isSafeInteger(x * 2) && Number.isSafeInteger(x)) ? x * 2 + 0 : pyMul(x, 2))))) { __result.push(y); } }  return __result; })(xs);
    let s = new PySet(xs.map((x) => x));
    let m = Object.fromEntries(pySeq(pairs).map(([k, v]) => [`${pyStr(k)}`, v]));
    let n = new PyDict(pySeq(pairs).map(([k, v]) => [k, v]));
    let late = ((__comp_it) => { const __result = []; let i; for (i of __comp_it) { __result.push(() => pyMul(x, i)); }  return __result; })(xs);
    let pairs_late = new PyDict(((__comp_it) => { const __result = []; let k, v; for ([k, v] of __comp_it) { if (pyBool(k)) { __result.push([k, () => v]); } }  return __result; })(pyForIter(pairs)));
    let lazy = pyListOf((function* (__gen_it) { let x; for (x of __gen_it) { yield () => x; } }).call(this, __pyEagerIter(xs)));
    return a;
}
f.__pyparams__ = ["xs", "d", "data"];
export async function g(xs) {
    if (arguments.length < 1) __pyMissingArgs("g", ["xs"], arguments.length);
    let r = (await (async (__comp_it) => { const __result = []; for (const x of __comp_it) { __result.push(await fetch(x)); }  return __result; })(pyForIter(xs)));
    let t = (await (async (__comp_it) => { const __result = []; for await (const x of __comp_it) { __result.push(x); }  return __result; })(__pyAsyncIter(stream())));
    return r;
}
g.__pyparams__ = ["xs"];
export class C extends PyObject {
    m(items) {
        if (arguments.length < 1) __pyMissingArgs("C.m", ["items"], arguments.length);
        return pySeq(items).map((self) => self);
    }
}
__pyClass(C, []);
C.__name__ = "C";
C.prototype.m.__pyparams__ = ["items"];
