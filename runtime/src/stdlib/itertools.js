// The Python `itertools` module. Every function checks its arguments and
// takes an iterator of its input when called, as Python does, and hands
// back an iterator that does the work lazily (a generator behind an open
// iterator; the combinatoric ones step by hand), so endless inputs such as
// count() work wherever Python's do. Produced tuples carry
// the tuple mark; sums use the run-time's `+`, predicates its truthiness,
// group keys its `==`.
import { ValueError, TypeError as TypeError_, pyForIter, __pyCallee, __pyTakeKw, __pyTypeName, __PY_FLOAT } from "../runtime.js";
import { pyAdd, pyEq, pyTuple, __TupleArray, __tupItems, __tupMark } from "../operators.js";
import { pyBool } from "../types.js";

// An iterator that nothing closes: a host loop that stops early (a `for`
// with `break`, `yield*`, destructuring) calls `return`, which here leaves
// the iterator as it was, so it goes on where it stopped when read again,
// as Python's iterators do. The module's own iterators are of this kind,
// and so is its view of every input.
class OpenIterator {
  constructor(it) {
    this.it = it;
  }
  next() {
    return this.it.next();
  }
  return(value) {
    return { value, done: true };
  }
  [Symbol.iterator]() {
    return this;
  }
}

// Python iteration of a value (dict keys, str code points; a dict or set
// changing size while it is walked raises).
function iterOf(x) {
  return new OpenIterator(pyForIter(x)[Symbol.iterator]());
}

function listOf(x) {
  return Array.from(pyForIter(x));
}

function isNone(v) {
  return v === null || v === undefined;
}

function isPlainObject(v) {
  return v !== null && typeof v === "object" && Object.getPrototypeOf(v) === Object.prototype;
}

// The keyword arguments of a call. Generated code binds keywords through
// the metadata set at the end of this module, so they arrive as the
// run-time's marked keyword carrier; a direct caller may instead end the
// arguments with a plain object that holds known keyword names only.
function takeKeywords(fname, args, names) {
  const before = args.length;
  let kw = __pyTakeKw(args);
  if (args.length === before) {
    const last = args[args.length - 1];
    const keys = isPlainObject(last) ? Object.keys(last) : [];
    if (keys.length > 0 && keys.every((k) => names.includes(k))) kw = args.pop();
  }
  for (const k of Object.keys(kw)) {
    if (!names.includes(k)) {
      throw new TypeError_(names.length === 0 ? fname + "() takes no keyword arguments"
        : "'" + k + "' is an invalid keyword argument for " + fname + "()");
    }
  }
  return kw;
}

// Binds positional and keyword arguments to `names` as Python binds them;
// the first `required` names must be given, at most `maxPos` by position.
function bind(fname, args, names, required, maxPos = names.length) {
  const kw = takeKeywords(fname, args, names);
  if (args.length > maxPos) {
    throw new TypeError_(fname + "() takes at most " + maxPos + " positional argument" + (maxPos === 1 ? "" : "s") + " (" +
      args.length + " given)");
  }
  const out = names.map((_, i) => args[i]);
  for (const [k, v] of Object.entries(kw)) {
    const i = names.indexOf(k);
    if (i < args.length) {
      throw new TypeError_("argument for " + fname + "() given by name ('" + k + "') and position (" + (i + 1) + ")");
    }
    out[i] = v;
  }
  for (let i = 0; i < required; i++) {
    if (i >= args.length && !Object.prototype.hasOwnProperty.call(kw, names[i])) {
      throw new TypeError_(fname + "() missing required argument '" + names[i] + "' (pos " + (i + 1) + ")");
    }
  }
  return out;
}

function noKeywords(fname, args) {
  takeKeywords(fname, args, []);
  return args;
}

// A Python int (bool included) as a Number, or null when `v` is not one.
function intValue(v) {
  if (typeof v === "boolean") return +v;
  if (typeof v === "number") return Number.isInteger(v) ? v : null;
  if (typeof v === "bigint") return Number(v);
  return null;
}

