export function f(xs, t, d, s, u) {
    if (u === undefined) __pyMissingArgs("f", ["xs", "t", "d", "s", "u"], xs === undefined ? 0 : t === undefined ? 1 : d === undefined ? 2 : s === undefined ? 3 : 4);
    let m = __UNBOUND;
    xs.push(1);
    pyAppend(u, 1);
    pyAppend(pyBoundMethod(u, "items"), 2);
    __pyArgc(__pyMethod(xs, "append"), xs, 2).call(xs, 1, 2);
    xs.splice(0, 0, 5);
    pyCopy(t);
    (xs.length = 0);
    /^\p{L}+$/u.test("abc");
    pyStrIsalpha(u);
    pyIsInteger(u);
    __pyArgc(__pyMethod(u, "is_integer"), u, 1).call(u, 1);
    s.toLowerCase();
    xs.reverse();
    pyStrReplaceSmart(s, "a", "b");
    __pyArgc(__pyMethod(s, "replace"), s, 2).call(s, new RegExp("a", "g"), "b");
    __pyArgc(__pyMethod(s, "replace"), s, 2).call(s, "a", ({"<lambda>": (m) => m})["<lambda>"]);
    pyListSort(xs);
    pyListSort(xs, {key: pyLen});
    __pyArgc(__pyMethod(xs, "sort"), xs, 1).call(xs, cmp);
    __pyArgc(__pyMethod((__nt0 = new Map()), "get"), __nt0, 1).call(__nt0, k);
    pyDictGet(d, "k", 0);
    __pyMethod(d, "pop", 1).call(d);
    __pyArgc(__pyMethod(u, "pop"), u, 3).call(u, 1, 2, 3);
    pyStrFormat("{a}", {a: 1});
    ((__oc0) => __oc0 == null ? undefined : ((__optrecv1) => __optrecv1 == null ? undefined : pyStrStrip(__optrecv1))(__oc0?.name))(u);
    ((__optrecv2) => __optrecv2 == null ? undefined : pyStrStrip(__optrecv2))(u);
    ((__optrecv3) => __optrecv3 == null ? undefined : pyStrStrip(__optrecv3))(u);
    ((__oc4) => __oc4 == null ? undefined : ((__optrecv5) => __optrecv5 == null ? undefined : pyIsInteger(__optrecv5))(__oc4?.b))(u);
    pyStrIsspace(u);
    [...s].every(__c => __c.charCodeAt(0) < 128);
    pyUpdate(u, d);
    __pyMethod(u, "unknown_method").call(u);
    pyListReverse(u);
    u.add(1);
    let n = pyAppend(xs, 1);
    m = pyExtend(xs, u);
    let r = pyListReverse(xs);
    let a = pySetAdd(u, 1);
    return [pyInsert(xs, 0, 1), pyClear(xs), pyOr(pyAppend(u, 2), () => n), ({"<lambda>": () => { return pyAppend(xs, 3); }})["<lambda>"]];
    var __nt0;
}
f.__pyparams__ = ["xs", "t", "d", "s", "u"];
export async function g(u) {
    if (u === undefined) __pyMissingArgs("g", ["u"], 0);
    const __coro = __pyCoroFrame();
    try {
        return __pyAsyncReturn((__pyCoroBack(await __pyCoroAway((async (__optrecv0) => __optrecv0 == null ? undefined : pyStrJoin(__optrecv0, __pyCoroAwaited(await __pyCoroAway(parts(), __coro), __coro)))(u), __coro), __coro)));
    } finally {
        __pyCoroLeave(__coro);
    }
}
g.__pyparams__ = ["u"];
export function render(options) {
    if (options === undefined) __pyMissingArgs("render", ["options"], 0);
    return __pyArgc(__pyMethod(options, "render", 1), options, 1).call(options, "x");
}
render.__pyparams__ = ["options"];
export function optional_links(xs, table) {
    if (table === undefined) __pyMissingArgs("optional_links", ["xs", "table"], xs === undefined ? 0 : 1);
    return [((__optrecv0) => __optrecv0 == null ? undefined : __pyMethod(__optrecv0, "map").call(__optrecv0, __pyTypeStr))(xs), ((__optrecv1) => __optrecv1 == null ? undefined : __pyMethod(__optrecv1, "render", 1).call(__optrecv1))(table), ((__optrecv2) => __optrecv2 == null ? undefined : pyCount(__optrecv2, 1))(xs)];
}
optional_links.__pyparams__ = ["xs", "table"];
