// Reads a generated module's source map with the npm source-map library and
// with Node's own node:module SourceMap, checks that both give the same
// original position for every mapping and that each mapping's generated
// position lies inside the module, then prints "agree" (or "disagree") and
// the sorted 1-based source lines that the mappings point at.
import { readFileSync } from "node:fs";
import { SourceMap, createRequire } from "node:module";

const [jsFile, mapFile, repo] = process.argv.slice(2);
const require = createRequire(repo + "/package.json");
const { SourceMapConsumer } = require("source-map");
const payload = JSON.parse(readFileSync(mapFile, "utf8"));
const lines = readFileSync(jsFile, "utf8").split("\n");

const seen = new Set();
let agree = true;
const nodeMap = new SourceMap(payload);
await SourceMapConsumer.with(payload, null, (consumer) => {
  consumer.eachMapping((m) => {
    const line = lines[m.generatedLine - 1];
    if (line === undefined || m.generatedColumn > line.length) agree = false;
    const e = nodeMap.findEntry(m.generatedLine - 1, m.generatedColumn);
    if (e.originalLine !== m.originalLine - 1) agree = false;
    seen.add(m.originalLine);
  });
});
console.log(`${agree ? "agree" : "disagree"} ${[...seen].sort((a, b) => a - b).join(",")}`);
