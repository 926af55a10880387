__pyChkGlobal(x, "x");
x = __UNBOUND;
__pyChkGlobal(a, "a");
a = __UNBOUND;
__pyChkGlobal(b, "b");
b = __UNBOUND;
pyDelattr(obj, "attr");
pyDelItem(items, 0);
pyDelSlice(items, 1, 3, null);
pyDelSlice(items, null, null, null);
pyDelItem(d, k);
const __match0 = command;
export let a = __UNBOUND;
export let first = __UNBOUND;
export let last = __UNBOUND;
export let name = __UNBOUND;
export let others = __UNBOUND;
export let py = __UNBOUND;
export let s = __UNBOUND;
export let x = __UNBOUND;
export let y = __UNBOUND;
if (pyEq(__match0, "quit")) {
    stop();
} else if (pyEq(__match0, 2)) {
    one();
} else if (__match0 == null) {
    nothing();
} else if (__match0 === true) {
    yes();
} else if (pyEq(__match0, pyBoundMethod(Color, "RED"))) {
    red();
} else if ((Array.isArray(__match0) && __match0.length === 2)) {
    x = __match0[0];
    y = __match0[1];
    pyPrint(__pyChkGlobal(x, "x"), __pyChkGlobal(y, "y"));
} else if ((Array.isArray(__match0) && __match0.length >= 2)) {
    first = __match0[0];
    others = __match0.slice(1, __match0.length - 1);
    last = __match0[__match0.length - 1];
    pyPrint(__pyChkGlobal(first, "first"), __pyChkGlobal(others, "others"), __pyChkGlobal(last, "last"));
} else if ((__match0 !== null && typeof __match0 === "object" && !Array.isArray(__match0) && (__match0 instanceof Map ? __match0.has("name") : ("name" in __match0)) && (__match0 instanceof Map ? __match0.has("age") : ("age" in __match0)) && pyEq((__match0 instanceof Map ? __match0.get("age") : __match0["age"]), 30))) {
    name = (__match0 instanceof Map ? __match0.get("name") : __match0["name"]);
    pyPrint(__pyChkGlobal(name, "name"));
} else if ((__match0 instanceof Point && pyEq(__pyMatchArg(__match0, Point, 0), 0))) {
    py = __pyMatchArg(__match0, Point, 1);
    pyPrint(__pyChkGlobal(py, "py"));
} else if ((__pyIsInstance(__match0, "str"))) {
    s = __match0;
    pyPrint(__pyChkGlobal(s, "s"));
} else if (((__pyIsInstance(__match0, "int")) || (__pyIsInstance(__match0, "float")))) {
    pyPrint("number");
} else if (((Array.isArray(__match0) && __match0.length === 1) || (Array.isArray(__match0) && __match0.length === 2))) {
    if ((Array.isArray(__match0) && __match0.length === 1)) {
        a = __match0[0];
    } else {
        a = __match0[0];
    }
    pyPrint(__pyChkGlobal(a, "a"));
} else if (true) {
    pyPrint("other");
}
const __match1 = value;
export let n = __UNBOUND;
export let other = __UNBOUND;
export let v = __UNBOUND;
__match1_done: {
    if ((Array.isArray(__match1) && __match1.length === 1)) {
        n = __match1[0];
        if (pyGt(__pyChkGlobal(n, "n"), 0)) {
            pyPrint(__pyChkGlobal(n, "n"));
            break __match1_done;
        }
    }
    if ((__match1 !== null && typeof __match1 === "object" && !Array.isArray(__match1) && (__match1 instanceof Map ? __match1.has("k") : ("k" in __match1)))) {
        v = (__match1 instanceof Map ? __match1.get("k") : __match1["k"]);
        if (pyBool(__pyChkGlobal(v, "v"))) {
            pyPrint(__pyChkGlobal(v, "v"));
            break __match1_done;
        }
    }
    if (true) {
        other = __match1;
        pyPrint(__pyChkGlobal(other, "other"));
    }
}
const __match2 = nothing;
if (true) {
}
pyPrint(__pyChkGlobal(name, "name"));
