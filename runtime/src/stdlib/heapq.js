// The Python `heapq` module: a binary min-heap kept in a list, ordered by
// the run-time's `<` (so tuples compare element by element).
import {
  IndexError, TypeError, pyLen, pySeq, __pyCallee, __pyKeywordArg as keyword, __pyTypeName, __PY_TUPLE,
} from "../runtime.js";
import { __TupleArray, __pyAsIndexInt, pyEq, pyGe, pyLt, pyNeg } from "../operators.js";

// The heap functions work on a list (or a list subclass) only, as Python's
// do: anything else is refused by name before it is touched.
function checkList(fn, argument, heap) {
  if (Array.isArray(heap) && heap[__PY_TUPLE] !== true) return;
  const kind = heap === null || heap === undefined ? "None" : __pyTypeName(heap);
  throw new TypeError(fn + "() argument" + argument + " must be list, not " + kind);
}

// `a < b` between two heap entries. Numbers, and plain tuples or lists
// told apart by their number items (the usual `(priority, item)` entry,
// `(cost, (x, y))` on a tie), are ordered at once; any other case (an item
// of another kind or a NaN deciding, a float that is whole, an int past
// 2**53, a tuple subclass, an object with its own `__lt__`) is the
// run-time's `<`, which gives the same answer.
function heapLt(a, b) {
  if (typeof a === "number" && typeof b === "number") return a < b;
  const r = heapOrder(a, b, 2);
  return r === 2 ? pyLt(a, b) : r < 0;
}

// -1, 0 or 1 as the plain sequence a is below, equal to or above b when
// number items decide (tuples nested `depth - 1` deep are walked too);
// 2 when anything else would have to.
function heapOrder(a, b, depth) {
  if (!Array.isArray(a) || !Array.isArray(b)) return 2;
  // The class read as a property: asking for the prototype is a call into
  // the engine's runtime each time until the code is optimised.
  const cls = a.constructor;
  if ((cls !== __TupleArray && cls !== Array) || b.constructor !== cls) return 2;
  const n = a.length < b.length ? a.length : b.length;
  for (let i = 0; i < n; i++) {
    const x = a[i];
    const y = b[i];
    if (typeof x === "number" && typeof y === "number") {
      if (x === y) continue;
      return x < y ? -1 : x > y ? 1 : 2;
    }
    if (depth === 1) return 2;
    const r = heapOrder(x, y, depth - 1);
    if (r !== 0) return r;
  }
  return a.length === b.length ? 0 : a.length < b.length ? -1 : 1;
}

// Move the item at `pos` up toward `start` while it is smaller than its parent.
function siftDown(heap, start, pos) {
  const item = heap[pos];
  while (pos > start) {
    const parentPos = (pos - 1) >> 1;
    const parent = heap[parentPos];
    if (!heapLt(item, parent)) break;
    heap[pos] = parent;
    pos = parentPos;
  }
  heap[pos] = item;
}

// Move the smaller child up until a leaf is reached, then sift the item back.
function siftUp(heap, pos) {
  const end = heap.length;
  const start = pos;
  const item = heap[pos];
  let child = 2 * pos + 1;
  while (child < end) {
    const right = child + 1;
    if (right < end && !heapLt(heap[child], heap[right])) child = right;
    heap[pos] = heap[child];
    pos = child;
    child = 2 * pos + 1;
  }
  heap[pos] = item;
  siftDown(heap, start, pos);
}

export function heappush(heap, item) {
  checkList("heappush", " 1", heap);
  heap.push(item);
  siftDown(heap, 0, heap.length - 1);
  return null;
}

export function heappop(heap) {
  checkList("heappop", "", heap);
  if (heap.length === 0) throw new IndexError("index out of range");
  const last = heap.pop();
  if (heap.length === 0) return last;
  const top = heap[0];
  heap[0] = last;
  siftUp(heap, 0);
  return top;
}

export function heapreplace(heap, item) {
  checkList("heapreplace", " 1", heap);
  if (heap.length === 0) throw new IndexError("index out of range");
  const top = heap[0];
  heap[0] = item;
  siftUp(heap, 0);
  return top;
}

export function heappushpop(heap, item) {
  checkList("heappushpop", " 1", heap);
  if (heap.length > 0 && heapLt(heap[0], item)) {
    const top = heap[0];
    heap[0] = item;
    siftUp(heap, 0);
    return top;
  }
  return item;
}

export function heapify(x) {
  checkList("heapify", "", x);
  for (let i = (x.length >> 1) - 1; i >= 0; i--) siftUp(x, i);
  return null;
}


// How many elements select() keeps, n checked as Python's module checks it
// and in its order: n == 1 takes the smallest (or largest) one; else n is
// compared with the iterable's length when it has one and is then a slice
// bound, or is taken as a count once the iterable is opened (negated first
// for the largest, as Python's counts down to -n).
function selectCount(n, iterable, descending) {
  if (pyEq(n, 1)) return [1, pySeq(iterable)];
  let size = null;
  try {
    size = pyLen(iterable);
  } catch (e) {
    if (!(e instanceof TypeError)) throw e;
  }
  if (size !== null && pyGe(n, size)) {
    const items = pySeq(iterable);
    try {
      return [Number(__pyAsIndexInt(n)), items];
    } catch (e) {
      if (!(e instanceof TypeError)) throw e;
      throw new TypeError("slice indices must be integers or None or have an __index__ method");
    }
  }
  const items = pySeq(iterable);
  if (descending) return [-Number(__pyAsIndexInt(pyNeg(n))), items];
  return [Number(__pyAsIndexInt(n)), items];
}

// The first n elements by key (largest first when `descending`); ties keep
// their input order.
function select(n, iterable, options, descending) {
  const key = __pyCallee(keyword(options, "key"));
  const [count, items] = selectCount(n, iterable, descending);
  if (count <= 0) return [];
  const decorated = items.map((v, i) => [key === undefined || key === null ? v : key(v), i, v]);
  decorated.sort((a, b) => {
    if (descending ? pyLt(b[0], a[0]) : pyLt(a[0], b[0])) return -1;
    if (descending ? pyLt(a[0], b[0]) : pyLt(b[0], a[0])) return 1;
    return a[1] - b[1];
  });
  return decorated.slice(0, count).map((d) => d[2]);
}

export function nlargest(n, iterable, options) {
  return select(n, iterable, options, true);
}

export function nsmallest(n, iterable, options) {
  return select(n, iterable, options, false);
}

export function* merge(...iterables) {
  let options;
  const last = iterables[iterables.length - 1];
  if (last !== null && typeof last === "object" && typeof last[Symbol.iterator] !== "function" &&
      (Object.prototype.hasOwnProperty.call(last, "key") || Object.prototype.hasOwnProperty.call(last, "reverse"))) {
    options = iterables.pop();
  }
  const key = __pyCallee(keyword(options, "key"));
  const all = [];
  for (const it of iterables) for (const v of pySeq(it)) all.push([key === undefined || key === null ? v : key(v), all.length, v]);
  all.sort((a, b) => (pyLt(a[0], b[0]) ? -1 : pyLt(b[0], a[0]) ? 1 : a[1] - b[1]));
  if (keyword(options, "reverse") === true) all.reverse();
  for (const d of all) yield d[2];
}

//# sourceMappingURL=heapq.js.map
