// The Python `bisect` module: binary search and insertion in a sorted list,
// ordered by the run-time's `<`. `lo` and `hi` may come as keywords; a `key`
// is refused.
import { ValueError, TypeError as TypeError_, pyGetItem, pyLen } from "../runtime.js";
import { pyLt } from "../operators.js";

function isKeywords(v) {
  return v !== null && typeof v === "object" && Object.getPrototypeOf(v) === Object.prototype;
}

// [lo, hi] from the positional and keyword forms.
function bounds(a, lo, hi) {
  let kw = null;
  if (isKeywords(hi)) {
    kw = hi;
    hi = undefined;
  } else if (isKeywords(lo)) {
    kw = lo;
    lo = undefined;
  }
  if (kw !== null) {
    for (const k of Object.keys(kw)) {
      if (k === "lo") lo = kw.lo;
      else if (k === "hi") hi = kw.hi;
      else throw new TypeError_("'" + k + "' is an invalid keyword argument for this function");
    }
  }
  const low = lo === undefined || lo === null ? 0 : Number(lo);
  if (low < 0) throw new ValueError("lo must be non-negative");
  return [low, hi === undefined || hi === null ? (Array.isArray(a) ? a.length : Number(pyLen(a))) : Number(hi)];
}

// The item at i of a list, or of any other sequence (a range) by its own
// item access.
function at(a, i) {
  return Array.isArray(a) ? a[i] : pyGetItem(a, i);
}

export function bisect_right(a, x, lo, hi) {
  let [l, h] = bounds(a, lo, hi);
  while (l < h) {
    const mid = Math.floor((l + h) / 2);
    if (pyLt(x, at(a, mid))) h = mid;
    else l = mid + 1;
  }
  return l;
}

export function bisect_left(a, x, lo, hi) {
  let [l, h] = bounds(a, lo, hi);
  while (l < h) {
    const mid = Math.floor((l + h) / 2);
    if (pyLt(at(a, mid), x)) l = mid + 1;
    else h = mid;
  }
  return l;
}

export function insort_right(a, x, lo, hi) {
  a.splice(bisect_right(a, x, lo, hi), 0, x);
  return a;
}

export function insort_left(a, x, lo, hi) {
  a.splice(bisect_left(a, x, lo, hi), 0, x);
  return a;
}

export const bisect = bisect_right;
export const insort = insort_right;

//# sourceMappingURL=bisect.js.map
