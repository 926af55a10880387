// The standard-library modules, each as a namespace.
export * as math from "./math.js";
export * as json from "./json.js";
export * as itertools from "./itertools.js";
export * as functools from "./functools.js";
export * as collections from "./collections.js";
export * as random from "./random.js";
export * as datetime from "./datetime.js";
export * as re from "./re.js";
export * as decimal from "./decimal.js";
export * as fractions from "./fractions.js";
export * as copy from "./copy.js";
export * as string from "./string.js";
export * as heapq from "./heapq.js";
export * as bisect from "./bisect.js";
export * as sys from "./sys.js";

//# sourceMappingURL=index.js.map
