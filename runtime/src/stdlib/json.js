// The Python `json` module.
// Not built yet: this module exports nothing so far.

//# sourceMappingURL=json.js.map
