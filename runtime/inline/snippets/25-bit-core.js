function __fits32(x) {
  return typeof x === "number" && Number.isInteger(x) && x <= 2147483647 && x >= -2147483647;
}

// A BigInt within the safe range becomes a number again.
function __bigNorm(big) {
  return big >= -9007199254740991n && big <= 9007199254740991n ? Number(big) : big;
}

function __asBig(x) {
  return typeof x === "bigint" ? x : typeof x === "boolean" ? (x ? 1n : 0n) : BigInt(x);
}

function __bitIntOk(x) {
  return typeof x === "bigint" || typeof x === "boolean" || (typeof x === "number" && Number.isInteger(x));
}
