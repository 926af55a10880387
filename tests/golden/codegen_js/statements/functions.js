export function plain(a, b) {
    if (b === undefined) __pyMissingArgs("plain", ["a", "b"], a === undefined ? 0 : 1);
    "Add two numbers.\n\n    Returns the sum.\n    ";
    return (typeof a === "number" && typeof b === "number" && (!Number.isInteger(a + b) || Number.isSafeInteger(a + b) && Number.isSafeInteger(a) && Number.isSafeInteger(b)) ? a + b : pyAdd(a, b));
}
plain.__pyparams__ = ["a", "b"];
plain.__doc__ = "Add two numbers.\n\nReturns the sum.\n";
const __def$0_items = [];
const __def$1_n = pyLen("abc");
export function defaults(items = __def$0_items, n = __def$1_n) {
    pyAppend(items, n);
    return items;
}
defaults.__pyparams__ = ["items", "n"];
export function star(...args) {
    const kw = __pyTakeKw(args);
    __pyMarkTuple(args);
    return args;
}
star.__pyparams__ = [];
star.__pykw__ = true;
star.__pyva__ = true;
const __def$2_flag = false;
export function kwonly(a, ...rest) {
    const __kwonly3 = __pyTakeKw(rest);
    __pyNoExtraKw(__kwonly3, "kwonly", ["key", "flag"]);
    if (a === undefined) __pyMissingArgs("kwonly", ["a"], 0);
    let key = __pyKwPop(__kwonly3, "key", "kwonly");
    let flag = __pyKwPop(__kwonly3, "flag", "kwonly", __def$2_flag);
    __pyMarkTuple(rest);
    return key;
}
kwonly.__pyparams__ = ["a"];
kwonly.__pykw__ = true;
kwonly.__pyva__ = true;
const __def$4_n = 1;
export function kwonly_catch(...args) {
    const kwargs = __pyTakeKw(args);
    let m = __pyKwPop(kwargs, "m", "kwonly_catch");
    let n = __pyKwPop(kwargs, "n", "kwonly_catch", __def$4_n);
    __pyMarkTuple(args);
    return kwargs;
}
kwonly_catch.__pyparams__ = [];
kwonly_catch.__pykw__ = true;
kwonly_catch.__pyva__ = true;
export function bare_star_args(...args) {
    __pyMarkTuple(args);
    return args;
}
bare_star_args.__pyparams__ = [];
bare_star_args.__pyva__ = true;
export async function* fetch_all(urls) {
    if (urls === undefined) __pyMissingArgs("fetch_all", ["urls"], 0);
    const __fa5 = urls, __fi5 = __pyLoopIter(__fa5, 1);
    let __fs5 = 0;
    try { for (let __fk5 = 0, __fv5; __fi5 === null ? __fk5 < __fa5.length : (__fs5 = 1, !(__fv5 = __fi5.next()).done && !(__fs5 = 0)); ) {
        const u = __fi5 === null ? __fa5[__fk5++] : __fv5.value;
        (yield u);
    } } catch (__fe5) { __fs5 ||= 2; throw __fe5; } finally { __pyLoopClose(__fi5, __fs5); }
}
fetch_all.__pyparams__ = ["urls"];
export function* gen() {
    try {
        (yield 1);
    } catch (__stop) {
        throw __pyGenStop(__stop);
    }
}
gen.__pyparams__ = [];
plain = function (x) {
    if (x === undefined) __pyMissingArgs("plain", ["x"], 0);
    return x;
};
plain.__pyparams__ = ["x"];
export function wrapped(default$) {
    if (default$ === undefined) __pyMissingArgs("wrapped", ["default"], 0);
    return default$;
}
wrapped.__pyparams__ = ["default"];
wrapped = __pyCall(other(1), [wrapped]);
wrapped = __pyCall(decorate, [wrapped]);
export function getStaticProps(ctx) {
    if (ctx === undefined) __pyMissingArgs("get_static_props", ["ctx"], 0);
    return ctx;
}
getStaticProps.__pyparams__ = ["ctx"];
export function outer() {
    function inner(v) {
        if (v === undefined) __pyMissingArgs("outer.<locals>.inner", ["v"], 0);
        return v;
    }
    inner.__pyparams__ = ["v"];
    inner.__qualname__ = "outer.<locals>.inner";
    return inner;
}
outer.__pyparams__ = [];
const __def$5_flag = false;
export function keyed(a, ...__extra) {
    const __kwonly6 = __pyTakeKw(__extra);
    __pyNoExtraKw(__kwonly6, "keyed", ["key", "flag"]);
    __pyNoExtraPos(__extra, __kwonly6, "keyed", 1, 1, ["key", "flag"]);
    if (a === undefined) __pyMissingArgs("keyed", ["a"], 0);
    let key = __pyKwPop(__kwonly6, "key", "keyed");
    let flag = __pyKwPop(__kwonly6, "flag", "keyed", __def$5_flag);
    return a;
}
keyed.__pyparams__ = ["a"];
keyed.__pykw__ = true;
keyed.__pyva__ = true;
const __def$7_c = 0;
export function ordered(a, b, c = __def$7_c, extra = {}) {
    if (b === undefined) __pyMissingArgs("ordered", ["a", "b"], a === undefined ? 0 : 1);
    return a;
}
ordered.__pyparams__ = ["a", "b", "c"];
ordered.__pykw__ = true;
ordered.__pyposonly__ = 2;
ordered.__pyposkw__ = true;
export function ordered_only(a, b) {
    if (b === undefined) __pyMissingArgs("ordered_only", ["a", "b"], a === undefined ? 0 : 1);
    return a;
}
ordered_only.__pyparams__ = ["a", "b"];
ordered_only.__pyposonly__ = 1;
__pyCallKw(keyed, [1], {key: 2});
__pyCallError("keyed() takes 1 positional argument but 2 were given", 1, 2);
__pyCallError("ordered_only() missing 1 required positional argument: 'b'", 1);
export function orbit(cr, ci, limit) {
    if (limit === undefined) __pyMissingArgs("orbit", ["cr", "ci", "limit"], cr === undefined ? 0 : ci === undefined ? 1 : 2);
    if ((typeof ci === "number" || __pyIsFloatBox(ci)) && (typeof cr === "number" || __pyIsFloatBox(cr))) {
        ci = +ci;
        cr = +cr;
        let zr2;
        let zr = 0;
        let zi = 0;
        {
            let __r_start_8 = 0;
            let __r_stop_8 = limit;
            if (!(Number.isSafeInteger(__r_start_8) && Number.isSafeInteger(__r_stop_8) && Number.isSafeInteger(__r_stop_8 - __r_start_8))) [__r_start_8, __r_stop_8] = __pyRangeBounds(__r_start_8, __r_stop_8, 1);
            for (let __ri_8 = __r_start_8; __ri_8 < __r_stop_8; __ri_8++) {
                let i = __ri_8;
                zr2 = (zr * zr);
                if (((zr2 + (zi * zi)) > 4)) {
                    return i;
                }
                zi = (((2 * zr) * zi) + ci);
                zr = ((zr2 - (zi * zi)) + cr);
            }
        }
        pyPrint(__pyF(zr));
        return limit;
    }
    let zr2;
    let zr = (__flt0 ??= Object.freeze(__pyF(0)));
    let zi = (__flt0 ??= Object.freeze(__pyF(0)));
    {
        let __r_start_9 = 0;
        let __r_stop_9 = limit;
        if (!(Number.isSafeInteger(__r_start_9) && Number.isSafeInteger(__r_stop_9) && Number.isSafeInteger(__r_stop_9 - __r_start_9))) [__r_start_9, __r_stop_9] = __pyRangeBounds(__r_start_9, __r_stop_9, 1);
        for (let __ri_9 = __r_start_9; __ri_9 < __r_stop_9; __ri_9++) {
            let i = __ri_9;
            zr2 = (typeof zr === "number" && (!Number.isInteger(zr * zr) || Number.isSafeInteger(zr * zr) && Number.isSafeInteger(zr)) ? zr * zr + 0 : pyMul(zr, zr));
            if ((__nt0 = (__nt1 = zr2, __nt2 = (typeof zi === "number" && (!Number.isInteger(zi * zi) || Number.isSafeInteger(zi * zi) && Number.isSafeInteger(zi)) ? zi * zi + 0 : pyMul(zi, zi)), typeof __nt1 === "number" && typeof __nt2 === "number" && (!Number.isInteger(__nt1 + __nt2) || Number.isSafeInteger(__nt1 + __nt2) && Number.isSafeInteger(__nt1) && Number.isSafeInteger(__nt2)) ? __nt1 + __nt2 : pyAdd(__nt1, __nt2)), typeof __nt0 === "number" ? __nt0 > 4 : pyGt(__nt0, (__flt1 ??= Object.freeze(__pyF(4)))))) {
                return i;
            }
            zi = (__nt0 = (__nt1 = (typeof zr === "number" ? (!Number.isInteger(2 * zr) ? 2 * zr : __pyF(2 * zr)) : pyMul((__flt2 ??= Object.freeze(__pyF(2))), zr, true)), typeof __nt1 === "number" && typeof zi === "number" && (!Number.isInteger(__nt1 * zi) || Number.isSafeInteger(__nt1 * zi) && Number.isSafeInteger(__nt1) && Number.isSafeInteger(zi)) ? __nt1 * zi + 0 : pyMul(__nt1, zi)), typeof __nt0 === "number" && typeof ci === "number" && (!Number.isInteger(__nt0 + ci) || Number.isSafeInteger(__nt0 + ci) && Number.isSafeInteger(__nt0) && Number.isSafeInteger(ci)) ? __nt0 + ci : pyAdd(__nt0, ci));
            zr = (__nt0 = (__nt1 = zr2, __nt2 = (typeof zi === "number" && (!Number.isInteger(zi * zi) || Number.isSafeInteger(zi * zi) && Number.isSafeInteger(zi)) ? zi * zi + 0 : pyMul(zi, zi)), typeof __nt1 === "number" && typeof __nt2 === "number" && (!Number.isInteger(__nt1 - __nt2) || Number.isSafeInteger(__nt1 - __nt2) && Number.isSafeInteger(__nt1) && Number.isSafeInteger(__nt2)) ? __nt1 - __nt2 : pySub(__nt1, __nt2)), typeof __nt0 === "number" && typeof cr === "number" && (!Number.isInteger(__nt0 + cr) || Number.isSafeInteger(__nt0 + cr) && Number.isSafeInteger(__nt0) && Number.isSafeInteger(cr)) ? __nt0 + cr : pyAdd(__nt0, cr));
        }
    }
    pyPrint(zr);
    return limit;
    var __nt0, __nt1, __nt2;
}
orbit.__pyparams__ = ["cr", "ci", "limit"];
export function shade(width, height) {
    if (height === undefined) __pyMissingArgs("shade", ["width", "height"], width === undefined ? 0 : 1);
    if ((typeof width === "number" || __pyIsFloatBox(width)) && typeof height === "number") {
        width = +width;
        let ci;
        let total = 0;
        {
            let __r_start_8 = 0;
            let __r_stop_8 = height;
            if (!(Number.isSafeInteger(__r_start_8) && Number.isSafeInteger(__r_stop_8))) [__r_start_8, __r_stop_8] = __pyRangeBounds(__r_start_8, __r_stop_8, 1);
            for (let __ri_8 = __r_start_8; __ri_8 < __r_stop_8; __ri_8++) {
                let y = __ri_8;
                ci = ((__nt0 = (2 * y), height === 0 ? pyDiv(__pyF(__nt0), height) : __nt0 / height) - 1);
                total = (total + (width === 0 ? pyDiv(__pyF(ci), width) : ci / width));
            }
        }
        return __pyF(total);
    }
    let ci;
    let total = (__flt0 ??= Object.freeze(__pyF(0)));
    {
        let __r_start_9 = 0;
        let __r_stop_9 = height;
        if (!(Number.isSafeInteger(__r_start_9) && Number.isSafeInteger(__r_stop_9) && Number.isSafeInteger(__r_stop_9 - __r_start_9))) [__r_start_9, __r_stop_9] = __pyRangeBounds(__r_start_9, __r_stop_9, 1);
        for (let __ri_9 = __r_start_9; __ri_9 < __r_stop_9; __ri_9++) {
            let y = __ri_9;
            ci = __pyF(__reqNum((__nt0 = (typeof y === "number" ? (!Number.isInteger(2 * y) ? 2 * y : __pyF(2 * y)) : pyMul((__flt2 ??= Object.freeze(__pyF(2))), y, true)), typeof __nt0 === "number" && typeof height === "number" && height !== 0 ? (!Number.isInteger(__nt0 / height) ? __nt0 / height : __pyF(__nt0 / height)) : pyDiv(__nt0, height))) - (1));
            total = (__nt0 = total, __nt1 = (typeof ci === "number" && typeof width === "number" && width !== 0 ? (!Number.isInteger(ci / width) ? ci / width : __pyF(ci / width)) : pyDiv(ci, width)), typeof __nt0 === "number" && typeof __nt1 === "number" && (!Number.isInteger(__nt0 + __nt1) || Number.isSafeInteger(__nt0 + __nt1) && Number.isSafeInteger(__nt0) && Number.isSafeInteger(__nt1)) ? __nt0 + __nt1 : pyIAdd(__nt0, __nt1));
        }
    }
    return total;
    var __nt0, __nt1;
}
shade.__pyparams__ = ["width", "height"];
export class Spring extends PyObject {
    stretch(k, n) {
        if (n === undefined) __pyMissingArgs("Spring.stretch", ["k", "n"], k === undefined ? 0 : 1);
        if ((typeof k === "number" || __pyIsFloatBox(k)) && typeof n === "number") {
            k = +k;
            let e = (n * k);
            return __pyF((__nt0 = Math.sqrt(e) + 0, __nt0 - __nt0 === 0 ? __nt0 : __reqNum(pyPow(__pyF(e), __pyF(0.5), true))));
        }
        let e = (__nt0 = pyFloat(n), typeof __nt0 === "number" && typeof k === "number" ? (!Number.isInteger(__nt0 * k) ? __nt0 * k : __pyF(__nt0 * k)) : pyMul(__nt0, k, true));
        return pyPow(e, 0.5, true);
        var __nt0;
    }
}
__pyClass(Spring, []);
Spring.__name__ = "Spring";
Spring.__module__ = "__main__";
Spring.prototype.stretch.__pyparams__ = ["k", "n"];
__cls1 = __pyClassMark(Spring);
__meth0 = Spring.prototype.stretch;
export function clamp_all(xs, lo, hi) {
    if (hi === undefined) __pyMissingArgs("clamp_all", ["xs", "lo", "hi"], xs === undefined ? 0 : lo === undefined ? 1 : 2);
    let best = hi;
    const __fa8 = xs, __fi8 = __pyLoopIter(__fa8, 1);
    let __fs8 = 0;
    try { for (let __fk8 = 0, __fv8; __fi8 === null ? __fk8 < __fa8.length : (__fs8 = 1, !(__fv8 = __fi8.next()).done && !(__fs8 = 0)); ) {
        const x = __fi8 === null ? __fa8[__fk8++] : __fv8.value;
        best = (__nt0 = best, __nt1 = x, __nt2 = (typeof lo === "number" && (!Number.isInteger(lo + 1) || Number.isSafeInteger(lo + 1) && Number.isSafeInteger(lo)) ? lo + 1 : pyAdd(lo, 1)), typeof __nt0 === "number" && typeof __nt1 === "number" && typeof __nt2 === "number" ? (__nt1 < __nt0 ? (__nt2 < __nt1 ? __nt2 : __nt1) : (__nt2 < __nt0 ? __nt2 : __nt0)) : pyMin(__nt0, __nt1, __nt2));
    } } catch (__fe8) { __fs8 ||= 2; throw __fe8; } finally { __pyLoopClose(__fi8, __fs8); }
    return __tupOf(2, best, (typeof lo === "number" && typeof hi === "number" ? (hi > lo ? hi : lo) : pyMax(lo, hi)));
    var __nt0, __nt1, __nt2;
}
clamp_all.__pyparams__ = ["xs", "lo", "hi"];
export function blend(a, b, t) {
    if (t === undefined) __pyMissingArgs("blend", ["a", "b", "t"], a === undefined ? 0 : b === undefined ? 1 : 2);
    if (Number.isInteger(a) && a <= 33554432 && a >= -33554432 && Number.isInteger(b) && b <= 33554432 && b >= -33554432 && Number.isInteger(t) && t <= 33554432 && t >= -33554432) {
        return __pyF(a + (((b - a) * t + 0) * 0.5));
    }
    return (__nt0 = a, __nt1 = (__nt2 = (__nt3 = (typeof b === "number" && typeof a === "number" && (!Number.isInteger(b - a) || Number.isSafeInteger(b - a) && Number.isSafeInteger(b) && Number.isSafeInteger(a)) ? b - a : pySub(b, a)), typeof __nt3 === "number" && typeof t === "number" && (!Number.isInteger(__nt3 * t) || Number.isSafeInteger(__nt3 * t) && Number.isSafeInteger(__nt3) && Number.isSafeInteger(t)) ? __nt3 * t + 0 : pyMul(__nt3, t)), typeof __nt2 === "number" ? (!Number.isInteger(__nt2 * 0.5) ? __nt2 * 0.5 : __pyF(__nt2 * 0.5)) : pyMul(__nt2, 0.5, true)), typeof __nt0 === "number" && typeof __nt1 === "number" && (!Number.isInteger(__nt0 + __nt1) || Number.isSafeInteger(__nt0 + __nt1) && Number.isSafeInteger(__nt0) && Number.isSafeInteger(__nt1)) ? __nt0 + __nt1 : pyAdd(__nt0, __nt1));
    var __nt0, __nt1, __nt2, __nt3;
}
function __raw$blend(a, b, t) {
    if (Number.isInteger(a) && a <= 33554432 && a >= -33554432 && Number.isInteger(b) && b <= 33554432 && b >= -33554432 && Number.isInteger(t) && t <= 33554432 && t >= -33554432) {
        return (a + (((b - a) * t + 0) * 0.5));
    }
    return __pyRawOf(blend(a, b, t));
}
blend.__pyparams__ = ["a", "b", "t"];
export function weigh(xs, t) {
    if (t === undefined) __pyMissingArgs("weigh", ["xs", "t"], xs === undefined ? 0 : 1);
    let near = (__nt0 = (__nt1 = __raw$blend(0, 1, t), typeof __nt1 === "number" ? (!Number.isInteger(__nt1 * 2) ? __nt1 * 2 : __pyF(__nt1 * 2)) : pyMul(__pyFromRaw(__nt1), 2)), typeof __nt0 === "number" ? __nt0 < 1.5 : pyLt(__nt0, 1.5));
    return __tupOf(3, ((__gen_it) => { let __sum = 0; try { const __fi8 = __pyLoopIter(__gen_it); let __fs8 = 0; try { for (let __fk8 = 0, __fv8; __fi8 === null ? __fk8 < __gen_it.length : (__fs8 = 1, !(__fv8 = __fi8.next()).done && !(__fs8 = 0)); ) { const x = __fi8 === null ? __gen_it[__fk8++] : __fv8.value; __sum = (__nt0 = __sum, __nt1 = (__nt2 = __raw$blend(x, 1, t), typeof __nt2 === "number" && typeof x === "number" ? (!Number.isInteger(__nt2 * x) ? __nt2 * x : __pyF(__nt2 * x)) : pyMul(__pyFromRaw(__nt2), x)), typeof __nt0 === "number" && typeof __nt1 === "number" && (!Number.isInteger(__nt0 + __nt1) || Number.isSafeInteger(__nt0 + __nt1) && Number.isSafeInteger(__nt0) && Number.isSafeInteger(__nt1)) ? __nt0 + __nt1 : pyAdd(__nt0, __nt1)); } } catch (__fe8) { __fs8 ||= 2; throw __fe8; } finally { __pyLoopClose(__fi8, __fs8); } } catch (__stop) { throw __pyGenStop(__stop); } var __nt0, __nt1, __nt2; return __sum; })(__pyEagerIter(xs, 1)), near, blend(t, t, t));
    var __nt0, __nt1;
}
weigh.__pyparams__ = ["xs", "t"];
var __flt0, __flt1, __flt2;
var __meth0, __cls1;
