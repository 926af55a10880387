// helpers: ValueError __pyReraise pyBool
"use server";
"another string";
if (pyBool(a)) {
    f();
} else if (pyBool(b)) {
    k();
} else if (pyBool(c)) {
} else {
    h();
}
if (pyBool([1])) {
}
if (!(pyBool(x))) { throw Object.assign(new Error(), { name: "AssertionError" }); }
if (!(pyBool([]))) { throw Object.assign(new Error("empty lists are false"), { name: "AssertionError" }); }
throw __pyReraise();
throw Object.assign(new ValueError("bad"), { __cause__: err, __suppress_context__: true });
debugger;
(() => { throw new Error("Norvaforge: builtin 'breakpoint' is not supported yet (norvaforge-v3.x); previously this compiled to a bare JS identifier and crashed at runtime with ReferenceError"); })();
// compile errors:
// builtin 'breakpoint' is not supported yet (norvaforge-v3.x); previously this compiled to a bare JS identifier and crashed at runtime with ReferenceError