function countArg(v) {
  const n = intValue(v);
  if (n === null) throw new TypeError_("'" + __pyTypeName(v) + "' object cannot be interpreted as an integer");
  return n;
}

function nonNegativeR(r) {
  const n = countArg(r);
  if (n < 0) throw new ValueError("r must be non-negative");
  return n;
}

function* chainGen(iterables) {
  for (const it of iterables) for (const x of iterOf(it)) yield x;
}

export function chain(...iterables) {
  return new OpenIterator(chainGen(noKeywords("chain", iterables)));
}

function* chainFromGen(outer) {
  for (const it of outer) for (const x of iterOf(it)) yield x;
}

export function chain_from_iterable(iterable) {
  return new OpenIterator(chainFromGen(iterOf(iterable)));
}
chain.from_iterable = chain_from_iterable;

const SLICE_MAX = 9223372036854775807n;

// An islice bound: None, or an int in 0 ..= sys.maxsize.
function sliceIndex(v, message) {
  if (isNone(v)) return null;
  if (typeof v === "bigint" ? v < 0n || v > SLICE_MAX : intValue(v) === null || intValue(v) < 0) {
    throw new ValueError(message);
  }
  return intValue(v);
}

// Python's islice step by step: skip to the next wanted position, stop once
// the count reaches `stop` (consuming nothing past it), and after each item
// clamp the next wanted position to `stop`.
function* isliceGen(it, start, stop, step) {
  let next = start;
  let cnt = 0;
  for (;;) {
    while (cnt < next) {
      if (it.next().done) return;
      cnt++;
    }
    if (stop !== null && cnt >= stop) return;
    const r = it.next();
    if (r.done) return;
    cnt++;
    next += step;
    if (stop !== null && next > stop) next = stop;
    yield r.value;
  }
}

export function islice(iterable, ...args) {
  noKeywords("islice", args);
  if (args.length === 0 || args.length > 3) {
    throw new TypeError_("islice expected at most 4 arguments, got " + (args.length + 1));
  }
  const stopMessage = args.length === 1 ? "Stop argument for islice() must be None or an integer: 0 <= x <= sys.maxsize."
    : "Indices for islice() must be None or an integer: 0 <= x <= sys.maxsize.";
  const stop = sliceIndex(args.length === 1 ? args[0] : args[1], stopMessage);
  const start = args.length === 1 ? 0 : sliceIndex(args[0], stopMessage) ?? 0;
  const stepArg = args.length === 3 ? args[2] : null;
  let step = 1;
  if (!isNone(stepArg)) {
    step = intValue(stepArg);
    if (step === null || step <= 0) throw new ValueError("Step for islice() must be a positive integer or None.");
  }
  return new OpenIterator(isliceGen(iterOf(iterable), start, stop, step));
}

function* cycleGen(it) {
  const saved = [];
  for (const x of it) {
    saved.push(x);
    yield x;
  }
  if (saved.length === 0) return;
  for (;;) for (const x of saved) yield x;
}

export function cycle(iterable, ...rest) {
  noKeywords("cycle", rest);
  return new OpenIterator(cycleGen(iterOf(iterable)));
}

function* repeatGen(value, times) {
  if (times === null) for (;;) yield value;
  for (let i = 0; i < times; i++) yield value;
}

export function repeat(...args) {
  const [value, times] = bind("repeat", args, ["object", "times"], 1);
  return new OpenIterator(repeatGen(value, isNone(times) ? null : Math.max(0, countArg(times))));
}

function* countGen(n, step) {
  for (;;) {
    yield n;
    n = pyAdd(n, step);
  }
}

function isNumber(v) {
  return typeof v === "number" || typeof v === "bigint" || typeof v === "boolean" ||
    (v !== null && typeof v === "object" && (v[__PY_FLOAT] === true || (typeof v.__add__ === "function" && Object.getPrototypeOf(v) !== Object.prototype)));
}

export function count(...args) {
  const [start = 0, step = 1] = bind("count", args, ["start", "step"], 0);
  if (!isNumber(start) || !isNumber(step)) throw new TypeError_("a number is required");
  return new OpenIterator(countGen(start, step));
}

