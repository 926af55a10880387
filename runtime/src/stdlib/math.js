// The Python `math` module.
// Not built yet: this module exports nothing so far.

//# sourceMappingURL=math.js.map
