// A retry decorator with tenacity-style helpers.
// Not built yet: this module exports nothing so far.

//# sourceMappingURL=tenacity.js.map
