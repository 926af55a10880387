function pyDivmod(a, b) {
  const floatA = typeof a === "number" && !Number.isInteger(a);
  const floatB = typeof b === "number" && !Number.isInteger(b);
  if ((floatA || floatB) && __numeric(a) && __numeric(b) && __reqNum(b) === 0) {
    throw new ZeroDivisionError("division by zero");
  }
  return pyTuple(pyFloorDiv(a, b), pyMod(a, b));
}
