// The Python `heapq` module.
// Not built yet: this module exports nothing so far.

//# sourceMappingURL=heapq.js.map
