// Layout of the packed norva-runtime package: manifest, entry points,
// import graph, source maps, and the text rules that the compiler's
// declaration extraction relies on.
import test from "node:test";
import assert from "node:assert/strict";
import { readdirSync, readFileSync } from "node:fs";
import path from "node:path";
import { pathToFileURL } from "node:url";
import { SourceMapConsumer } from "source-map";
import { pkgText, runNode, PKG_DIR, SOURCE_DIR } from "./lib/harness.mjs";
import { HELPER_MODULES, declarations, moduleLines } from "./lib/package_text.mjs";

const STDLIB = ["math", "operator", "json", "itertools", "functools", "collections", "random", "datetime", "re",
  "decimal", "fractions", "copy", "string", "heapq", "bisect", "sys", "cmath", "unicodedata"];
const MODULES = ["asyncio.js", "src/index.js", "src/core.js", "src/dom.js", "src/react.js", "src/classes.js",
  "src/runtime.js", "src/types.js", "src/operators.js", "src/web.js", "src/web/index.js", "src/web/fetch.js",
  "src/web/storage.js", "src/web/router.js", "src/utils/tenacity.js", "src/stdlib/index.js",
  ...STDLIB.map((m) => `src/stdlib/${m}.js`)];

test("manifest keys, exports map and files", () => {
  const text = pkgText("package.json");
  const pkg = JSON.parse(text);
  assert.deepEqual(Object.keys(pkg), ["name", "version", "description", "type", "main", "module", "exports",
    "files", "license", "repository", "homepage", "bugs", "engines", "keywords", "publishConfig"]);
  assert.equal(pkg.name, "norva-runtime");
  assert.equal(pkg.version, "0.2.9");
  assert.equal(pkg.type, "module");
  assert.equal(pkg.main, "src/index.js");
  assert.equal(pkg.module, "src/index.js");
  const exp = Object.entries(pkg.exports);
  assert.equal(exp.length, 28);
  assert.deepEqual(exp.slice(0, 4), [[".", "./src/index.js"], ["./core", "./src/core.js"],
    ["./dom", "./src/dom.js"], ["./react", "./src/react.js"]]);
  assert.deepEqual(exp.slice(4, 22), STDLIB.map((m) => [`./stdlib/${m}`, `./src/stdlib/${m}.js`]));
  assert.deepEqual(exp.slice(22), [["./web", "./src/web.js"], ["./web/fetch", "./src/web/fetch.js"],
    ["./web/storage", "./src/web/storage.js"], ["./web/router", "./src/web/router.js"],
    ["./utils/tenacity", "./src/utils/tenacity.js"], ["./asyncio", "./asyncio.js"]]);
  assert.deepEqual(pkg.files, ["src/**/*.js", "src/**/*.js.map", "src/index.d.ts", "asyncio.js", "asyncio.js.map",
    "README.md", "LICENSE"]);
  assert.equal(pkg.license, "MIT");
  assert.deepEqual(Object.keys(pkg.repository), ["type", "url", "directory"]);
  assert.equal(pkg.repository.directory, "runtime");
  assert.deepEqual(pkg.engines, { node: ">=18.0.0" });
  assert.deepEqual(pkg.keywords, ["norva", "norvaforge", "python", "runtime", "compiler", "react"]);
  assert.deepEqual(pkg.publishConfig, { access: "public" });
  assert.ok(!("dependencies" in pkg) && !("devDependencies" in pkg) && !("peerDependencies" in pkg));
  assert.equal(text, JSON.stringify(pkg, null, 2) + "\n", "two-space indented JSON");
});

// The classes the package's declarations name are the ones both entry points
// export, so a TypeScript caller's `instanceof PyDict` and `new PyFloat(2)`
// reach the real classes.
test("declared value classes are exported by both entry points", async () => {
  const declared = [...pkgText("src/index.d.ts").matchAll(/^export declare class (\w+)/gm)].map((m) => m[1]);
  assert.deepEqual(declared, ["PyFloat", "PyDict", "PySet"]);
  const index = await import(pathToFileURL(`${PKG_DIR}/src/index.js`).href);
  const core = await import(pathToFileURL(`${PKG_DIR}/src/core.js`).href);
  for (const name of declared) {
    assert.equal(typeof index[name], "function", name);
    assert.equal(core[name], index[name], name);
  }
});

test("read-me sections in order", () => {
  const text = pkgText("README.md");
  assert.ok(text.startsWith("# norva-runtime\n"));
  const heads = text.split("\n").filter((l) => l.startsWith("## "));
  assert.deepEqual(heads, ["## Install", "## Bundle size", "## How Norvaforge references it", "## License"]);
  assert.match(text, /```sh\nnpm install norva-runtime\n```/);
  assert.ok(text.trimEnd().endsWith("## License\n\nMIT."));
});

