// The Python `sys` module.
// Not built yet: this module exports nothing so far.

//# sourceMappingURL=sys.js.map
