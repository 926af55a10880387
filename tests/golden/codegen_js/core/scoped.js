// helpers: PyDict PySet __pyEagerAIter __pyEagerIter __pyFnMeta __pyGenStop __pyKwPop __pyMarkTuple __pyNoExtraKw __pyTakeKw __pyUnpack pyAdd pyBool pyForIter pyMul pySeq pyStr pySum
() => 0;
(x, y) => (typeof x === "number" && typeof y === "number" && (!Number.isInteger(x + y) || Number.isSafeInteger(x + y) && Number.isSafeInteger(x) && Number.isSafeInteger(y)) ? x + y : pyAdd(x, y));
((__ld$0, __ld$1) => (x = __ld$0, y = __ld$1) => x)(1, f());
__pyFnMeta((...args) => {
    __pyMarkTuple(args);
    return args;
}, [], false, true);
__pyFnMeta((...args) => {
    const __kwonly2 = __pyTakeKw(args);
    __pyNoExtraKw(__kwonly2, "<lambda>", ["key"]);
    let key = __pyKwPop(__kwonly2, "key", "<lambda>");
    __pyMarkTuple(args);
    return key;
}, [], true, true);
(let$) => let$;
(function* (__gen_it) { try { for (const x of __gen_it) { yield (typeof x === "number" && (!Number.isInteger(x * 2) || Number.isSafeInteger(x * 2) && Number.isSafeInteger(x)) ? x * 2 + 0 : pyMul(x, 2)); } } catch (__stop) { throw __pyGenStop(__stop); } }).call(this, __pyEagerIter(xs));
(function* (__gen_it) { try { for (const x of __gen_it) { if (pyBool(x)) { for (const y of pyForIter(ys, 1)) { yield x; } } } } catch (__stop) { throw __pyGenStop(__stop); } }).call(this, __pyEagerIter(xs));
(async function* (__gen_it) { for await (const x of __gen_it) { yield x; } }).call(this, __pyEagerAIter(xs));
pySeq(xs, true).map((x) => x);
new PySet(pySeq(xs, true).map((x) => x));
new PyDict(((__comp_it) => { const __result = []; for (const __item3 of __comp_it) { const __unpack4 = __pyUnpack(__item3, 2); const k = __unpack4[0]; const v = __unpack4[1]; __result.push([k, v]); }  return __result; })(pyForIter(items, 1)));
Object.fromEntries(((__comp_it) => { const __result = []; for (const __item5 of __comp_it) { const __unpack6 = __pyUnpack(__item5, 2); const k = __unpack6[0]; const v = __unpack6[1]; __result.push([`${pyStr(k)}`, v]); }  return __result; })(pyForIter(items, 1)));
((__gen_it) => { let __sum = 0; try { for (const x of __gen_it) { __sum = pyAdd(__sum, (typeof x === "number" && (!Number.isInteger(x * 2) || Number.isSafeInteger(x * 2) && Number.isSafeInteger(x)) ? x * 2 + 0 : pyMul(x, 2))); } } catch (__stop) { throw __pyGenStop(__stop); } return __sum; })(__pyEagerIter(xs, 1));
pySum((async function* (__gen_it) { for await (const x of __gen_it) { yield x; } }).call(this, __pyEagerAIter(xs)));
((__gen_it) => { let __sum = 0; try { for (const x of __gen_it) { if (pyBool(x)) { for (const y of pyForIter(ys, 1)) { __sum = pyAdd(__sum, x); } } } } catch (__stop) { throw __pyGenStop(__stop); } return __sum; })(__pyEagerIter(xs, 1));
