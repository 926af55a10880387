// helpers: PyDict PyObject __PY_PLAIN_FN __pyArgc __pyAwaited __pyCall __pyCallError __pyCallKw __pyCallee __pyClass __pyClassCall __pyClassCallKw __pyClassMark __pyEffect __pyEffectArgs __pyIsInstance __pyKwArgs __pyMarkTuple __pyMethod __pyMethodKw __pyMethodOf __pyMissingArgs __pyNoInit __pyPlainNew __pyRangeCount __pyStarArg __pySuper __pyTypeSet __tupOf pyAdd pyAppend pyBoundMethod pyFilter pyFind pyForIter pyFormatFloat pyGetItem pyLen pyOr pyPrint pyPrintKw pyRange pySetOf pyStrSplit pyVars
let __mdef$17_y;
export class Point extends PyObject {
    constructor(a0, a1) { if (arguments.length !== 2 || !__pyPlainNew(new.target)) return super(...arguments); super(__pyNoInit).__init__(a0, a1); }
    __init__(x, y = __mdef$17_y) {
        if (x === undefined) __pyMissingArgs("Point.__init__", ["x"], 0);
        this.x = x;
    }
}
__pyClass(Point, []);
Point.__name__ = "Point";
Point.__module__ = "__main__";
__mdef$17_y = 0;
Point.__pyparams__ = ["x", "y"];
__cls1 = __pyClassMark(Point);
const __def$0_b = 1;
export function pair(a, b = __def$0_b) {
    if (a === undefined) __pyMissingArgs("pair", ["a"], 0);
    return a;
}
pair.__pyparams__ = ["a", "b"];
pair(1);
__pyCallError("pair() takes from 1 to 2 positional arguments but 3 were given", 1, 2, 3);
__pyCallError("pair() missing 1 required positional argument: 'a'");
__pyCallError("Point.__init__() takes from 2 to 3 positional arguments but 4 were given", 1, 2, 3);
f(x);
f?.(x);
__pyCallKw(f, [x], {k: 1});
(f == null ? undefined : __pyCallKw(f, [x], {k: 1}));
((__fn1) => __fn1 == null ? undefined : __pyCallKw(__fn1, [x], {k: 1}))(make());
__pyCallee(obj?.run)?.call(obj, ...__pyKwArgs(obj?.run, [1], {flag: x}));
__pyCallee(obj.run)?.call(obj, ...__pyKwArgs(obj.run, [], {flag: x}));
f(...pyForIter(xs));
f(...[1, 2]);
new Point(1, 2);
new Point(1, 2);
(Point == null ? undefined : new Point(1));
new Map([[1, 2]]);
new Date();
Number(x);
[1, 2].length;
pyLen(xs);
__pyRangeCount(x);
__pyRangeCount(1, x, 3);
pyLen(pyRange(...__pyStarArg(xs, "range")));
pyFormatFloat(1.5);
pyPrint(a, b);
pyPrint(pyFormatFloat(1.5), a);
pyPrintKw({end: ""}, a);
[];
new PyDict([]);
__pyIsInstance(x, ["int", "str"]);
__pyIsInstance(x, Point);
pyFilter(null, xs);
(() => { throw new Error("Norvaforge: vars() with no arguments is locals(), which is not supported yet (norvaforge-v3.x)"); })();
pyVars(obj);
import("./m.js");
(() => { throw new Error("Norvaforge: `import_module(...)` does not support keyword arguments (e.g. `package=`): it lowers to the native dynamic `import()`, which has no relative-import anchor. Pass one fully-resolved specifier as the only argument."); })();
super$();
__pySuper(B, self);
(({"<lambda>": () => 1})["<lambda>"])();
useEffect(__pyEffect(fn), []);
useEffect(...__pyEffectArgs(...pyForIter(args)));
useState(0);
__pyClassCall(Point, "method", [self, x]);
__pyClassCallKw(Point, "method", [self], {k: 1});
__pyMethod(obj, "run").call(obj, ...__pyKwArgs(obj.run, [1], {flag: x}));
((__recv2) => __pyMethod(__recv2, "run").call(__recv2, ...__pyKwArgs(__recv2.run, [], {flag: x})))(make());
__pyTypeSet.union(a, b);
__pyAwaited(await fetch(url));
__pyCall(pyGetItem(handlers, kind), [x]);
__pyCall(make(), [x]);
__pyCall(pyOr(a, () => b), [x]);
export function through_values(fn, items, ...args) {
    if (items === undefined) __pyMissingArgs("through_values", ["fn", "items"], fn === undefined ? 0 : 1);
    __pyMarkTuple(args);
    function local(v) {
        if (v === undefined) __pyMissingArgs("through_values.<locals>.local", ["v"], 0);
        return v;
    }
    local.__pyparams__ = ["v"];
    local.__qualname__ = "through_values.<locals>.local";
    let factory = Point;
    local(1);
    (typeof fn === "function" && (fn.prototype === undefined ? fn.__mro__ === undefined : fn[__PY_PLAIN_FN] === true) && !(fn.__pyparams__?.length < 1) ? fn(1) : __pyCall(fn, [1]));
    __pyCallKw(factory, [2], {y: 3});
    __pyCall((Array.isArray(items) && items.__getitem__ === undefined && items.length > 0 ? items[0] : pyGetItem(items, 0)), [...args]);
    __pyArgc(__pyMethod((__nt0 = obj), "callback"), __nt0, 1).call(__nt0, 1);
    ((__recv3) => __pyMethod(__recv3, "method").call(__recv3, ...__pyKwArgs(__recv3.method, [], {k: 2})))(pyBoundMethod(obj, "holder"));
    __pyMethodKw(obj, "find", [], {update: true}, pyFind);
    __pyMethodKw(items, "append", [1], {where: 0}, pyAppend);
    pyStrSplit("a,b", {sep: ","});
    return pair(fn);
    var __nt0;
}
through_values.__pyparams__ = ["fn", "items"];
through_values.__pyva__ = true;
export class Walker extends PyObject {
    constructor(a0) { if (arguments.length !== 1 || !__pyPlainNew(new.target)) return super(...arguments); super(__pyNoInit).__init__(a0); }
    __init__(steps) {
        if (steps === undefined) __pyMissingArgs("Walker.__init__", ["steps"], 0);
        this.steps = steps;
    }
    walk(n) {
        if (n === undefined) __pyMissingArgs("Walker.walk", ["n"], 0);
        return (__nt0 = (this != null && this[__cls2] === true && (__nt1 = this.steps) !== undefined ? __nt1 : pyBoundMethod(this, "steps")), typeof __nt0 === "number" && typeof n === "number" && (!Number.isInteger(__nt0 + n) || Number.isSafeInteger(__nt0 + n) && Number.isSafeInteger(__nt0) && Number.isSafeInteger(n)) ? __nt0 + n : pyAdd(__nt0, n));
        var __nt0, __nt1;
    }
}
__pyClass(Walker, []);
Walker.__name__ = "Walker";
Walker.__module__ = "__main__";
Walker.__pyparams__ = ["steps"];
Walker.prototype.walk.__pyparams__ = ["n"];
__cls2 = __pyClassMark(Walker);
__meth0 = Walker.prototype.walk;
export let walker = new Walker(2);
__pyArgc(__pyMethod(walker, "walk"), walker, 1).call(walker, 1);
pyPrint(pyBoundMethod(walker, "steps"));
export function walk_twice(w) {
    if (w === undefined) __pyMissingArgs("walk_twice", ["w"], 0);
    return __tupOf(2, (__nt0 = (w != null && ((__nt1 = w.walk) === __meth0) ? __nt1 : __pyArgc(__pyMethodOf(w, "walk", __nt1), w, 1)).call(w, 1), __nt1 = (w != null && ((__nt2 = w.walk) === __meth0) ? __nt2 : __pyArgc(__pyMethodOf(w, "walk", __nt2), w, 1)).call(w, 2), typeof __nt0 === "number" && typeof __nt1 === "number" && (!Number.isInteger(__nt0 + __nt1) || Number.isSafeInteger(__nt0 + __nt1) && Number.isSafeInteger(__nt0) && Number.isSafeInteger(__nt1)) ? __nt0 + __nt1 : pyAdd(__nt0, __nt1)), (w != null && w[__cls2] === true && (__nt0 = w.steps) !== undefined ? __nt0 : pyBoundMethod(w, "steps")));
    var __nt0, __nt1, __nt2;
}
walk_twice.__pyparams__ = ["w"];
var __meth0, __cls1, __cls2;
// compile errors:
// vars() with no arguments is locals(), which is not supported yet (norvaforge-v3.x)
// `import_module(...)` does not support keyword arguments (e.g. `package=`): it lowers to the native dynamic `import()`, which has no relative-import anchor. Pass one fully-resolved specifier as the only argument.
