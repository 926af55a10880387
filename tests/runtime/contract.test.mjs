// Every helper name generated code may import is exported by both entry
// points as the very binding that its owning module declares. (An ambiguous
// `export *` would make a name vanish from an entry point without an error.)
import test from "node:test";
import assert from "node:assert/strict";
import { importPkg } from "./lib/harness.mjs";
import { CONTRACT, BUILT } from "./lib/contract.mjs";
import { exportedNames } from "./lib/package_text.mjs";

const index = await importPkg("src/index.js");
const core = await importPkg("src/core.js");

test("the contract lists 240 distinct names", () => {
  const all = Object.values(CONTRACT).flat();
  assert.equal(all.length, 240);
  assert.equal(new Set(all).size, 240);
  for (const name of BUILT) assert.ok(all.includes(name), `${name} is not a contract name`);
});

for (const [file, names] of Object.entries(CONTRACT)) {
  test(`contract names of ${file}`, async () => {
    const own = await importPkg(`src/${file}`);
    const declared = exportedNames(file);
    const missing = [];
    for (const name of names) {
      if (!BUILT.has(name)) {
        assert.ok(!(name in own), `${name} is built now: add it to BUILT`);
        continue;
      }
      if (!(name in own) || !declared.has(name)) {
        missing.push(name);
        continue;
      }
      assert.ok(name in index, `${name} missing from norva-runtime`);
      assert.ok(name in core, `${name} missing from norva-runtime/core`);
      assert.equal(index[name], own[name], `${name}: norva-runtime gives another binding`);
      assert.equal(core[name], own[name], `${name}: norva-runtime/core gives another binding`);
    }
    assert.deepEqual(missing, [], `not exported by ${file}`);
  });
}
