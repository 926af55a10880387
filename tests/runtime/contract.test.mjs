// Every helper name generated code may import is exported by both entry
// points as the very binding that its owning module declares. (An ambiguous
// `export *` would make a name vanish from an entry point without an error.)
import test from "node:test";
import assert from "node:assert/strict";
import { importPkg } from "./lib/harness.mjs";
import { CONTRACT } from "./lib/contract.mjs";
import { declarations, exportedNames } from "./lib/package_text.mjs";

const index = await importPkg("src/index.js");
const core = await importPkg("src/core.js");

test("the contract lists each name once", () => {
  const all = Object.values(CONTRACT).flat();
  assert.ok(all.length > 0);
  assert.deepEqual(all.filter((n, i) => all.indexOf(n) !== i), []);
});

for (const [file, names] of Object.entries(CONTRACT)) {
  test(`contract names of ${file}`, async () => {
    const own = await importPkg(`src/${file}`);
    const declared = exportedNames(file);
    const missing = [];
    for (const name of names) {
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

test("container classes pass through types.js as the same bindings", async () => {
  const runtime = await importPkg("src/runtime.js");
  const types = await importPkg("src/types.js");
  assert.equal(types.PyDict, runtime.PyDict);
  assert.equal(types.PySet, runtime.PySet);
  assert.equal(index.TypeError, runtime.TypeError);
  assert.notEqual(index.TypeError, globalThis.TypeError);
});

test("names only inline mode writes are declared in the helper modules", () => {
  const declared = new Map(declarations().map((d) => [d.name, d.file]));
  const inlineOnly = ["__fixedHalfEven", "__pyBytesKind", "__pyDictWrite", "__pyOwnKeys", "__pyPropKey", "__pyPropertyError",
    "__pyTypeName", "__seqLt", "pyStrMod", "TypeError_"];
  for (const name of inlineOnly) assert.ok(declared.has(name), `${name} is not declared`);
  assert.equal(declared.get("__seqLt"), "operators.js");
  assert.ok(!exportedNames("operators.js").has("__seqLt"));
  assert.ok(!exportedNames("runtime.js").has("__fixedHalfEven"));
  // Every contract name has a top-level declaration of its own name.
  for (const [file, names] of Object.entries(CONTRACT)) {
    for (const name of names) if (!(name === "PyDict" || name === "PySet") || file === "runtime.js") {
      assert.equal(declared.get(name), file, `${name} should be declared in ${file}`);
    }
  }
});

test("helper modules export the contract plus exactly their own extras", async () => {
  // Names the package's own modules and direct users need beyond the
  // contract; anything else exported would widen both entry points.
  const extras = {
    "runtime.js": ["PySlice", "TypeError", "__pyBytesKind", "__pyCheckInitArgs", "__pyClassWriter", "__pyRaised", "__pyBytesName", "__pyCheckPositional", "__pyDictFromkeys", "__pyDictWrite",
      "__isPlainObj", "__pyHasFloatField", "__pyHookedInstance", "__pyHostOf", "__pyHostSize", "__pyInstanceDict", "__pyIsFloatAccessor", "__pyIsFloatField", "__pyIsHostMember", "__pyIsPyInstance", "__pyKeepHostName", "__pyKeywordArg", "__pyMarkKw", "__pyNewBox", "__pyObjectMethod", "__pyOwnKeys", "__pyPropKey", "__pyPropertyError", "__pyRawClassAttr", "__pyReserveBytes", "__pyReserveItems", "__pySeqName", "__pySetMinus", "__pySetOperator", "__pySliceIndex", "__pyStrRepeat",
      "__pyPopLast",
      "__pyTypeName", "__roundBigNeg", "parseFormatSpec", "pyListClear", "pyListCount", "pyListRemove",
      "pyStrMod", "pyStrReplace", "PyDictKeys", "PyDictValues", "PyDictItems",
      "__PY_BASE", "__PY_CLASS_ATTR_OF", "__PY_COMPLEX", "__PY_EQ_KEYED", "__PY_FLOAT", "__PY_FLOAT_SUB", "__PY_FROZEN", "__PY_HELD_DESCRIPTOR", "__PY_HOOKED", "__PY_OWN_COPY", "__PY_SLICE", "__PY_TUPLE",
      "__pyTypeLineage"],
    "operators.js": ["PyByteArray", "PyBytes", "PyComplex", "PyFloat", "__TupleArray", "__binOpTypeError", "__bytesFromhex", "__bytesJoin", "__intBin", "__isFloat",
      "__mulRepCount", "__norm", "__pyAsIndexInt", "__pyBaseOperand", "__pyBaseValue", "__pyBuiltinCompare", "__pyBuiltinKw", "__pyObjectRepr", "__pyValueRepr", "__toBig", "__tupItems", "__tupMark", "__tupNew", "__tupOwn", "pyNe"],
    "types.js": ["PyDict", "PySet", "PyTuple"],
    "classes.js": ["__pyC3"],
  };
  for (const [file, names] of Object.entries(CONTRACT)) {
    const own = await importPkg(`src/${file}`);
    assert.deepEqual(Object.keys(own).sort(), [...names, ...extras[file]].sort(), file);
  }
});
