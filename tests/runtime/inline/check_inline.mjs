// Checks the inlined run-time texts that the compiler assembled (written by
// inline_runtime_test into one folder, listed in cases.json):
//   - no top-level name is declared twice (a SyntaxError in a module);
//   - every identifier that names a package declaration is declared by the
//     text itself (a closed text: nothing is left to fail with a
//     ReferenceError when the helper is finally called), and every
//     declaration is reached from the requested names through code (a name
//     in a comment or a string pulls nothing in);
//   - the text loads as an ES module on its own and defines each requested
//     name, as the same kind of value as the package exports under it;
//   - each requested helper can be called (a class constructed) without
//     arguments and meets no undeclared name while it runs; a Python error
//     is fine;
//   - each probe of the case evaluates to true.
// Prints one line per failure and exits 1 when there was any.
import { readFileSync } from "node:fs";
import path from "node:path";
import { pathToFileURL } from "node:url";
import { declarations, declarationName } from "../lib/package_text.mjs";
import { rt } from "../lib/harness.mjs";

const dir = process.argv[2];
const cases = JSON.parse(readFileSync(path.join(dir, "cases.json"), "utf8"));
const known = new Set(declarations().map((d) => d.name));

// Top-level declarations as the compiler cuts them: from a start line to the
// next one.
function splitDeclarations(text) {
  const out = [];
  let cur = null;
  for (const line of text.split("\n")) {
    const name = declarationName(line);
    if (name) {
      cur = { name, text: "" };
      out.push(cur);
    }
    if (cur) cur.text += line + "\n";
  }
  return out;
}

// Identifiers used as code: string and template text, comments, regular
// expression literals after "(", "," or "=" and property names after "." are
// skipped; template substitutions are code.
function codeIdentifiers(src) {
  const ids = [];
  const braces = [];
  let i = 0;
  let lastSignificant = "";
  const isId = (ch) => /[A-Za-z0-9_$]/.test(ch);
  while (i < src.length) {
    const ch = src[i];
    if (ch === "/" && src[i + 1] === "/") {
      i = src.indexOf("\n", i);
      if (i < 0) break;
      continue;
    }
    if (ch === "/" && src[i + 1] === "*") {
      i = src.indexOf("*/", i + 2) + 2;
      continue;
    }
    if (ch === "/" && "(,=:[!&|?{};".includes(lastSignificant)) {
      i++;
      let inClass = false;
      while (i < src.length && (src[i] !== "/" || inClass)) {
        if (src[i] === "\\") i++;
        else if (src[i] === "[") inClass = true;
        else if (src[i] === "]") inClass = false;
        i++;
      }
      i++;
      while (isId(src[i] ?? "")) i++;
      lastSignificant = "x";
      continue;
    }
    if (ch === '"' || ch === "'" || ch === "`" || (ch === "}" && braces.at(-1) === "`")) {
      if (ch === "}") braces.pop();
      const quote = ch === "}" ? "`" : ch;
      i++;
      while (i < src.length && src[i] !== quote) {
        if (src[i] === "\\") i++;
        else if (quote === "`" && src[i] === "$" && src[i + 1] === "{") break;
        i++;
      }
      if (quote === "`" && src[i] === "$") {
        braces.push("`");
        i += 2;
      } else {
        i++;
      }
      lastSignificant = "x";
      continue;
    }
    if (ch === "{") braces.push("{");
    if (ch === "}") braces.pop();
    // A spread or rest (`...table`) reads the name after it.
    if (src.startsWith("...", i)) {
      lastSignificant = ",";
      i += 3;
      continue;
    }
    if (isId(ch)) {
      let j = i;
      while (j < src.length && isId(src[j])) j++;
      if (lastSignificant !== ".") ids.push(src.slice(i, j));
      lastSignificant = "x";
      i = j;
      continue;
    }
    if (!/\s/.test(ch)) lastSignificant = ch;
    i++;
  }
  return ids;
}

function declaredNames(text) {
  return text.split("\n").map(declarationName).filter(Boolean);
}

