"Module documentation.";
throw new Error("Norvaforge: future feature braces is not defined");
export let name = "__main__";
pyPrint("__main__", name);
export function label(n) {
    if (n === undefined) __pyMissingArgs("label", ["n"], 0);
    return `${pyStr("__main__")}:${pyStr(n)}`;
}
label.__pyparams__ = ["n"];
throw new Error("Norvaforge: from __future__ imports must occur at the beginning of the file");
// compile errors:
// future feature braces is not defined
// from __future__ imports must occur at the beginning of the file
