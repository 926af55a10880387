function pyTuple(...items) {
  return Object.setPrototypeOf(items, __TupleArray.prototype);
}
