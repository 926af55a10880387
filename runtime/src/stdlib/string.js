// The Python `string` module.
// Not built yet: this module exports nothing so far.

//# sourceMappingURL=string.js.map
