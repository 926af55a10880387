// The Python `collections` module.
// Not built yet: this module exports nothing so far.

//# sourceMappingURL=collections.js.map
