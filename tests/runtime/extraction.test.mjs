// The compiler's inline mode cuts declarations out of the four helper
// modules and follows every identifier they contain. This replays that cut
// for each contract name and loads the result as a module of its own: it
// must evaluate without imports and define the name, so no declaration may
// lean on an import alias or on code outside what the cut carries along.
import test from "node:test";
import assert from "node:assert/strict";
import { CONTRACT } from "./lib/contract.mjs";
import { HELPER_MODULES, declarationName, moduleLines } from "./lib/package_text.mjs";

const FORMS = [["function ", "("], ["function ", " ("], ["function* ", "("], ["class ", " "], ["class ", "{"],
  ["class ", " {"], ["const ", " "], ["const ", "="], ["const ", " ="]];

function textDeclares(text, name) {
  return FORMS.some(([before, after]) => text.includes(before + name + after));
}

function packageIndex() {
  const decls = [];
  const at = new Map();
  for (const file of HELPER_MODULES) {
    const lines = moduleLines(file).filter((l) => !l.startsWith("export {") && !l.startsWith("//# sourceMappingURL="));
    const starts = [];
    lines.forEach((l, i) => {
      const name = declarationName(l);
      if (name) starts.push([i, name]);
    });
    starts.forEach(([i, name], k) => {
      const end = k + 1 < starts.length ? starts[k + 1][0] : lines.length;
      let text = lines.slice(i, end).join("\n").replace(/\s+$/u, "") + "\n";
      if (text.startsWith("export ")) text = text.slice(7);
      if (!at.has(name)) {
        at.set(name, decls.length);
        decls.push({ name, text });
      }
    });
  }
  return { decls, at };
}

function extract(index, names, text) {
  const roots = names.filter((n) => index.at.has(n) && !textDeclares(text, n));
  if (roots.length === 0) return text;
  const stack = [...roots];
  const emitted = new Set();
  while (stack.length) {
    const name = stack.pop();
    const pos = index.at.get(name);
    if (pos === undefined || emitted.has(pos)) continue;
    emitted.add(pos);
    for (const tok of (index.decls[pos].text + " ").match(/[A-Za-z0-9_$]+/g) ?? []) {
      if (tok !== name && index.at.has(tok) && !textDeclares(text, tok) && !emitted.has(index.at.get(tok))) stack.push(tok);
    }
  }
  let out = text + "// --- Extracted from package runtime (#170 fallback) ---\n";
  for (const pos of [...emitted].sort((a, b) => a - b)) out += index.decls[pos].text + "\n";
  return out;
}

async function loadCut(text, probe) {
  const src = `${text}\nexport const __probe = (${probe});\n`;
  return (await import("data:text/javascript;base64," + Buffer.from(src).toString("base64"))).__probe;
}

test("every contract name can be cut out alone and loads as its own module", async () => {
  const index = packageIndex();
  const failures = [];
  for (const name of Object.values(CONTRACT).flat()) {
    const text = extract(index, [name], "");
    try {
      const kind = await loadCut(text, `typeof ${name}`);
      if (kind === "undefined") failures.push(`${name}: not defined by its cut`);
    } catch (e) {
      failures.push(`${name}: ${e.name}: ${e.message}`);
    }
  }
  assert.deepEqual(failures, []);
});

test("cut helpers behave like the package's", async () => {
  const index = packageIndex();
  const cases = [
    [["pyAdd"], "pyAdd(9007199254740991, 2) === 9007199254740993n"],
    [["pyRepr", "pyTuple"], "pyRepr([1, pyTuple('a'), {b: null}]) === \"[1, ('a',), {'b': None}]\""],
    [["pyFloorDiv", "pyRepr"], "pyRepr(pyFloorDiv(1.0, 0.1)) === '9.0'"],
    [["pyDiv"], "(() => { try { pyDiv(1, 0); } catch (e) { return e instanceof ZeroDivisionError && e.message === 'division by zero'; } })()"],
    [["__pyClass", "PyObject", "__pySuper"], "(() => { class A extends PyObject { f() { return 'A'; } } __pyClass(A, []); class B extends A { f() { return 'B' + __pySuper(B, this).f(); } } __pyClass(B, [A]); return new B().f() === 'BA'; })()"],
    [["pyInt"], "pyInt('zz', 36) === 1295"],
    [["pyBytearrayOf", "pyRepr"], "(() => { const b = pyBytearrayOf([97]); b.append(98); return pyRepr(b) === \"bytearray(b'ab')\"; })()"],
    [["pyComplexOf", "pyStr"], "pyStr(pyComplexOf('1+2j')) === '(1+2j)'"],
  ];
  for (const [names, probe] of cases) {
    const text = extract(index, names, "");
    assert.equal(await loadCut(text, probe), true, `${names.join(", ")}: ${probe}`);
  }
});

test("a second cut on the grown text extracts nothing twice", () => {
  const index = packageIndex();
  const once = extract(index, ["pyAdd"], "");
  const twice = extract(index, ["pyAdd", "pyRepr", "__pyTypeName"], once);
  const names = twice.split("\n").map(declarationName).filter(Boolean);
  assert.equal(new Set(names).size, names.length, "a declaration was written twice");
});
