// The Python `cmath` module.
// Not built yet: this module exports nothing so far.

//# sourceMappingURL=cmath.js.map
