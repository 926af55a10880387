// helpers: PyDict PyObject __PY_PLAIN_FN __pyArgc __pyAwaited __pyCall __pyCallError __pyCallKw __pyCallee __pyClass __pyClassCall __pyClassCallKw __pyClassMark __pyEffect __pyEffectArgs __pyIsInstance __pyKwArgs __pyMarkTuple __pyMethod __pyMethodKw __pyMissingArgs __pyRangeCount __pyStarArg __pySuper __pyTypeSet pyAppend pyBoundMethod pyFilter pyFind pyForIter pyFormatFloat pyGetItem pyLen pyOr pyPrint pyPrintKw pyRange pySetOf pyStrSplit pyVars
let __mdef$17_y;
export class Point extends PyObject {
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
__cls0 = __pyClassMark(Point);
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
pyRange(...__pyStarArg(xs, "range")).length;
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
var __cls0;
// compile errors:
// vars() with no arguments is locals(), which is not supported yet (norvaforge-v3.x)
// `import_module(...)` does not support keyword arguments (e.g. `package=`): it lowers to the native dynamic `import()`, which has no relative-import anchor. Pass one fully-resolved specifier as the only argument.
