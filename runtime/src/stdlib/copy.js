// The Python `copy` module.
// Not built yet: this module exports nothing so far.

//# sourceMappingURL=copy.js.map
