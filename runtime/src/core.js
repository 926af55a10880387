// Entry point for workers and hosts without browser globals.
export * from "./runtime.js";
export * from "./operators.js";
export * from "./types.js";
export * from "./classes.js";

//# sourceMappingURL=core.js.map