function* zipLongestGen(its, fill) {
  let active = its.length;
  if (active === 0) return;
  for (;;) {
    const row = [];
    for (let i = 0; i < its.length; i++) {
      const it = its[i];
      if (it === null) {
        row.push(fill);
        continue;
      }
      const r = it.next();
      if (r.done) {
        its[i] = null;
        if (--active === 0) return;
        row.push(fill);
      } else {
        row.push(r.value);
      }
    }
    yield pyTuple(...row);
  }
}

export function zip_longest(...iterables) {
  const kw = takeKeywords("zip_longest", iterables, ["fillvalue"]);
  return new OpenIterator(zipLongestGen(iterables.map(iterOf), kw.fillvalue ?? null));
}

function* accumulateGen(it, func, initial) {
  let total = initial;
  if (initial !== undefined) yield total;
  else {
    const r = it.next();
    if (r.done) return;
    total = r.value;
    yield total;
  }
  for (const x of it) {
    total = func === null ? pyAdd(total, x) : func(total, x);
    yield total;
  }
}

export function accumulate(...args) {
  const [iterable, func, initial] = bind("accumulate", args, ["iterable", "func", "initial"], 1, 2);
  return new OpenIterator(accumulateGen(iterOf(iterable), isNone(func) ? null : __pyCallee(func), isNone(initial) ? undefined : initial));
}

function* takewhileGen(pred, it) {
  for (const x of it) {
    if (!pyBool(pred(x))) return;
    yield x;
  }
}

export function takewhile(predicate, iterable, ...rest) {
  noKeywords("takewhile", rest);
  return new OpenIterator(takewhileGen(__pyCallee(predicate), iterOf(iterable)));
}

function* dropwhileGen(pred, it) {
  let dropping = true;
  for (const x of it) {
    if (dropping && pyBool(pred(x))) continue;
    dropping = false;
    yield x;
  }
}

export function dropwhile(predicate, iterable, ...rest) {
  noKeywords("dropwhile", rest);
  return new OpenIterator(dropwhileGen(__pyCallee(predicate), iterOf(iterable)));
}

function* compressGen(data, selectors) {
  for (;;) {
    const d = data.next();
    if (d.done) return;
    const s = selectors.next();
    if (s.done) return;
    if (pyBool(s.value)) yield d.value;
  }
}

export function compress(...args) {
  const [data, selectors] = bind("compress", args, ["data", "selectors"], 2);
  return new OpenIterator(compressGen(iterOf(data), iterOf(selectors)));
}

function* filterfalseGen(pred, it) {
  for (const x of it) if (!pyBool(pred === null ? x : pred(x))) yield x;
}

export function filterfalse(predicate, iterable, ...rest) {
  noKeywords("filterfalse", rest);
  return new OpenIterator(filterfalseGen(isNone(predicate) ? null : __pyCallee(predicate), iterOf(iterable)));
}

function* starmapGen(func, it) {
  for (const args of it) yield func(...listOf(args));
}

export function starmap(func, iterable, ...rest) {
  noKeywords("starmap", rest);
  return new OpenIterator(starmapGen(__pyCallee(func), iterOf(iterable)));
}

// The combinatoric iterators step by hand rather than through a generator
// behind an OpenIterator: each item is one call. They are open iterators
// too (closing one leaves it where it was) and name their Python type.
// Each keeps the items its positions select in `items` (storage for any
// value), and `advance()` moves the positions and rewrites only the items
// that changed; `next()` makes a tuple of the first `width` of them by one
// copy. They are row sources (`__pyRowSource`): a loop that takes every
// item apart into `width` names at once walks them through the run-time's
// `__pyUnpackWalk`, which calls `advance()` itself and hands the loop
// `items` to read, so no tuple is made per item. Both move the same
// positions, so the two kinds of reader may share one iterator.
class Combinatoric {
  next() {
    if (this.done || !this.advance()) {
      this.done = true;
      return { value: undefined, done: true };
    }
    // Made a tuple from the start: marking a copy changes its prototype,
    // which costs the engine a change of the array's shape per tuple.
    const width = this.width;
    const items = this.items;
    const t = new __TupleArray(width);
    for (let i = 0; i < width; i++) t[i] = items[i];
    return { value: t, done: false };
  }
  return(value) {
    return { value, done: true };
  }
  [Symbol.iterator]() {
    return this;
  }
}
Object.defineProperty(Combinatoric.prototype, "__pyRowSource", { value: true });

