export function area(self) {
    if (self === undefined) __pyMissingArgs("area", ["self"], 0);
    return (__nt0 = pyBoundMethod(self, "w"), __nt1 = pyBoundMethod(self, "h"), typeof __nt0 === "number" && typeof __nt1 === "number" && (!Number.isInteger(__nt0 * __nt1) || Number.isSafeInteger(__nt0 * __nt1) && Number.isSafeInteger(__nt0) && Number.isSafeInteger(__nt1)) ? __nt0 * __nt1 + 0 : pyMul(__nt0, __nt1));
    var __nt0, __nt1;
}
area.__pyparams__ = ["self"];
export let kind = pyType(3);
export let Rect = __pyTypeNew("__main__", "Rect", (__tup0 ??= pyTuple()), new PyDict([["area", area], ["unit", __pyFnMeta(({"<lambda>": (self) => 1})["<lambda>"], ["self"], false, false)], ["bare", __pyFnMeta(({"<lambda>": () => 0})["<lambda>"], [], false, false, "<lambda>")], ["w", 2], ["h", 3]]));
export let parts = __tupOf(3, "Pair", pyTuple(Rect), new PyDict([]));
export let Pair = __pyTypeNew("__main__", ...parts);
export let nothing = (() => { throw new Error("Norvaforge: type() takes 1 or 3 arguments"); })();
export let two = (() => { throw new Error("Norvaforge: type() takes 1 or 3 arguments"); })();
export let four = (() => { throw new Error("Norvaforge: type() takes 1 or 3 arguments"); })();
export function shadowed(type) {
    if (type === undefined) __pyMissingArgs("shadowed", ["type"], 0);
    return (typeof type === "function" && (type.prototype === undefined ? type.__mro__ === undefined : type[__PY_PLAIN_FN] === true) && !(type.__pyparams__?.length < 2) ? type(1, 2) : __pyCall(type, [1, 2]));
}
shadowed.__pyparams__ = ["type"];
var __tup0;
// compile errors:
// type() takes 1 or 3 arguments
// type() takes 1 or 3 arguments
// type() takes 1 or 3 arguments
