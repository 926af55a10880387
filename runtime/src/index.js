// Package entry point: every run-time helper and the React-layer helpers.
export * from "./runtime.js";
export * from "./operators.js";
export * from "./types.js";
export * from "./classes.js";
export { createPropTransformer, style, classes, component, nvx } from "./react.js";

//# sourceMappingURL=index.js.map