// Odometer order: the last position varies fastest.
class Product extends Combinatoric {
  static __name__ = "product";
  static __module__ = "itertools";
  constructor(pools) {
    super();
    this.pools = pools;
    this.width = pools.length;
    this.idx = pools.map(() => 0);
    this.done = pools.some((p) => p.length === 0);
    this.started = false;
    this.items = __tupItems();
    if (!this.done) for (const p of pools) this.items.push(p[0]);
  }
  advance() {
    if (!this.started) {
      this.started = true;
      return true;
    }
    const { pools, idx, items } = this;
    let i = pools.length - 1;
    while (i >= 0 && ++idx[i] === pools[i].length) {
      idx[i] = 0;
      items[i] = pools[i][0];
      i--;
    }
    if (i < 0) return false;
    items[i] = pools[i][idx[i]];
    return true;
  }
}

export function product(...iterables) {
  const kw = takeKeywords("product", iterables, ["repeat"]);
  const times = isNone(kw.repeat) ? 1 : countArg(kw.repeat);
  if (times < 0) throw new ValueError("repeat argument cannot be negative");
  const lists = iterables.map(listOf);
  const pools = [];
  for (let t = 0; t < times; t++) pools.push(...lists);
  return new Product(pools);
}

// r items chosen from one pool: none at all when r exceeds the pool.
class Selection extends Combinatoric {
  constructor(pool, r) {
    super();
    this.pool = pool;
    this.r = r;
    this.width = r;
    this.n = pool.length;
    this.done = r > this.n;
    this.started = false;
    this.items = __tupItems();
  }
}

// The positions are a permutation of the whole pool, its first r the item.
class Permutations extends Selection {
  static __name__ = "permutations";
  static __module__ = "itertools";
  constructor(pool, r) {
    super(pool, r);
    this.indices = pool.map((_, i) => i);
    this.cycles = [];
    if (!this.done) {
      for (let i = 0; i < r; i++) this.cycles.push(this.n - i);
      for (const x of pool) this.items.push(x);
    }
  }
  advance() {
    const { indices, cycles, items, r, n } = this;
    if (!this.started) {
      this.started = true;
      return true;
    }
    if (n === 0) return false;
    for (let i = r - 1; i >= 0; i--) {
      cycles[i]--;
      if (cycles[i] === 0) {
        // Rotate indices[i:] (and their items) left by one, in place.
        const first = indices[i];
        const firstItem = items[i];
        for (let j = i; j < n - 1; j++) {
          indices[j] = indices[j + 1];
          items[j] = items[j + 1];
        }
        indices[n - 1] = first;
        items[n - 1] = firstItem;
        cycles[i] = n - i;
      } else {
        const j = n - cycles[i];
        const t = indices[i];
        indices[i] = indices[j];
        indices[j] = t;
        const x = items[i];
        items[i] = items[j];
        items[j] = x;
        return true;
      }
    }
    return false;
  }
}

export function permutations(...args) {
  const [iterable, r] = bind("permutations", args, ["iterable", "r"], 1);
  const pool = listOf(iterable);
  return new Permutations(pool, isNone(r) ? pool.length : nonNegativeR(r));
}

class Combinations extends Selection {
  static __name__ = "combinations";
  static __module__ = "itertools";
  constructor(pool, r) {
    super(pool, r);
    this.indices = [];
    if (!this.done) {
      for (let i = 0; i < r; i++) {
        this.indices.push(i);
        this.items.push(pool[i]);
      }
    }
  }
  advance() {
    const { indices, items, pool, r, n } = this;
    if (!this.started) {
      this.started = true;
      return true;
    }
    let i = r - 1;
    while (i >= 0 && indices[i] === i + n - r) i--;
    if (i < 0) return false;
    items[i] = pool[++indices[i]];
    for (let j = i + 1; j < r; j++) items[j] = pool[(indices[j] = indices[j - 1] + 1)];
    return true;
  }
}

