// asyncio-style helpers over promises.
// Not built yet: this module exports nothing so far.

//# sourceMappingURL=asyncio.js.map
