// The norva.web.storage helpers.
// Not built yet: this module exports nothing so far.

//# sourceMappingURL=storage.js.map