export function combinations(...args) {
  const [iterable, r] = bind("combinations", args, ["iterable", "r"], 2);
  return new Combinations(listOf(iterable), nonNegativeR(r));
}

function pick(pool, indices, r) {
  const items = __tupItems();
  for (let i = 0; i < r; i++) items.push(pool[indices[i]]);
  return __tupMark(items);
}

function* combinationsWithReplacementGen(pool, r) {
  const n = pool.length;
  if (n === 0 && r > 0) return;
  const indices = [];
  for (let i = 0; i < r; i++) indices.push(0);
  yield pick(pool, indices, r);
  for (;;) {
    let i = r - 1;
    while (i >= 0 && indices[i] === n - 1) i--;
    if (i < 0) return;
    const v = indices[i] + 1;
    for (let j = i; j < r; j++) indices[j] = v;
    yield pick(pool, indices, r);
  }
}

export function combinations_with_replacement(...args) {
  const [iterable, r] = bind("combinations_with_replacement", args, ["iterable", "r"], 2);
  return new OpenIterator(combinationsWithReplacementGen(listOf(iterable), nonNegativeR(r)));
}

// Each group is handed out as a complete list of its items.
function* groupbyGen(it, key) {
  let group = null;
  let current;
  for (const x of it) {
    const k = key === null ? x : key(x);
    if (group !== null && (k === current || pyEq(k, current))) {
      group.push(x);
      continue;
    }
    if (group !== null) yield pyTuple(current, group);
    current = k;
    group = [x];
  }
  if (group !== null) yield pyTuple(current, group);
}

export function groupby(...args) {
  const [iterable, key] = bind("groupby", args, ["iterable", "key"], 1);
  return new OpenIterator(groupbyGen(iterOf(iterable), isNone(key) ? null : __pyCallee(key)));
}

// The copies share one buffer of the items read so far; a copy reads the
// input only when it runs ahead of the others, so an endless input works.
function* teeGen(source, buffer) {
  for (let i = 0; ; i++) {
    if (i === buffer.length) {
      if (source.done) return;
      const r = source.it.next();
      if (r.done) {
        source.done = true;
        return;
      }
      buffer.push(r.value);
    }
    yield buffer[i];
  }
}

export function tee(iterable, ...rest) {
  noKeywords("tee", rest);
  const n = rest.length === 0 ? 2 : countArg(rest[0]);
  if (n < 0) throw new ValueError("n must be >= 0");
  const source = { it: iterOf(iterable), done: false };
  const buffer = [];
  const copies = [];
  for (let i = 0; i < n; i++) copies.push(new OpenIterator(teeGen(source, buffer)));
  return pyTuple(...copies);
}

function* pairwiseGen(it) {
  let r = it.next();
  if (r.done) return;
  let prev = r.value;
  for (r = it.next(); !r.done; r = it.next()) {
    yield pyTuple(prev, r.value);
    prev = r.value;
  }
}

export function pairwise(iterable, ...rest) {
  noKeywords("pairwise", rest);
  return new OpenIterator(pairwiseGen(iterOf(iterable)));
}

// Keyword calls from generated code bind through this metadata: no named
// parameters, any number of positional values, every keyword collected in
// the marked carrier that `takeKeywords` reads.
for (const fn of [chain, chain_from_iterable, islice, cycle, repeat, count, zip_longest, accumulate, takewhile, dropwhile,
  compress, filterfalse, starmap, product, permutations, combinations, combinations_with_replacement, groupby, tee,
  pairwise]) {
  fn.__pyparams__ = [];
  fn.__pyva__ = true;
  fn.__pykw__ = true;
}

//# sourceMappingURL=itertools.js.map
