import { __PY_PLAIN_FN, __pyCall, __pyJs, __pyLoopClose, __pyLoopIter } from "norva-runtime";

import { createElement } from "react";
import { component } from "norva-runtime/react";
export function Picker({items, pick, f} = {}) {
    let i;
    let rows = [];
    const __fa0 = items, __fi0 = __pyLoopIter(__fa0, 1);
    let __fs0 = 0;
    try { for (let __fk0 = 0, __fv0; __fi0 === null ? __fk0 < __fa0.length : (__fs0 = 1, !(__fv0 = __fi0.next()).done && !(__fs0 = 0)); ) {
        i = __fi0 === null ? __fa0[__fk0++] : __fv0.value;
        rows.push(createElement("li", {onClick: ((i) => ({"<lambda>": () => { return (typeof pick === "function" && (pick.prototype === undefined ? pick.__mro__ === undefined : pick[__PY_PLAIN_FN] === true) && !(pick.__pyparams__?.length < 1) ? pick(i) : __pyCall(pick, [i])); }})["<lambda>"])(i), onKeyDown: ((i) => ({"<lambda>": (e) => { return (typeof pick === "function" && (pick.prototype === undefined ? pick.__mro__ === undefined : pick[__PY_PLAIN_FN] === true) && !(pick.__pyparams__?.length < 2) ? pick(i, e) : __pyCall(pick, [i, e])); }})["<lambda>"])(i)}, __pyJs(i)));
    } } catch (__fe0) { __fs0 ||= 2; throw __fe0; } finally { __pyLoopClose(__fi0, __fs0); }
    return createElement("ul", null, ...rows, createElement("button", {onClick: __pyJs(({"<lambda>": (e) => { return (typeof f === "function" && (f.prototype === undefined ? f.__mro__ === undefined : f[__PY_PLAIN_FN] === true) && !(f.__pyparams__?.length < 1) ? f(e) : __pyCall(f, [e])); }})["<lambda>"])}, "plain"), createElement("button", {key: __pyJs(((__ld$1) => ({"<lambda>": (x = __ld$1) => x})["<lambda>"])(x))}, "key"), createElement("button", {onClick: __pyJs(({"<lambda>": () => { return (typeof f === "function" && (f.prototype === undefined ? f.__mro__ === undefined : f[__PY_PLAIN_FN] === true) ? f() : __pyCall(f, [])); }})["<lambda>"])}, "no params"));
}
