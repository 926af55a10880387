function pyDivmod(a, b) {
  if ((__isFloat(a) || __isFloat(b)) && __numeric(a) && __numeric(b) && __reqNum(b) === 0) {
    throw new ZeroDivisionError("float divmod()");
  }
  return pyTuple(pyFloorDiv(a, b), pyMod(a, b));
}