test("every export subpath and both entry points load by package name", () => {
  const pkg = JSON.parse(pkgText("package.json"));
  const specs = Object.keys(pkg.exports).map((k) => "norva-runtime" + k.slice(1));
  const script = specs.map((s) => `await import(${JSON.stringify(s)});`).join("\n");
  const r = runNode(["--input-type=module", "-e", script]);
  assert.equal(r.status, 0, r.stderr);
});

test("each helper module loads first without touching a cyclic import early", () => {
  // runtime.js and operators.js import each other; whichever loads first,
  // neither may use an imported binding while it is being evaluated.
  for (const m of ["src/runtime.js", "src/operators.js", "src/types.js", "src/classes.js", "src/core.js"]) {
    const r = runNode(["--input-type=module", "-e", `await import(${JSON.stringify(pathToFileURL(`${PKG_DIR}/${m}`).href)});`]);
    assert.equal(r.status, 0, `${m}: ${r.stderr}`);
  }
});

test("the worker entry reaches no browser module and no browser global", () => {
  const seen = new Set();
  const visit = (file) => {
    if (seen.has(file)) return;
    seen.add(file);
    const text = pkgText(file);
    for (const m of text.matchAll(/^(?:import|export)\b[^;]*?from\s+"([^"]+)"/gm)) {
      assert.ok(m[1].startsWith("./") || m[1].startsWith("../"), `${file} imports ${m[1]}`);
      const target = new URL(m[1], `file:///${file}`).pathname.slice(1);
      visit(target);
    }
  };
  visit("src/core.js");
  assert.ok(!seen.has("src/dom.js") && !seen.has("src/react.js"), [...seen].join(", "));
  for (const file of seen) {
    const code = pkgText(file).replace(/\/\/.*$/gm, "");
    assert.doesNotMatch(code, /\b(document|window)\b/, file);
  }
});

test("entry points re-export the four helper modules whole", () => {
  const star = ["./runtime.js", "./operators.js", "./types.js", "./classes.js"].map((m) => `export * from "${m}";`);
  const lines = (f) => pkgText(f).split("\n").filter((l) => l.startsWith("export "));
  assert.deepEqual(lines("src/core.js"), star);
  assert.deepEqual(lines("src/index.js"),
    [...star, 'export { createPropTransformer, style, classes, component, nvx } from "./react.js";']);
});