const failures = [];
for (const c of cases) {
  const text = readFileSync(path.join(dir, c.file), "utf8");
  const names = declaredNames(text);
  const declared = new Set(names);
  const seen = new Set();
  for (const n of names) {
    if (seen.has(n)) failures.push(`${c.label}: '${n}' is declared twice`);
    seen.add(n);
  }
  // References: identifiers in code (not in strings, comments or after a
  // "."), followed from the requested names through the declarations that
  // use them. A name that is reached but declared nowhere in the text would
  // fail with a ReferenceError once the helper runs.
  const byName = new Map();
  for (const d of splitDeclarations(text)) if (!byName.has(d.name)) byName.set(d.name, d.text);
  const dangling = new Set();
  const reached = new Set();
  const stack = [...c.names];
  while (stack.length) {
    const n = stack.pop();
    if (reached.has(n)) continue;
    reached.add(n);
    const body = byName.get(n);
    if (body === undefined) continue;
    for (const ref of codeIdentifiers(body)) {
      if (!known.has(ref) || ref === n) continue;
      if (declared.has(ref)) stack.push(ref);
      else dangling.add(ref);
    }
  }
  for (const n of dangling) failures.push(`${c.label}: '${n}' is used but not declared`);
  // And nothing more: a declaration that no requested name reaches through
  // code was pulled in by a comment or a string naming it, and every
  // program using the helper would carry it for nothing.
  for (const n of names) {
    if (!reached.has(n)) failures.push(`${c.label}: '${n}' is written but no requested helper's code reaches it`);
  }
  const probes = (c.probes ?? []).map((p, i) => `  __p${i}: (() => { try { return (${p}) === true; } catch (e) { return e.name + ": " + e.message; } })(),`);
  const kinds = c.names.map((n) => `  ${JSON.stringify(n)}: typeof ${n},`);
  // Each helper is called once without arguments (a class is constructed):
  // a Python error is fine, a ReferenceError means the text is not closed on
  // a path that only running it reaches.
  const calls = c.names.map((n) => `  ${JSON.stringify(n)}: __callOnce(() => ${n}),`);
  const module = `${text}
function __callOnce(get) {
  const f = get();
  if (typeof f !== "function") return "ok";
  try {
    const r = /^class[\\s{]/.test(Function.prototype.toString.call(f)) ? new f() : f();
    if (r !== null && typeof r === "object" && typeof r.then === "function") r.then(undefined, () => {});
  } catch (e) {
    if (e instanceof ReferenceError) return "ReferenceError: " + e.message;
  }
  return "ok";
}
export const __kinds = {\n${kinds.join("\n")}\n};
export const __calls = {\n${calls.join("\n")}\n};
export const __probes = {\n${probes.join("\n")}\n};\n`;
  try {
    const url = pathToFileURL(path.join(dir, c.file.replace(/\.js$/, ".probe.mjs"))).href;
    const { writeFileSync } = await import("node:fs");
    writeFileSync(new URL(url), module);
    const loaded = await import(url);
    for (const [n, kind] of Object.entries(loaded.__kinds)) {
      if (kind === "undefined") failures.push(`${c.label}: '${n}' is not defined`);
      // What the package exports under the name is of the same kind.
      else if (n in rt && typeof rt[n] !== kind) failures.push(`${c.label}: '${n}' is a ${kind}, the package's a ${typeof rt[n]}`);
      if (loaded.__calls[n] !== "ok") failures.push(`${c.label}: calling '${n}' gave ${loaded.__calls[n]}`);
    }
    (c.probes ?? []).forEach((p, i) => {
      const r = loaded.__probes[`__p${i}`];
      if (r !== true) failures.push(`${c.label}: probe ${p} gave ${r}`);
    });
  } catch (e) {
    failures.push(`${c.label}: does not load: ${e.name}: ${e.message}`);
  }
}
for (const f of failures) console.log(f);
console.log(`${cases.length} inlined texts checked, ${failures.length} failures`);
process.exit(failures.length === 0 ? 0 : 1);
