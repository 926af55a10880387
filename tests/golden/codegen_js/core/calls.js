// helpers: PyDict PyObject __pyCallKw __pyClass __pyClassCall __pyClassCallKw __pyEffect __pyEffectArgs __pyIsInstance __pyKwArgs __pySuper pyFilter pyForIter pyFormatFloat pyLen pyPrint pyPrintKw pySetUnion pyVars
export class Point extends PyObject {
}
__pyClass(Point, []);
Point.__name__ = "Point";
f(x);
f?.(x);
__pyCallKw(f, [x], {k: 1});
(f == null ? undefined : __pyCallKw(f, [x], {k: 1}));
((__fn0) => __fn0 == null ? undefined : __pyCallKw(__fn0, [x], {k: 1}))(make());
obj?.run(...__pyKwArgs(obj?.run, [1], {flag: x}));
obj.run?.(...__pyKwArgs(obj.run, [], {flag: x}));
f(...pyForIter(xs));
f(...[1, 2]);
new Point(1, 2);
new Point(...__pyKwArgs(Point, [1], {y: 2}));
(Point == null ? undefined : new Point(1));
new Map([[1, 2]]);
new Date();
Number(x);
[1, 2].length;
pyLen(xs);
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
(() => 1)();
useEffect(__pyEffect(fn), []);
useEffect(...__pyEffectArgs(...pyForIter(args)));
useState(0);
__pyClassCall(Point, "method", [self, x]);
__pyClassCallKw(Point, "method", [self], {k: 1});
obj.run(...__pyKwArgs(obj.run, [1], {flag: x}));
((__recv1) => __recv1.run(...__pyKwArgs(__recv1.run, [], {flag: x})))(make());
pySetUnion(a, b);
await fetch(url);
// compile errors:
// vars() with no arguments is locals(), which is not supported yet (norvaforge-v3.x)
// `import_module(...)` does not support keyword arguments (e.g. `package=`): it lowers to the native dynamic `import()`, which has no relative-import anchor. Pass one fully-resolved specifier as the only argument.
