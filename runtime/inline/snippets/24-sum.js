function pySum(iterable, start) {
  let acc = arguments.length > 1
    ? (start !== null && typeof start === "object" && Object.getPrototypeOf(start) === Object.prototype && Object.prototype.hasOwnProperty.call(start, "start") ? start.start : start)
    : 0;
  if (arguments.length === 2 && acc !== start) acc = acc === undefined ? 0 : acc;
  for (const x of pyForIter(iterable)) acc = pyAdd(acc, x);
  return acc;
}
pySum.__name__ = "sum";
pySum.__module__ = "builtins";
