// A compiled component rendering a 10,000-row table against the same tree
// built by hand-written createElement calls, both through react-dom/server's
// renderToStaticMarkup. Run after a build, from the repository root:
//   node bench/react_render.mjs [build/norva] [repeats]
import { execFileSync } from "node:child_process";
import { copyFileSync, mkdirSync, mkdtempSync, rmSync, symlinkSync } from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, "..");
const norva = path.resolve(process.argv[2] ?? path.join(root, "build/norva"));
const repeats = Number(process.argv[3] ?? 20);

const work = mkdtempSync(path.join(os.tmpdir(), "norva-bench-react-"));
try {
  mkdirSync(path.join(work, "node_modules"));
  for (const name of ["react", "react-dom", "scheduler"]) {
    symlinkSync(path.join(root, "node_modules", name), path.join(work, "node_modules", name), "dir");
  }
  symlinkSync(path.join(root, "build/runtime/node_modules/norva-runtime"), path.join(work, "node_modules/norva-runtime"), "dir");
  copyFileSync(path.join(here, "react_table.nv"), path.join(work, "react_table.nv"));
  execFileSync(norva, ["compile", "react_table.nv", "--target", "js"], { cwd: work, stdio: "pipe" });

  const React = (await import(pathToFileURL(path.join(work, "node_modules/react/index.js")).href)).default;
  const { renderToStaticMarkup } = (await import(pathToFileURL(path.join(work, "node_modules/react-dom/server.node.js")).href)).default;
  const { Table } = await import(pathToFileURL(path.join(work, "react_table.js")).href);
  const h = React.createElement;

  function HandTable({ rows }) {
    return h("table", { className: "grid" }, h("tbody", null, ...rows.map((row) =>
      h("tr", { key: row.id },
        h("td", { className: "name" }, row.name),
        h("td", { style: { textAlign: "right", paddingLeft: 4 } }, row.value)))));
  }

  const rows = Array.from({ length: 10_000 }, (_, i) => ({ id: i, name: `row ${i}`, value: i * 3 }));
  const compiled = renderToStaticMarkup(h(Table, { rows }));
  const hand = renderToStaticMarkup(h(HandTable, { rows }));
  if (compiled !== hand) throw new Error("the two tables render different HTML");

  // Best of `repeats` after a warm-up, alternating the two.
  const best = { compiled: Infinity, hand: Infinity };
  for (let i = 0; i < repeats + 3; i++) {
    for (const [name, C] of [["compiled", Table], ["hand", HandTable]]) {
      const t0 = process.hrtime.bigint();
      renderToStaticMarkup(h(C, { rows }));
      const ms = Number(process.hrtime.bigint() - t0) / 1e6;
      if (i >= 3) best[name] = Math.min(best[name], ms);
    }
  }
  console.log(`compiled: ${best.compiled.toFixed(1)} ms  hand-written: ${best.hand.toFixed(1)} ms  ratio: ${(best.compiled / best.hand).toFixed(2)}x  (${compiled.length} bytes of HTML)`);
} finally {
  rmSync(work, { recursive: true, force: true });
}
