// The Python `random` module.
// Not built yet: this module exports nothing so far.

//# sourceMappingURL=random.js.map
