// Web entry of the run-time: the fetch, storage and router helpers.
// Not built yet: this module exports nothing so far.

//# sourceMappingURL=web.js.map
