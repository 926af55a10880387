// The Python `re` module.
// Not built yet: this module exports nothing so far.

//# sourceMappingURL=re.js.map
