// The norva.web.fetch helpers.
// Not built yet: this module exports nothing so far.

//# sourceMappingURL=fetch.js.map
