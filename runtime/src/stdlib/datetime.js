// The Python `datetime` module.
// Not built yet: this module exports nothing so far.

//# sourceMappingURL=datetime.js.map
