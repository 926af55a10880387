// snake_case wrappers over the browser DOM.
// Not built yet: this module exports nothing so far.

//# sourceMappingURL=dom.js.map
