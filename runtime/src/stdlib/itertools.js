// The Python `itertools` module.
// Not built yet: this module exports nothing so far.

//# sourceMappingURL=itertools.js.map
