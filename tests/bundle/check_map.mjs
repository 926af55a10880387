// Reads a bundle and its map with Node's own source-map decoder and checks
// what the map promises: every line has a segment; the marker, header,
// separators, wrappers, getters and the map comment are glue; each
// `pyPrint(` call the back end wrote for a `print(` maps to that `print(`
// in its module (wrapped modules two columns further right); the glue is
// ignore-listed under both keys.
//
// usage: node check_map.mjs BUNDLE [--no-sources-content]
// Prints nothing when every check holds, else one line per failure.

import { readFileSync } from "node:fs";
import { basename } from "node:path";
import { SourceMap } from "node:module";

const [bundlePath, flag] = process.argv.slice(2);
const text = readFileSync(bundlePath, "utf8");
const payload = JSON.parse(readFileSync(bundlePath + ".map", "utf8"));
const map = new SourceMap(payload);
const lines = text.split("\n");
lines.pop(); // the text ends with a line feed
const problems = [];
const expect = (ok, what) => { if (!ok) problems.push(what); };

const glueIndex = payload.sources.length - 1;
const glue = payload.sources[glueIndex];
expect(glue === "norva:bundle-glue", `last source is ${glue}`);
expect(JSON.stringify(payload.ignoreList) === `[${glueIndex}]`, `ignoreList ${JSON.stringify(payload.ignoreList)}`);
expect(JSON.stringify(payload.x_google_ignoreList) === `[${glueIndex}]`, "x_google_ignoreList differs");
expect(payload.file === basename(bundlePath), `file ${payload.file}`);
expect(payload.sourceRoot === "", "sourceRoot");
if (flag === "--no-sources-content") {
  expect(payload.sourcesContent.every((c) => c === null), "sources content present");
} else {
  expect(payload.sourcesContent.every((c) => typeof c === "string"), "sources content missing");
}
expect(lines[lines.length - 1] === `//# sourceMappingURL=${basename(bundlePath)}.map`, "map comment");

const perLine = payload.mappings.split(";");
expect(perLine.length === lines.length, `${perLine.length} mapping lines for ${lines.length} lines`);
perLine.forEach((segments, i) => expect(segments !== "", `line ${i + 1} has no segment`));

const isGlue = (line) => {
  const e = map.findEntry(line, 0);
  return e.originalSource === glue && e.originalLine === 0 && e.originalColumn === 0;
};
lines.forEach((line, i) => {
  if (i === 0 || /^(\/\/ |const __pyMod_\w+ = \(\(\) => \{$|  return \{ .*\};$|\}\)\(\);$)/.test(line)) {
    expect(isGlue(i), `line ${i + 1} (${line.slice(0, 40)}) is not glue`);
  }
});

let prints = 0;
const contents = new Map(payload.sources.map((s, i) => [s, payload.sourcesContent[i]]));
const wrapped = new Set(payload.sources.slice(0, -2));
lines.forEach((line, i) => {
  const col = line.search(/\S/);
  if (!line.slice(col).startsWith("pyPrint(")) return;
  const e = map.findEntry(i, col);
  if (e.originalSource === glue) return; // a helper of the inlined run time
  prints++;
  const source = contents.get(e.originalSource);
  if (source === null) return; // without contents only the positions are checked, by the caller
  const at = source.split("\n")[e.originalLine] ?? "";
  expect(at.slice(e.originalColumn).startsWith("print("),
         `line ${i + 1} maps to ${e.originalSource}:${e.originalLine + 1}:${e.originalColumn + 1}: ${at}`);
  expect(e.generatedColumn === col, `line ${i + 1}: entry at column ${e.generatedColumn}, call at ${col}`);
  const shift = wrapped.has(e.originalSource) ? 2 : 0;
  expect(col === e.originalColumn + shift, `line ${i + 1}: column ${col} for source column ${e.originalColumn}`);
});
expect(prints > 0, "no print call was mapped");
for (const p of problems) console.log(p);
