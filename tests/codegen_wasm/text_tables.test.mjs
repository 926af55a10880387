// The golden tables of the bridge's text functions, read by JavaScript
// itself: each string literal means exactly the text it was made from, and
// each sanitised name can be bound in a module.
import test from "node:test";
import assert from "node:assert/strict";
import quoted from "../golden/bridge/quote_js_string.mjs";
import sanitized from "../golden/bridge/sanitize_js_identifier.mjs";

test("every quoted literal means its text", () => {
  assert.ok(quoted.length > 5);
  for (const [literal, points] of quoted) assert.equal(literal, String.fromCodePoint(...points));
});

test("every sanitised reserved word can name a binding", () => {
  for (const [name, used] of sanitized) {
    if (used === name) continue;
    assert.equal(used, `${name}$`);
    assert.equal(new Function(`"use strict"; const ${used} = 7; return ${used};`)(), 7, used);
  }
});
