// asyncio-style helpers over promises: a coroutine of compiled code is a
// promise, so gathering, sleeping and running are promise combinators.

const KW_MARK = Symbol.for("norva.kwargs");

// The keyword object of a call: the compiler's keyword binding hands the
// keywords over as a marked trailing object; a direct call from JavaScript
// passes a plain object with its own `return_exceptions`.
function keywordsOf(args) {
  const last = args.length > 0 ? args[args.length - 1] : undefined;
  if (last === null || typeof last !== "object" || Array.isArray(last) || typeof last.then === "function") return null;
  const proto = Object.getPrototypeOf(last);
  if (proto !== Object.prototype && proto !== null) return null;
  if (last[KW_MARK] !== true && !Object.hasOwn(last, "return_exceptions")) return null;
  args.pop();
  for (const key of Object.keys(last)) {
    if (key !== "return_exceptions") throw new TypeError(`gather() got an unexpected keyword argument '${key}'`);
  }
  return last;
}

// An async function's result whose `then` the host would follow comes
// boxed under this mark (the run-time's __pyAsyncReturn); a list of results
// holds the values themselves.
const AWAITED = Symbol.for("norva.awaited");

function unboxed(values) {
  for (let i = 0; i < values.length; i++) {
    const v = values[i];
    if (v !== null && typeof v === "object" && Object.hasOwn(v, AWAITED)) values[i] = v[AWAITED];
  }
  return values;
}

export function gather(...awaitables) {
  const kw = keywordsOf(awaitables);
  if (kw !== null && kw.return_exceptions) {
    return Promise.all(awaitables.map((a) => Promise.resolve(a).catch((err) => err))).then(unboxed);
  }
  return Promise.all(awaitables).then(unboxed);
}
// Keywords reach gather as one marked object after its awaitables.
gather.__pyparams__ = [];
gather.__pyva__ = true;
gather.__pykw__ = true;

export function sleep(seconds) {
  return new Promise((resolve) => setTimeout(resolve, seconds * 1000));
}

export function wait_first(...awaitables) {
  return Promise.race(awaitables);
}

export function gather_settled(...awaitables) {
  return Promise.allSettled(awaitables).then((outcomes) => {
    for (const o of outcomes) if (o.status === "fulfilled") o.value = unboxed([o.value])[0];
    return outcomes;
  });
}

export function ensure_future(value) {
  return Promise.resolve(value);
}

export function run(coro) {
  if (typeof coro === "function") return Promise.resolve().then(() => coro());
  return Promise.resolve(coro);
}

//# sourceMappingURL=asyncio.js.map
