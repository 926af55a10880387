function pyTuple(...items) {
  Object.defineProperty(items, "__pytuple__", { value: true, enumerable: false });
  return items;
}
