// The Python `bisect` module.
// Not built yet: this module exports nothing so far.

//# sourceMappingURL=bisect.js.map
