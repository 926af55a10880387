// Decodes a source map with two independent readers, the npm source-map
// library and Node's own node:module SourceMap, and prints what each found
// as JSON: the library's mappings in order as [genLine, genCol, srcLine,
// srcCol, name] (0-based lines), and Node's answer at each of those
// generated positions in the same form.
import { readFileSync } from "node:fs";
import { SourceMap, createRequire } from "node:module";

const [mapFile, repo] = process.argv.slice(2);
const require = createRequire(repo + "/package.json");
const { SourceMapConsumer } = require("source-map");
const payload = JSON.parse(readFileSync(mapFile, "utf8"));

const library = [];
await SourceMapConsumer.with(payload, null, (consumer) => {
  consumer.eachMapping((m) => {
    library.push([m.generatedLine - 1, m.generatedColumn, m.originalLine - 1, m.originalColumn, m.name ?? null]);
  });
});
const map = new SourceMap(payload);
const node = library.map(([line, column]) => {
  const e = map.findEntry(line, column);
  return [e.generatedLine, e.generatedColumn, e.originalLine, e.originalColumn, e.name ?? null];
});
console.log(JSON.stringify({ library, node }));
