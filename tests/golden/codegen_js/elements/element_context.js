import { ValueError, __pyChain, __pyExcOf, __pyHandleFrom, __pyHandleTo, __pyJs, __pyKwArgs, __pyLoopClose, __pyLoopIter, __pyMissingArgs, __pyQuietBack, __pyQuietFrom, __pyQuietTo, __pyStarArg, pyBool, pySeq } from "norva-runtime";

import { createElement, Fragment } from "react";
import { component } from "norva-runtime/react";
export function label(text) {
    if (text === undefined) __pyMissingArgs("label", ["text"], 0);
    return text;
}
label.__pyparams__ = ["text"];
function Plain(name) {
    return createElement("div", null, "hello ", __pyJs(name));
}
Plain.__pyparams__ = ["name"];
export function OnlyComponents() {
    return new Card(...__pyKwArgs(Card, [], {title: "x"}));
}
OnlyComponents.__pyparams__ = [];
function Looping(xs) {
    const __fa0 = xs, __fi0 = __pyLoopIter(__fa0, 1);
    let __fs0 = 0;
    try { for (let __fk0 = 0, __fv0; __fi0 === null ? __fk0 < __fa0.length : (__fs0 = 1, !(__fv0 = __fi0.next()).done && !(__fs0 = 0)); ) {
        const x = __fi0 === null ? __fa0[__fk0++] : __fv0.value;
        if (pyBool(x)) {
            return createElement("span", null, __pyJs(x));
        }
    } } catch (__fe0) { __fs0 ||= 2; throw __fe0; } finally { __pyLoopClose(__fi0, __fs0); }
    return null;
}
Looping.__pyparams__ = ["xs"];
export function Guarded() {
    const __quiet_0 = __pyQuietFrom(ValueError);
    try {
        return __pyQuietBack(__quiet_0, (() => { throw new Error("Norvaforge: `div` is an intrinsic HTML/SVG element tag, only available inside @component/@nvx — decorate this function with @nvx, or `div` is undefined here"); })());
    } catch (__exc) {
        __pyQuietTo(__quiet_0);
        __exc = __pyExcOf(__exc);
        const __handled_before = __pyHandleFrom(__exc);
        try {
            if (__exc != null && ((__exc.name === "ValueError" || __exc.name === "UnicodeEncodeError" || __exc.name === "UnicodeDecodeError") || __exc instanceof ValueError)) {
                return null;
            } else {
                throw __exc;
            }
        } catch (__ctx) {
            throw __pyChain(__ctx, __exc);
        } finally {
            __pyHandleTo(__handled_before);
        }
    }
}
Guarded.__pyparams__ = [];
export function helper() {
    return (() => { throw new Error("Norvaforge: `div` is an intrinsic HTML/SVG element tag, only available inside @component/@nvx — decorate this function with @nvx, or `div` is undefined here"); })();
}
helper.__pyparams__ = [];
export function Form({error} = {}) {
    if (pyBool(error)) {
        throw new ValueError("bad form");
    }
    function row(text) {
        if (text === undefined) __pyMissingArgs("Form.<locals>.row", ["text"], 0);
        return createElement("li", null, __pyJs(text));
    }
    row.__pyparams__ = ["text"];
    row.__qualname__ = "Form.<locals>.row";
    return createElement(Fragment, null, createElement("label", null, "Name"), __pyJs(row("a")), __pyJs(createElement(Form.Field, null)), ...__pyStarArg(extra_children()));
}
export function Labelled() {
    return createElement("label", null, "Name");
}
export function Table({rows} = {}) {
    return createElement("table", null, createElement("tbody", null, ...pySeq(rows, true).map((r) => createElement("tr", null, createElement("td", null, __pyJs(r))))), __pyJs(new Map()), __pyJs(new Date(0)));
}
// compile errors:
// `div` is an intrinsic HTML/SVG element tag, only available inside @component/@nvx — decorate this function with @nvx, or `div` is undefined here
// `div` is an intrinsic HTML/SVG element tag, only available inside @component/@nvx — decorate this function with @nvx, or `div` is undefined here
// `label` collides with the HTML intrinsic element tag inside @component/@nvx; your binding of `label` is shadowed — rename it (or use a Capitalized component name)
