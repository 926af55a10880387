import { __pyCall, __pyJs, pyForIter } from "norva-runtime";

import { createElement } from "react";
import { component } from "norva-runtime/react";
export function Picker({items, pick, f} = {}) {
    let i;
    let rows = [];
    for (i of pyForIter(items, 1)) {
        rows.push(createElement("li", {onClick: ((i) => () => __pyCall(pick, [i]))(i), onKeyDown: ((i) => (e) => __pyCall(pick, [i, e]))(i)}, __pyJs(i)));
    }
    return createElement("ul", null, ...rows, createElement("button", {onClick: __pyJs((e) => __pyCall(f, [e]))}, "plain"), createElement("button", {key: __pyJs(((__ld$0) => (x = __ld$0) => x)(x))}, "key"), createElement("button", {onClick: __pyJs(() => __pyCall(f, []))}, "no params"));
}
