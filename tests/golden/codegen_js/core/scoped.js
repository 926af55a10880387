// helpers: PyDict PySet __pyEagerAIter __pyEagerIter __pyFnMeta __pyGenStop __pyKwPop __pyMarkTuple __pyNoExtraKw __pyRangeBounds __pyTakeKw __pyUnpack pyAdd pyBool pyForIter pyGt pyLt pyMax pyMin pyMul pySeq pySorted pyStr pyStrJoin pySum pyTuple
({"<lambda>": () => 0})["<lambda>"];
({"<lambda>": (x, y) => (typeof x === "number" && typeof y === "number" && (!Number.isInteger(x + y) || Number.isSafeInteger(x + y) && Number.isSafeInteger(x) && Number.isSafeInteger(y)) ? x + y : pyAdd(x, y))})["<lambda>"];
((__ld$0, __ld$1) => ({"<lambda>": (x = __ld$0, y = __ld$1) => x})["<lambda>"])(1, f());
__pyFnMeta(({"<lambda>": (...args) => {
    __pyMarkTuple(args);
    return args;
}})["<lambda>"], [], false, true);
__pyFnMeta(({"<lambda>": (...args) => {
    const __kwonly2 = __pyTakeKw(args);
    __pyNoExtraKw(__kwonly2, "<lambda>", ["key"]);
    let key = __pyKwPop(__kwonly2, "key", "<lambda>");
    __pyMarkTuple(args);
    return key;
}})["<lambda>"], [], true, true);
({"<lambda>": (let$) => let$})["<lambda>"];
(function* (__gen_it) { try { for (const x of __gen_it) { yield (typeof x === "number" && (!Number.isInteger(x * 2) || Number.isSafeInteger(x * 2) && Number.isSafeInteger(x)) ? x * 2 + 0 : pyMul(x, 2)); } } catch (__stop) { throw __pyGenStop(__stop); } }).call(this, __pyEagerIter(xs));
(function* (__gen_it) { try { for (const x of __gen_it) { if (pyBool(x)) { for (const y of pyForIter(ys, 1)) { yield x; } } } } catch (__stop) { throw __pyGenStop(__stop); } }).call(this, __pyEagerIter(xs));
(async function* (__gen_it) { for await (const x of __gen_it) { yield x; } }).call(this, __pyEagerAIter(xs));
pySeq(xs, true).map((x) => x);
new PySet(pySeq(xs, true).map((x) => x));
new PyDict(((__comp_it) => { const __result = []; for (const __item3 of __comp_it) { const __unpack4 = __pyUnpack(__item3, 2); const k = __unpack4[0]; const v = __unpack4[1]; __result.push([k, v]); }  return __result; })(pyForIter(items, 1)));
new PyDict(((__comp_it) => { const __result = []; for (const __item5 of __comp_it) { const __unpack6 = __pyUnpack(__item5, 2); const k = __unpack6[0]; const v = __unpack6[1]; __result.push([`${pyStr(k)}`, v]); }  return __result; })(pyForIter(items, 1)));
((__gen_it) => { let __sum = 0; try { for (const x of __gen_it) { __sum = pyAdd(__sum, (typeof x === "number" && (!Number.isInteger(x * 2) || Number.isSafeInteger(x * 2) && Number.isSafeInteger(x)) ? x * 2 + 0 : pyMul(x, 2))); } } catch (__stop) { throw __pyGenStop(__stop); } return __sum; })(__pyEagerIter(xs, 1));
pySum((async function* (__gen_it) { for await (const x of __gen_it) { yield x; } }).call(this, __pyEagerAIter(xs)));
((__gen_it) => { let __sum = 0; try { for (const x of __gen_it) { if (pyBool(x)) { for (const y of pyForIter(ys, 1)) { __sum = pyAdd(__sum, x); } } } } catch (__stop) { throw __pyGenStop(__stop); } return __sum; })(__pyEagerIter(xs, 1));
((__gen_it) => { let __best = undefined; let __best_seen = false; try { for (const x of __gen_it) { const __best_next = (typeof x === "number" && (!Number.isInteger(x * 2) || Number.isSafeInteger(x * 2) && Number.isSafeInteger(x)) ? x * 2 + 0 : pyMul(x, 2)); if (!__best_seen) { __best_seen = true; __best = __best_next; } else if (typeof __best_next === "number" && typeof __best === "number" ? __best_next < __best : pyLt(__best_next, __best)) __best = __best_next; } } catch (__stop) { throw __pyGenStop(__stop); } return __best_seen ? __best : pyMin([]); })(__pyEagerIter(xs, 1));
((__gen_it) => { let __best = undefined; let __best_seen = false; try { for (const x of __gen_it) { if (pyBool(x)) { const __best_next = x; if (!__best_seen) { __best_seen = true; __best = __best_next; } else if (typeof __best_next === "number" && typeof __best === "number" ? __best_next > __best : pyGt(__best_next, __best)) __best = __best_next; } } } catch (__stop) { throw __pyGenStop(__stop); } return __best_seen ? __best : pyMax([]); })(__pyEagerIter(xs, 1));
pyMin((function* (__gen_it) { try { for (const x of __gen_it) { yield x; } } catch (__stop) { throw __pyGenStop(__stop); } }).call(this, __pyEagerIter(xs)), {__proto__: null, key: f});
pySorted(((__r_stop_7) => { let __result = []; try { let __r_start_7 = 0; if (!(Number.isSafeInteger(__r_start_7) && Number.isSafeInteger(__r_stop_7) && Number.isSafeInteger(__r_stop_7 - __r_start_7))) [__r_start_7, __r_stop_7] = __pyRangeBounds(__r_start_7, __r_stop_7, 1); for (let __ri_7 = __r_start_7; __ri_7 < __r_stop_7; __ri_7++) { const x = __ri_7; __result.push(x); } } catch (__stop) { throw __pyGenStop(__stop); } return __result; })(n));
pyStrJoin(", ", ((__gen_it) => { let __result = []; try { for (const x of __gen_it) { __result.push(pyStr(x)); } } catch (__stop) { throw __pyGenStop(__stop); } return __result; })(__pyEagerIter(xs, 1)));
pyStrJoin(sep, (function* (__gen_it) { try { for (const x of __gen_it) { yield x; } } catch (__stop) { throw __pyGenStop(__stop); } }).call(this, __pyEagerIter(xs)));
((__comp_it) => { const __result = []; { let __count8 = 1; for (const __item8 of __comp_it) { const __count8_at = __count8++; const i = __count8_at; const x = __item8; __result.push((typeof i === "number" && typeof x === "number" && (!Number.isInteger(i * x) || Number.isSafeInteger(i * x) && Number.isSafeInteger(i) && Number.isSafeInteger(x)) ? i * x + 0 : pyMul(i, x))); } }  return __result; })(pyForIter(xs, 1));
((__comp_it) => { const __result = []; { const __zip9_it0 = pyForIter(__comp_it[0], 1)[Symbol.iterator](), __zip9_it1 = pyForIter(__comp_it[1], 1)[Symbol.iterator](); for (;;) { const __zip9_r0 = __zip9_it0.next(); if (__zip9_r0.done) break; const __zip9_r1 = __zip9_it1.next(); if (__zip9_r1.done) break; const a = __zip9_r0.value; const b = __zip9_r1.value; __result.push((typeof a === "number" && typeof b === "number" && (!Number.isInteger(a + b) || Number.isSafeInteger(a + b) && Number.isSafeInteger(a) && Number.isSafeInteger(b)) ? a + b : pyAdd(a, b))); } }  return __result; })([xs, ys]);
((__gen_it) => { let __sum = 0; try { { const __zip10_it0 = pyForIter(__gen_it[0], 1)[Symbol.iterator](), __zip10_it1 = pyForIter(__gen_it[1])[Symbol.iterator](); try { for (;;) { const __zip10_r0 = __zip10_it0.next(); if (__zip10_r0.done) break; const __zip10_r1 = __zip10_it1.next(); if (__zip10_r1.done) break; const a = __zip10_r0.value; const __unpack11 = __pyUnpack(__zip10_r1.value, 2); const b = __unpack11[0]; const c = __unpack11[1]; __sum = pyAdd(__sum, (typeof a === "number" && typeof b === "number" && (!Number.isInteger(a * b) || Number.isSafeInteger(a * b) && Number.isSafeInteger(a) && Number.isSafeInteger(b)) ? a * b + 0 : pyMul(a, b))); } } finally { __zip10_it1.return?.(); } } } catch (__stop) { throw __pyGenStop(__stop); } return __sum; })([xs, make()]);
((__comp_it) => { const __result = []; for (const r of __comp_it) { { const __source12 = pyForIter(r, 1); { let __count13 = 0; for (const __item13 of __source12) { const __count13_at = __count13++; const c = __count13_at; const v = __item13; if (pyBool(v)) { __result.push(pyTuple(r, c)); } } } } }  return __result; })(pyForIter(rows, 1));
