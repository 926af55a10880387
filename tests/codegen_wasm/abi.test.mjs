// The glue refuses a module whose ABI record is not exactly one "norva.abi"
// section with this compiler's layouts: importing the glue rejects, so no
// wrapper can ever be called on such a module.
import test from "node:test";
import assert from "node:assert/strict";
import { importFixture } from "./lib/outcomes.mjs";

const rebuild = "(this .wasm was not emitted by the norva compiler that emitted this glue; rebuild the artifact)";

test("the glue loads a module with its own ABI record", async () => {
  const glue = await importFixture("scalars.glue.js");
  assert.equal(glue.add(2, 3), 5);
});

test("a record that differs in one byte names the field and both values", async () => {
  await assert.rejects(importFixture("abi_changed.glue.js"), {
    name: "Error",
    message:
      'norvaforge: WASM ABI mismatch on `list_layout`: module="norva-0.2.4-list-v2" glue="norva-0.2.4-list-v1" ' +
      "-- rebuild the artifact with the matching norva compiler (a mismatched layout would be read at the wrong " +
      "width; refused, never silently)",
  });
});

test("no record, or two, is refused with the count", async () => {
  for (const [fixture, count] of [["abi_none.glue.js", 0], ["abi_twice.glue.js", 2]]) {
    await assert.rejects(importFixture(fixture), {
      name: "Error",
      message: `norvaforge: WASM ABI check failed: expected exactly one \`norva.abi\` custom section, found ${count} ${rebuild}`,
    });
  }
});

test("a record that is not JSON is refused with the parser's message", async () => {
  let parserMessage;
  try {
    JSON.parse('{"abi":1,');
  } catch (e) {
    parserMessage = e.message;
  }
  await assert.rejects(importFixture("abi_not_json.glue.js"), {
    name: "Error",
    message: `norvaforge: WASM ABI check failed: \`norva.abi\` section is not valid JSON (${parserMessage})`,
  });
});
