function pyBitNot(a, fctx) {
  if (a !== null && a !== undefined && typeof a.__invert__ === "function" && !__isPlainObj(a)) return a.__invert__();
  if (fctx || !__bitIntOk(a)) {
    throw new TypeError_("bad operand type for unary ~: '" + (fctx ? "float" : __pyTypeName(a)) + "'");
  }
  if (typeof a === "boolean") return a ? -2 : -1;
  if (__fits32(a)) return ~a;
  return __bigNorm(-__asBig(a) - 1n);
}
