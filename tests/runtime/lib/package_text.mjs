// Reads the four helper modules the way the compiler's inline mode cuts
// declarations out of them: a declaration starts at a column-0 line that,
// after an optional "export " and "async ", begins with function*, function,
// class, const or let followed by an identifier.
import { pkgText } from "./harness.mjs";
import { declarationName } from "./declaration_name.mjs";

export { declarationName };

export const HELPER_MODULES = ["runtime.js", "operators.js", "types.js", "classes.js"];

export function moduleLines(file) {
  return pkgText(`src/${file}`).split("\n").slice(0, -1);
}

// [{file, name, line}] for every declaration of the four modules, in order.
export function declarations() {
  const out = [];
  for (const file of HELPER_MODULES) {
    moduleLines(file).forEach((line, i) => {
      const name = declarationName(line);
      if (name) out.push({ file, name, line: i + 1 });
    });
  }
  return out;
}

// Names a module exports: exported declarations and `export { ... }` lists.
export function exportedNames(file) {
  const names = new Set();
  for (const line of moduleLines(file)) {
    if (line.startsWith("export {")) {
      const list = line.slice(line.indexOf("{") + 1, line.indexOf("}"));
      for (const item of list.split(",")) {
        const parts = item.trim().split(/\s+as\s+/);
        if (parts[0]) names.add(parts[parts.length - 1]);
      }
    } else if (line.startsWith("export ")) {
      const name = declarationName(line);
      if (name) names.add(name);
    }
  }
  return names;
}
