// The Python `fractions` module.
// Not built yet: this module exports nothing so far.

//# sourceMappingURL=fractions.js.map
