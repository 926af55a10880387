// The norva.web.router helpers.
// Not built yet: this module exports nothing so far.

//# sourceMappingURL=router.js.map
