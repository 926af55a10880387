// The Python `decimal` module.
// Not built yet: this module exports nothing so far.

//# sourceMappingURL=decimal.js.map
