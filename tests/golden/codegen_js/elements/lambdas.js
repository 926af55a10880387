import { __pyCall, __pyJs, pyForIter } from "norva-runtime";

import { createElement } from "react";
import { component } from "norva-runtime/react";
export function Picker({items, pick, f} = {}) {
    let i;
    let rows = [];
    for (i of pyForIter(items, 1)) {
        rows.push(createElement("li", {onClick: ((i) => () => (typeof pick === "function" && pick.prototype === undefined && pick.__mro__ === undefined && !(pick.__pyparams__?.length < 1) ? pick(i) : __pyCall(pick, [i])))(i), onKeyDown: ((i) => (e) => (typeof pick === "function" && pick.prototype === undefined && pick.__mro__ === undefined && !(pick.__pyparams__?.length < 2) ? pick(i, e) : __pyCall(pick, [i, e])))(i)}, __pyJs(i)));
    }
    return createElement("ul", null, ...rows, createElement("button", {onClick: __pyJs((e) => (typeof f === "function" && f.prototype === undefined && f.__mro__ === undefined && !(f.__pyparams__?.length < 1) ? f(e) : __pyCall(f, [e])))}, "plain"), createElement("button", {key: __pyJs(((__ld$0) => (x = __ld$0) => x)(x))}, "key"), createElement("button", {onClick: __pyJs(() => (typeof f === "function" && f.prototype === undefined && f.__mro__ === undefined ? f() : __pyCall(f, [])))}, "no params"));
}
