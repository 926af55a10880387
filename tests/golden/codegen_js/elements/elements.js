import { __pyCall, __pyCallee, __pyJs, __pyKwArgs, __pyMethod, __pyUnpack, pyAdd, pyBoundMethod, pyNormalizeStyle, pySeq } from "norva-runtime";

import { createElement } from "react";
import { useState } from "react";
import { component, nvx } from "norva-runtime/react";
import { motion } from "framer-motion";
import * as fm from "framer-motion";
export function Button({label, on_press = null} = {}) {
    return createElement("button", {className: "btn", onClick: __pyJs(on_press), "aria-pressed": false}, __pyJs(label));
}
function Panel(title, items, width, extra) {
    let count;
    let set_count;
    const __unpack0 = __pyUnpack(useState(0), 2);
    count = __unpack0[0];
    set_count = __unpack0[1];
    return createElement("div", {className: "panel"}, createElement("h2", {"aria-label": "Title", "data-test-id": "t", htmlFor: "x"}, __pyJs(title)), createElement(Button, {label: "Add", on_press: ({"<lambda>": () => { return __pyCall(set_count, [(typeof count === "number" && (!Number.isInteger(count + 1) || Number.isSafeInteger(count + 1) && Number.isSafeInteger(count)) ? count + 1 : pyAdd(count, 1))]); }})["<lambda>"], data_x: 1.5}), createElement("ul", null, ...pySeq(items, true).map((item) => createElement("li", {key: __pyJs(item)}, __pyJs(item)))), createElement("span", null, (1), (0.5), null, __pyJs(count), "text"), __pyJs(createElement(motion.div, {initial: ({"opacity": 0}), whileHover: __pyJs(extra)})), __pyJs(((__recv1) => __pyMethod(__recv1, "span").call(__recv1, ...__pyKwArgs(__recv1.span, [], {animate_to: 1})))(pyBoundMethod(fm, "motion"))), __pyJs(createElement("section", {className: "c"}, "curried child", createElement("span", null, "nested"))), createElement("p", {style: ({"fontSize": 12, "marginTop": __pyJs(width), ...extra})}), createElement("p", {style: pyNormalizeStyle(width)}), createElement("p", {style: pyNormalizeStyle(width)}), createElement("input", {_Proto_: 1, "écho": 2, ...extra}), createElement("hr", null));
}
Panel.__pyparams__ = ["title", "items", "width", "extra"];
