import { __PY_PLAIN_FN, __pyCall, __pyJs, pyForIter } from "norva-runtime";

import { createElement } from "react";
import { component } from "norva-runtime/react";
export function Picker({items, pick, f} = {}) {
    let i;
    let rows = [];
    for (i of pyForIter(items, 1)) {
        rows.push(createElement("li", {onClick: ((i) => ({"<lambda>": () => (typeof pick === "function" && (pick.prototype === undefined ? pick.__mro__ === undefined : pick[__PY_PLAIN_FN] === true) && !(pick.__pyparams__?.length < 1) ? pick(i) : __pyCall(pick, [i]))})["<lambda>"])(i), onKeyDown: ((i) => ({"<lambda>": (e) => (typeof pick === "function" && (pick.prototype === undefined ? pick.__mro__ === undefined : pick[__PY_PLAIN_FN] === true) && !(pick.__pyparams__?.length < 2) ? pick(i, e) : __pyCall(pick, [i, e]))})["<lambda>"])(i)}, __pyJs(i)));
    }
    return createElement("ul", null, ...rows, createElement("button", {onClick: __pyJs(({"<lambda>": (e) => (typeof f === "function" && (f.prototype === undefined ? f.__mro__ === undefined : f[__PY_PLAIN_FN] === true) && !(f.__pyparams__?.length < 1) ? f(e) : __pyCall(f, [e]))})["<lambda>"])}, "plain"), createElement("button", {key: __pyJs(((__ld$0) => ({"<lambda>": (x = __ld$0) => x})["<lambda>"])(x))}, "key"), createElement("button", {onClick: __pyJs(({"<lambda>": () => (typeof f === "function" && (f.prototype === undefined ? f.__mro__ === undefined : f[__PY_PLAIN_FN] === true) ? f() : __pyCall(f, []))})["<lambda>"])}, "no params"));
}
