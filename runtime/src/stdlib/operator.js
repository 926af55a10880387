// The Python `operator` module.
// Not built yet: this module exports nothing so far.

//# sourceMappingURL=operator.js.map
