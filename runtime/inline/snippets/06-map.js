function pyMap(fn, ...iterables) {
  if (iterables.length <= 1) {
    const out = [];
    for (const x of pyForIter(iterables[0])) out.push(fn(x));
    return out;
  }
  const its = iterables.map((it) => pyForIter(it)[Symbol.iterator]());
  const out = [];
  for (;;) {
    const args = [];
    for (const it of its) {
      const r = it.next();
      if (r.done) return out;
      args.push(r.value);
    }
    out.push(fn(...args));
  }
}
