import { pyBitOr } from "./operators.js";

// Set operations the compiler writes at a call site, in front of the
// general operators: each takes the common case (a set or frozenset of the
// run-time's own, no dunder of a class) through the set's own copy and add,
// and hands anything else to the operator, which decides as Python does.

// `s | {x}`: the set with one more item, as the operator would give it (a
// plain set, or a frozenset from a frozenset) without making the display's
// set first.
export function __pySetWith(s, x) {
  if (s instanceof PySet && s.__or__ === undefined) {
    if (s[__PY_FROZEN] === true && s.constructor === PySet) {
      const out = new __PyFrozenSet(s);
      PySet.prototype.add.call(out, x);
      return out;
    }
    const out = new PySet(s);
    out.add(x);
    return __pySetResult(s, out);
  }
  return pyBitOr(s, new PySet([x]));
}
