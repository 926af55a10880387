// The class object model of compiled code.
// Not built yet: this module exports nothing so far.

//# sourceMappingURL=classes.js.map
