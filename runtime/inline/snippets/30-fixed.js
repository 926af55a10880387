function pyFixed(x, prec) {
  if (typeof x === "string") {
    throw new ValueError("Unknown format code 'f' for object of type 'str'");
  }
  const n = Number(x);
  if (Number.isNaN(n)) return "nan";
  if (n === Infinity) return "inf";
  if (n === -Infinity) return "-inf";
  return (n < 0 || Object.is(n, -0) ? "-" : "") + __fixedHalfEven(Math.abs(n), Math.trunc(Number(prec)));
}

// --- str.format ------------------------------------------------------------------
