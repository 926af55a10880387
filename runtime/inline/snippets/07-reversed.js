function pyReversed(iterable) {
  const src = iterable instanceof Map ? iterable.keys() : iterable;
  return (typeof src[Symbol.iterator] === "function" ? Array.from(src) : Object.keys(src)).reverse();
}
