import { PyDict, __pyJs, __pyMissingArgs, __pyStarArg, pyNormalizeStyle, pyStr } from "norva-runtime";

import { createElement } from "react";
import * as React from "react";
export function build(items, u, i, k, v, props) {
    if (props === undefined) __pyMissingArgs("build", ["items", "u", "i", "k", "v", "props"], items === undefined ? 0 : u === undefined ? 1 : i === undefined ? 2 : k === undefined ? 3 : v === undefined ? 4 : 5);
    let a = createElement("ul", ({"className": "a", "data_id": 1, ...props}), ...__pyStarArg(items));
    let b = createElement("a", {"href": __pyJs(u), "data_id": 2, "style": ({"fontWeight": 700})}, "x", ...__pyStarArg(items));
    let c = (() => { throw new Error("Norvaforge: ambiguous createElement call: pass props EITHER as the 2nd positional dict (`create_element(tag, {\"on_click\": f}, *children)`) OR as keywords (`create_element(tag, *children, on_click=f)`), not both — a dict literal is not a valid React child, so mixing the forms would silently drop one props set."); })();
    let d = (() => { throw new Error("Norvaforge: createElement needs a tag or component as its first positional argument — keyword props alone (`create_element(on_click=...)`) have nothing to attach to."); })();
    let e = createElement("p", new PyDict([[k, v]]));
    let f = createElement("p", ({[`data-${pyStr(k)}`]: __pyJs(v), [pyStr(k)]: (1), "style": pyNormalizeStyle(props)}));
    let g = createElement("p");
    let h = createElement();
    let j = createElement("p", null, (2));
    let m = React.createElement("b", null, "t");
    let n = React.createElement("b", {"style": pyNormalizeStyle(props), ["__proto__"]: 1}, "t");
    let o = (() => { throw new Error("Norvaforge: ambiguous createElement call: pass props EITHER as the 2nd positional dict (`create_element(tag, {\"on_click\": f}, *children)`) OR as keywords (`create_element(tag, *children, on_click=f)`), not both — a dict literal is not a valid React child, so mixing the forms would silently drop one props set."); })();
    return [a, b, c, d, e, f, g, h, j, m, n, o];
}
build.__pyparams__ = ["items", "u", "i", "k", "v", "props"];
// compile errors:
// ambiguous createElement call: pass props EITHER as the 2nd positional dict (`create_element(tag, {"on_click": f}, *children)`) OR as keywords (`create_element(tag, *children, on_click=f)`), not both — a dict literal is not a valid React child, so mixing the forms would silently drop one props set.
// createElement needs a tag or component as its first positional argument — keyword props alone (`create_element(on_click=...)`) have nothing to attach to.
// ambiguous createElement call: pass props EITHER as the 2nd positional dict (`create_element(tag, {"on_click": f}, *children)`) OR as keywords (`create_element(tag, *children, on_click=f)`), not both — a dict literal is not a valid React child, so mixing the forms would silently drop one props set.
