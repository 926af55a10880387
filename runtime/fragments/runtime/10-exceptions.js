// Unbound-name sentinel: a hoisted variable read before any assignment.
export const __UNBOUND = Symbol("unbound");
