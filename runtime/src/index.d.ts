// The values a compiled module hands to JavaScript and TypeScript callers,
// as the declarations the compiler writes name them. The package's helper
// functions are not declared: compiled code calls them, callers do not.

// A Python float whose value is whole (2.0, -0.0 as well) travels as this
// box, so that it stays a float and prints as one; any other float is a
// plain number. `Number(x)` or `x.valueOf()` gives the number.
export declare class PyFloat extends Number {
  constructor(value?: number);
  readonly __pyfloat__: true;
}

// Python's dict: a Map whose keys compare the way Python's do (1, 1.0 and
// true are one key; tuples compare by content). `d.get(k)`, not `d[k]`;
// `JSON.stringify` does not see its entries.
export declare class PyDict<K = any, V = any> extends Map<K, V> {
  constructor(source?: Map<K, V> | Iterable<readonly [K, V]> | { [key: string]: V } | null);
}

// Python's set (and frozenset): a Set whose members compare the way
// Python's do.
export declare class PySet<T = any> extends Set<T> {
  constructor(source?: Iterable<T> | null);
}
