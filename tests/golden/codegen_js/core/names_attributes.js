// helpers: PyDict __PY_OBJECT_METHODS __pySliceObj __pyTypeInt __pyTypeObject __tupOf pyBoundMethod pyFilter pyGetItem pyInt pyPrint pySlice pyType
"Module docstring.";
__pyTypeInt;
pyPrint;
pyFilter;
__pyTypeObject;
undefined;
"Module docstring.";
(() => { throw new Error("Norvaforge: builtin 'eval' is not supported yet (norvaforge-v3.x) — Norvaforge is an ahead-of-time compiler and does not run arbitrary Python at runtime; previously this compiled to a bare JS identifier and crashed at runtime with ReferenceError"); })();
(() => { throw new Error("Norvaforge: builtin 'open' is not supported yet (norvaforge-v3.x) — file I/O is host-specific; use JS interop (fetch, node:fs) instead; previously this compiled to a bare JS identifier and crashed at runtime with ReferenceError"); })();
(() => { throw new Error("Norvaforge: builtin 'input' is not supported yet (norvaforge-v3.x) — use JS interop (window.prompt in the browser) instead; previously this compiled to a bare JS identifier and crashed at runtime with ReferenceError"); })();
(() => { throw new Error("Norvaforge: `import_module` lowers to the native dynamic `import(...)` form and cannot be used as a value — only called directly, e.g. `await import_module(\"./mod.js\")`."); })();
pyBoundMethod(obj, "attr");
obj?.attr;
pyType(obj);
((__o) => __o?.__name__ ?? __o?.name)(obj);
pyBoundMethod(new PyDict([]), "get", 1);
pyBoundMethod(1, "real");
pyGetItem(xs, 0);
[1, 2, 3][0];
pyGetItem([1, 2, 3], 5);
pySlice(xs, 1, 2, null);
pySlice(xs, null, null, 2);
xs?.[0];
pyGetItem(m, __tupOf(2, __pySliceObj(1, 2, null), 3));
// compile errors:
// builtin 'eval' is not supported yet (norvaforge-v3.x) — Norvaforge is an ahead-of-time compiler and does not run arbitrary Python at runtime; previously this compiled to a bare JS identifier and crashed at runtime with ReferenceError
// builtin 'open' is not supported yet (norvaforge-v3.x) — file I/O is host-specific; use JS interop (fetch, node:fs) instead; previously this compiled to a bare JS identifier and crashed at runtime with ReferenceError
// builtin 'input' is not supported yet (norvaforge-v3.x) — use JS interop (window.prompt in the browser) instead; previously this compiled to a bare JS identifier and crashed at runtime with ReferenceError
// `import_module` lowers to the native dynamic `import(...)` form and cannot be used as a value — only called directly, e.g. `await import_module("./mod.js")`.
