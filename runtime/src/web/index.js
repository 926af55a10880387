// The web-platform helpers, each as a namespace.
export * as fetch from "./fetch.js";
export * as storage from "./storage.js";
export * as router from "./router.js";

//# sourceMappingURL=index.js.map
