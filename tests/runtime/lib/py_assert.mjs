// Assertions about the Python exceptions the run-time raises.
import assert from "node:assert/strict";

// fn must throw an error of the Python class `name` (by class name or by the
// host error's `name`) with exactly `message`.
export function throwsPy(fn, name, message) {
  assert.throws(fn, (e) => {
    assert.equal(e.name, name);
    assert.equal(e.message, message);
    return true;
  });
}
