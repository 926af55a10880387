// The Python `sys` module: a few constants and the standard streams.
// maxsize is an int beyond 2**53, so a BigInt; the float limits are boxed
// where integer-valued, so they print as floats.
import { SystemExit, TypeError as TypeError_, __pyTypeName } from "../runtime.js";
import { __pyF } from "../operators.js";

export const maxsize = 9223372036854775807n;
export const float_info = Object.freeze({
  max: __pyF(Number.MAX_VALUE),
  min: 2.2250738585072014e-308,
  epsilon: Number.EPSILON,
});
export const version = "3.12 (Norvaforge)";

// sys.exit() raises SystemExit; None, like no argument, gives one without
// args (its code is None).
export function exit(...args) {
  if (args.length > 1) throw new TypeError_("exit expected at most 1 argument, got " + args.length);
  throw args.length === 0 || args[0] === null ? new SystemExit() : new SystemExit(args[0]);
}

// sys.stdout and sys.stderr: text written as it is given. A host without
// process streams (a browser) gets whole lines through its console.
class TextStream {
  static __name__ = "TextIOWrapper";
  constructor(name, hostName, log) {
    this.name = name;
    Object.defineProperty(this, "host", { value: hostName, enumerable: false });
    Object.defineProperty(this, "log", { value: log, enumerable: false });
    Object.defineProperty(this, "pending", { value: "", writable: true, enumerable: false });
  }
  write(s) {
    if (typeof s !== "string") throw new TypeError_("write() argument must be str, not " + __pyTypeName(s));
    const host = typeof process !== "undefined" && process !== null ? process[this.host] : undefined;
    if (host && typeof host.write === "function") {
      host.write(s);
    } else {
      const lines = (this.pending + s).split("\n");
      this.pending = lines.pop();
      for (const line of lines) this.log(line);
    }
    let n = 0;
    for (const _ of s) n++;
    return n;
  }
  flush() {
    return null;
  }
  __repr__() {
    return "<_io.TextIOWrapper name='" + this.name + "' mode='w' encoding='utf-8'>";
  }
  toString() {
    return this.__repr__();
  }
}

export const stdout = new TextStream("<stdout>", "stdout", (line) => console.log(line));
export const stderr = new TextStream("<stderr>", "stderr", (line) => console.error(line));

//# sourceMappingURL=sys.js.map
