// The Python `operator` module: the run-time's operators as first-class
// functions, so reduce(operator.mul, xs) behaves like the infix form.
import { pyGetItem, pyContains, pyGetattr } from "../runtime.js";
import {
  pyAdd, pySub, pyMul, pyDiv, pyFloorDiv, pyMod, pyPow, pyNeg, pyPos, pyAbs, pyEq, pyNe, pyLt, pyLe, pyGt, pyGe, pyTuple,
} from "../operators.js";
import { pyBool } from "../types.js";

export function add(a, b) {
  return pyAdd(a, b);
}

export function sub(a, b) {
  return pySub(a, b);
}

export function mul(a, b) {
  return pyMul(a, b);
}

export function truediv(a, b) {
  return pyDiv(a, b);
}

export function floordiv(a, b) {
  return pyFloorDiv(a, b);
}

export function mod(a, b) {
  return pyMod(a, b);
}

export function pow(a, b) {
  return pyPow(a, b);
}

export function neg(a) {
  return pyNeg(a);
}

export function pos(a) {
  return pyPos(a);
}

export function abs(a) {
  return pyAbs(a);
}

export function eq(a, b) {
  return pyEq(a, b);
}

export function ne(a, b) {
  return pyNe(a, b);
}

export function lt(a, b) {
  return pyLt(a, b);
}

export function le(a, b) {
  return pyLe(a, b);
}

export function gt(a, b) {
  return pyGt(a, b);
}

export function ge(a, b) {
  return pyGe(a, b);
}

export function not_(a) {
  return !pyBool(a);
}

export function truth(a) {
  return pyBool(a);
}

export function getitem(obj, key) {
  return pyGetItem(obj, key);
}

export function contains(container, item) {
  return pyContains(container, item);
}

export function concat(a, b) {
  return pyAdd(a, b);
}

export function itemgetter(...keys) {
  if (keys.length === 1) return (obj) => pyGetItem(obj, keys[0]);
  return (obj) => pyTuple(...keys.map((k) => pyGetItem(obj, k)));
}

// A dotted name reads attribute after attribute; a missing one raises
// AttributeError, as in Python.
function readPath(obj, name) {
  let v = obj;
  for (const part of String(name).split(".")) v = pyGetattr(v, part);
  return v;
}

export function attrgetter(...names) {
  if (names.length === 1) return (obj) => readPath(obj, names[0]);
  return (obj) => pyTuple(...names.map((n) => readPath(obj, n)));
}

//# sourceMappingURL=operator.js.map
