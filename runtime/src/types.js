// Python truthiness, any/all, and/or, and the container class re-exports.
// Not built yet: this module exports nothing so far.

//# sourceMappingURL=types.js.map
