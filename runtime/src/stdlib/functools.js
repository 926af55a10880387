// The Python `functools` module.
// Not built yet: this module exports nothing so far.

//# sourceMappingURL=functools.js.map
