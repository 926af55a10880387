// The Python `unicodedata` module.
// Not built yet: this module exports nothing so far.

//# sourceMappingURL=unicodedata.js.map
