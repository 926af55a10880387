// React renders the compiled components: a module compiled by `norva
// compile` is loaded in Node beside react, react-dom and the run-time
// package, and react-dom/server's static markup is compared with HTML
// written by hand. React may log nothing while rendering.
import test, { after } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { copyFileSync, mkdirSync, mkdtempSync, rmSync, symlinkSync, writeFileSync } from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";

const here = path.dirname(fileURLToPath(import.meta.url));
const NORVA = process.env.NORVA_BIN;
const PKG_DIR = process.env.NORVA_RUNTIME_PKG;
const MODULES = path.resolve(here, "../../../node_modules");
assert.ok(NORVA && PKG_DIR, "NORVA_BIN and NORVA_RUNTIME_PKG are set by CTest");

const work = mkdtempSync(path.join(os.tmpdir(), "norva-react-e2e-"));
// norva keeps its compile cache under HOME: never the real one.
process.env.HOME = work;
process.env.XDG_CACHE_HOME = path.join(work, ".cache");
process.env.NORVA_CACHE_DIR = path.join(work, "norva-cache");
after(() => rmSync(work, { recursive: true, force: true }));
mkdirSync(path.join(work, "node_modules"));
for (const name of ["react", "react-dom", "scheduler"]) {
  symlinkSync(path.join(MODULES, name), path.join(work, "node_modules", name), "dir");
}
symlinkSync(PKG_DIR, path.join(work, "node_modules", "norva-runtime"), "dir");
copyFileSync(path.join(here, "components.nv"), path.join(work, "components.nv"));
execFileSync(NORVA, ["compile", "components.nv", "--target", "js"], { cwd: work, stdio: "pipe" });
// The same components as one bundle (its entry's exports stay exports; react
// and the run-time package are hoisted imports, found beside it).
execFileSync(NORVA, ["bundle", "components.nv", "-o", "components.bundle.js"], { cwd: work, stdio: "pipe" });

const React = (await import(pathToFileURL(path.join(work, "node_modules/react/index.js")).href)).default;
const { renderToStaticMarkup } = (await import(pathToFileURL(path.join(work, "node_modules/react-dom/server.node.js")).href)).default;
const components = await import(pathToFileURL(path.join(work, "components.js")).href);
const bundled = await import(pathToFileURL(path.join(work, "components.bundle.js")).href);

// The markup of one render, failing on anything React logs.
function render(Component, props) {
  const logged = [];
  const saved = [console.error, console.warn];
  console.error = (...args) => logged.push(["error", ...args]);
  console.warn = (...args) => logged.push(["warn", ...args]);
  try {
    const html = renderToStaticMarkup(React.createElement(Component, props));
    assert.deepEqual(logged, []);
    return html;
  } finally {
    [console.error, console.warn] = saved;
  }
}

const renderedRows = (components) => [
  [components.Badge, { label: "x" }, '<span class="badge info" data-tone="info">x</span>'],
  [components.Card, { title: "T", items: ["a", "b"] },
    '<div class="card"><h2 aria-label="card title">T</h2><label for="name">Name</label>' +
    "<ul><li>a</li><li>b</li></ul><p>count 3</p>" +
    '<span class="badge hot" data-tone="hot">new</span>' +
    '<div style="font-size:14px;margin-top:12px;line-height:1.5;opacity:1"></div></div>'],
  [components.Card, { title: "W", items: [], width: 2.5 },
    '<div class="card"><h2 aria-label="card title">W</h2><label for="name">Name</label><ul></ul><p>count 3</p>' +
    '<span class="badge hot" data-tone="hot">new</span>' +
    '<div style="font-size:14px;margin-top:2.5px;line-height:1.5;opacity:1"></div></div>'],
  [components.Pair, { first: "1", second: "2" }, "<b>1</b><i>2</i>"],
  [components.Helpers, {},
    '<div class="a b"><label for="x" data-test-id="l">L</label>' +
    '<p style="background-color:red;padding-left:2px">styled</p></div>'],
  [components.Menu, { items: ["x", "y"], pick: () => {} }, "<ul><li>x</li><li>y</li></ul>"],
];

for (const [form, module] of [["compiled module", components], ["bundle", bundled]]) {
  test(`components of a ${form} render to the expected HTML`, () => {
    for (const [Component, props, html] of renderedRows(module)) {
      assert.equal(render(Component, props), html, Component.name);
    }
  });
}

test("handlers made in a loop keep each iteration's own value", () => {
  const picked = [];
  const tree = components.Menu({ items: ["x", "y", "z"], pick: (v) => picked.push(v) });
  const items = React.Children.toArray(tree.props.children);
  assert.equal(items.length, 3);
  for (const item of items) item.props.onClick();
  assert.deepEqual(picked, ["x", "y", "z"]);
});

test("Fast Refresh keeps a component's state when its hooks are unchanged and remounts it when they change", async () => {
  const RefreshRuntime = (await import(pathToFileURL(path.join(MODULES, "react-refresh/cjs/react-refresh-runtime.development.js")).href)).default;
  RefreshRuntime.injectIntoGlobalHook(globalThis);
  globalThis.$RefreshSig$ = RefreshRuntime.createSignatureFunctionForTransform;
  globalThis.$RefreshReg$ = (type, id) => RefreshRuntime.register(type, `counter.nv ${id}`);
  const versions = [
    ["count, set_count = use_state(0)", "span(count)"],
    ["count, set_count = use_state(5)", "b(count, class_name=\"edited\")"],
    ["count, set_count = use_state(0)\n    use_effect(lambda: None, [])", "span(count)"],
  ];
  const outcomes = [];
  for (const [n, [hooks, body]] of versions.entries()) {
    const source = `from norva.react import component, use_state, use_effect\n\n\n@component\ndef Counter():\n    ${hooks}\n    return ${body}\n`;
    writeFileSync(path.join(work, `counter${n}.nv`), source);
    execFileSync(NORVA, ["compile", `counter${n}.nv`, "--target", "js", "--react-refresh"], { cwd: work, stdio: "pipe" });
    await import(pathToFileURL(path.join(work, `counter${n}.js`)).href);
    const result = RefreshRuntime.performReactRefresh();
    outcomes.push(result === null ? null : [result.updatedFamilies.size, result.staleFamilies.size]);
  }
  // The first version only registers; the second is an update in place;
  // the third adds a hook, so the family is stale and remounts.
  assert.deepEqual(outcomes, [null, [1, 0], [0, 1]]);
});
