// The Python `sys` module: a few constants. maxsize is an int beyond 2**53,
// so a BigInt; the float limits are boxed where integer-valued, so they
// print as floats.
import { __pyF } from "../operators.js";

export const maxsize = 9223372036854775807n;
export const float_info = Object.freeze({
  max: __pyF(Number.MAX_VALUE),
  min: 2.2250738585072014e-308,
  epsilon: Number.EPSILON,
});
export const version = "3.12 (Norvaforge)";

//# sourceMappingURL=sys.js.map