test("imports stay inside the package and follow the module graph", () => {
  const allowed = {
    "src/runtime.js": ["./operators.js", "./types.js"],
    "src/operators.js": ["./runtime.js"],
    "src/types.js": ["./runtime.js"],
    "src/classes.js": ["./runtime.js"],
  };
  for (const file of MODULES) {
    const froms = [...pkgText(file).matchAll(/^(?:import|export)\b[^;]*?from\s+"([^"]+)"/gm)].map((m) => m[1]);
    for (const from of froms) assert.match(from, /^\.\.?\//, `${file} imports ${from}`);
    assert.doesNotMatch(pkgText(file), /\bimport\s*\(/, `${file} has a dynamic import`);
    if (allowed[file]) for (const from of froms) assert.ok(allowed[file].includes(from), `${file} imports ${from}`);
    if (/^(src\/(dom|react|web)\.js|src\/web\/(fetch|storage|router)\.js|asyncio\.js|src\/utils\/)/.test(file))
      assert.deepEqual(froms, [], `${file} imports nothing`);
  }
});

test("identity source maps, read back with the source-map library", async () => {
  for (const module of MODULES) {
    const text = pkgText(module);
    const base = module.split("/").pop();
    assert.ok(text.endsWith(`\n//# sourceMappingURL=${base}.map\n`), module);
    const raw = pkgText(`${module}.map`);
    const map = JSON.parse(raw);
    assert.deepEqual(Object.keys(map), ["file", "ignoreList", "mappings", "names", "sourceRoot", "sources",
      "version", "x_google_ignoreList"]);
    assert.equal(map.file, base);
    assert.deepEqual(map.sources, [base]);
    const lines = text.split("\n").length - 1;
    assert.equal(map.mappings.split(";").length, lines, module);
    await SourceMapConsumer.with(map, null, (c) => {
      for (const line of [1, Math.ceil(lines / 2), lines]) {
        const pos = c.originalPositionFor({ line, column: 0 });
        assert.deepEqual([pos.source, pos.line, pos.column], [base, line, 0], `${module} line ${line}`);
      }
    });
  }
  assert.equal(JSON.parse(pkgText("src/stdlib/index.js.map")).file, "index.js");
  assert.equal(JSON.parse(pkgText("src/web/index.js.map")).file, "index.js");
});

test("helper module text follows the rules the compiler's extraction relies on", () => {
  const problems = [];
  for (const file of HELPER_MODULES) {
    const lines = moduleLines(file);
    // A class cut out of the text alone must keep its name; a function's
    // cut runs on to the next declaration, so lines naming it come along.
    const classes = new Set(lines.map((l) => /^(?:export\s+)?class\s+([\w$]+)/.exec(l)?.[1]).filter(Boolean));
    let declared = false;
    lines.forEach((line, i) => {
      const at = `${file}:${i + 1}`;
      if (line.startsWith("import ")) {
        if (declared) problems.push(`${at}: import after the first declaration`);
        const renames = [...line.matchAll(/(\w+)\s+as\s+(\w+)/g)];
        for (const r of renames) if (!(r[1] === "TypeError" && r[2] === "TypeError_")) problems.push(`${at}: import renaming ${r[0]}`);
      }
      if (/^(export\s+)?(var\s|default\b)/.test(line) || line.startsWith("export default")) problems.push(`${at}: ${line}`);
      if (/^(export\s+)?(const|let)\s*[{[]/.test(line)) problems.push(`${at}: destructuring declaration`);
      if (/^(export\s+)?(async\s+)?function\s+\*/.test(line)) problems.push(`${at}: write function* without a blank`);
      if (line.startsWith("export {") && !line.includes("}")) problems.push(`${at}: export list must be on one line`);
      const named = /^([A-Za-z_$][\w$]*)\.__name__\s*=/.exec(line);
      if (named !== null && classes.has(named[1])) problems.push(`${at}: __name__ belongs inside the class body`);
      if (/^\s+(export|import)\s/.test(line)) problems.push(`${at}: indented import/export`);
      const kw = /^(export\s+)?(async\s+)?(function|class|const|let)\b/.test(line);
      if (kw || /^(export\s+)?(async\s+)?function\*/.test(line)) declared = true;
    });
  }
  const first = new Map();
  for (const d of declarations()) {
    if (first.has(d.name)) problems.push(`${d.file}:${d.line}: ${d.name} already declared at ${first.get(d.name)}`);
    else first.set(d.name, `${d.file}:${d.line}`);
  }
  assert.deepEqual(problems, []);
});

// The engine keeps a source text holding any character past ASCII as
// two-byte text: every program that inlines helpers (or writes a standard
// library module into itself) would take twice the memory for its source
// and decode it on every start. Escapes (\u2014) keep a module ASCII.
test("modules and inline snippets are ASCII text", () => {
  const problems = [];
  const check = (name, text) => {
    text.split("\n").forEach((line, i) => {
      const at = line.search(/[^\x00-\x7f]/);
      if (at >= 0) problems.push(`${name}:${i + 1}:${at + 1}: ${JSON.stringify(line.slice(Math.max(0, at - 20), at + 20))}`);
    });
  };
  for (const file of MODULES) check(file, pkgText(file));
  const snippets = path.join(SOURCE_DIR, "runtime/inline/snippets");
  for (const f of readdirSync(snippets).filter((n) => n.endsWith(".js"))) check(f, readFileSync(path.join(snippets, f), "utf8"));
  assert.deepEqual(problems, []);
});

test("react helpers: prop names, style keys and class lists", async () => {
  const react = await import(pathToFileURL(`${PKG_DIR}/src/react.js`).href);
  const calls = [];
  const el = react.createPropTransformer((...a) => (calls.push(a), "el"));
  const f = () => {};
  assert.equal(el("label", { html_for: "x", on_mouse_enter: f, aria_hidden: true, data_test_id: "t", title: "x",
    class_name: "c", on_key_down: f }, "kid"), "el");
  assert.deepEqual(calls[0], ["label", { htmlFor: "x", onMouseEnter: f, "aria-hidden": true, "data-test-id": "t",
    title: "x", className: "c", onKeyDown: f }, "kid"]);
  el("p", null);
  assert.deepEqual(calls[1], ["p", null]);
  assert.deepEqual(react.style({ background_color: "red", fontSize: "1px", border_top_width: 1 }),
    { backgroundColor: "red", fontSize: "1px", borderTopWidth: 1 });
  assert.equal(react.style(null), null);
  assert.equal(react.classes("a", false, null, "b", 0, ""), "a b");
  assert.equal(react.component(f), f);
  assert.equal(react.nvx(f), f);
  assert.equal(react.wrapUseState(f), f);
});

test("the packed files are the ones under runtime/", () => {
  for (const f of ["package.json", "README.md", "src/index.js", "src/core.js"]) {
    assert.equal(pkgText(f), readFileSync(`${process.env.NORVA_SOURCE_DIR ?? "."}/runtime/${f}`, "utf8"), f);
  }
});
