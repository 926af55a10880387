// The json module against CPython 3.11: the text dumps writes, what loads
// reads (value kinds included: the repr tells an int from a float), and the
// errors of both.
import test from "node:test";
import assert from "node:assert/strict";
import { differential, importPkg } from "./lib/harness.mjs";

globalThis.__nvJson = await importPkg("src/stdlib/json.js");
const setup = `return { json: globalThis.__nvJson,
  Point: class Point { static __name__ = "Point"; constructor(x, y) { this.x = x; this.y = y; } } };`;
const pySetup = `import json
class Point:
    def __init__(self, x, y):
        self.x = x
        self.y = y`;

differential("json.dumps", {
  jsSetup: setup,
  pySetup,
  rows: [
    ["json.dumps({ a: 1, b: [1, 2], c: null, d: true, e: 'x' })", "json.dumps({'a': 1, 'b': [1, 2], 'c': None, 'd': True, 'e': 'x'})"],
    ["json.dumps({ a: 1, b: [1, 2] }, { separators: pyTuple(',', ':') })", "json.dumps({'a': 1, 'b': [1, 2]}, separators=(',', ':'))"],
    ["json.dumps([1, { a: 2 }], { separators: pyTuple('; ', '=') })", "json.dumps([1, {'a': 2}], separators=('; ', '='))"],
    ["json.dumps({ a: [1, { b: [] }], c: {} }, { indent: 2 })", "json.dumps({'a': [1, {'b': []}], 'c': {}}, indent=2)"],
    ["json.dumps([1, [2]], { indent: 0 })", "json.dumps([1, [2]], indent=0)"],
    ["json.dumps([1, [2]], { indent: '\\t' })", "json.dumps([1, [2]], indent='\\t')"],
    ["json.dumps({ a: 1 }, { indent: 2, separators: pyTuple(',', ' = ') })", "json.dumps({'a': 1}, indent=2, separators=(',', ' = '))"],
    ["json.dumps(2n ** 70n)", "json.dumps(2 ** 70)"],
    ["json.dumps([__pyF(8), 0.1, 1e-7, __pyF(1e300), -0.5, __pyF(-0)])", "json.dumps([8.0, 0.1, 1e-07, 1e300, -0.5, -0.0])"],
    ["json.dumps([NaN, Infinity, -Infinity, __pyF(Infinity)])",
      "json.dumps([float('nan'), float('inf'), float('-inf'), float('inf')])"],
    ["json.dumps(pyTuple(1, pyTuple(2, 3)))", "json.dumps((1, (2, 3)))"],
    ["json.dumps(new PyDict([[1, 'x'], [true, 'y'], [null, 'z'], [__pyF(2.5), 'w'], [2n ** 64n, 'v']]))",
      "json.dumps({1: 'x', True: 'y', None: 'z', 2.5: 'w', 2 ** 64: 'v'})"],
    ["json.dumps(new PyDict([[__pyF(2), 'a'], [NaN, 'b']]))", "json.dumps({2.0: 'a', float('nan'): 'b'})"],
    ["json.dumps(new PyDict([[pyTuple(1, 2), 'x']]))", "json.dumps({(1, 2): 'x'})"],
    ["json.dumps({ b: 1, a: { d: 1, c: 2 } }, { sort_keys: true })", "json.dumps({'b': 1, 'a': {'d': 1, 'c': 2}}, sort_keys=True)"],
    ["json.dumps(new PyDict([[10, 'a'], [9, 'b']]), { sort_keys: true })", "json.dumps({10: 'a', 9: 'b'}, sort_keys=True)"],
    ["json.dumps(new PyDict([[1, 'a'], ['b', 2]]), { sort_keys: true })", "json.dumps({1: 'a', 'b': 2}, sort_keys=True)"],
    ["json.dumps('quote \" back \\\\ nl \\n tab \\t bell \\u0007 del \\u007f')",
      "json.dumps('quote \" back \\\\ nl \\n tab \\t bell \\u0007 del \\u007f', ensure_ascii=False)"],
    ["json.dumps(['é', '€', '😀'], { ensure_ascii: true })", "json.dumps(['é', '€', '😀'], ensure_ascii=True)"],
    ["json.dumps(['é', '😀'], { ensure_ascii: false })", "json.dumps(['é', '😀'], ensure_ascii=False)"],
    ["json.dumps(new PySet([1]))", "json.dumps({1})"],
    ["json.dumps([new Point(1, 2)])", "json.dumps([Point(1, 2)])"],
    ["json.dumps(new Point(1, 2), { default: (o) => ({ x: o.x, y: o.y }) })", "json.dumps(Point(1, 2), default=lambda o: o.__dict__)"],
    ["json.dumps({ s: new PySet([3]) }, { default: (o) => [...o] })", "json.dumps({'s': {3}}, default=list)"],
    ["json.dumps(new Point(1, 2), { default: (o) => o })", "json.dumps(Point(1, 2), default=lambda o: o)"],
    ["((a) => { a.push(a); return json.dumps(a); })([1])", "(lambda a: (a.append(a), json.dumps(a))[1])([1])"],
    { js: "json.dumps(1, { skipkeys: true })", py: "json.dumps(1, skipkeys=True)", deviation: "no skipkeys",
      expect: ["TypeError", "dumps() got an unexpected keyword argument 'skipkeys'"] },
    ["json.dumps(null)", "json.dumps(None)"],
    { js: "json.dumps(['é', '😀'])", py: "json.dumps(['é', '😀'])", deviation: "non-ASCII text is written as it is by default",
      expect: "'[\"é\", \"😀\"]'" },
    ["json.dumps('')", "json.dumps('')"],
    ["json.dumps([])", "json.dumps([])"],
  ],
});

differential("json.JSONEncoder and its subclasses", {
  jsSetup: setup,
  pySetup,
  rows: [
    ["new json.JSONEncoder().encode({ a: [1, 2] })", "json.JSONEncoder().encode({'a': [1, 2]})"],
    ["new json.JSONEncoder({ indent: 1, sort_keys: true }).encode({ b: 1, a: 2 })",
      "json.JSONEncoder(indent=1, sort_keys=True).encode({'b': 1, 'a': 2})"],
    ["new json.JSONEncoder().default(new Point(1, 2))", "json.JSONEncoder().default(Point(1, 2))"],
    ["new json.JSONEncoder().encode(new PySet())", "json.JSONEncoder().encode(set())"],
    ["json.dumps([new Point(3, 4)], { cls: class extends json.JSONEncoder { default(o) { return [o.x, o.y]; } } })",
      "json.dumps([Point(3, 4)], cls=type('E', (json.JSONEncoder,), {'default': lambda self, o: [o.x, o.y]}))"],
    ["json.dumps(new PySet([1]), { cls: class extends json.JSONEncoder { default(o) { return super.default(o); } } })",
      "json.dumps({1}, cls=type('E', (json.JSONEncoder,), {'default': lambda self, o: json.JSONEncoder.default(self, o)}))"],
    ["json.dumps(new PySet([1]), { cls: json.JSONEncoder, default: (o) => 'seen' })",
      "json.dumps({1}, cls=json.JSONEncoder, default=lambda o: 'seen')"],
  ],
});

differential("json.loads", {
  jsSetup: setup,
  pySetup,
  rows: [
    ["json.loads('{\"a\": [1, 2.5, null, true, false], \"b\": {\"c\": \"d\"}}')",
      "json.loads('{\"a\": [1, 2.5, null, true, false], \"b\": {\"c\": \"d\"}}')"],
    ["json.loads('[1.0, 2e3, -0, -0.0, 1E-2]')", "json.loads('[1.0, 2e3, -0, -0.0, 1E-2]')"],
    ["json.loads('123456789012345678901234567890')", "json.loads('123456789012345678901234567890')"],
    ["json.loads('[-9007199254740993, 9007199254740991]')", "json.loads('[-9007199254740993, 9007199254740991]')"],
    ["json.loads('[NaN, Infinity, -Infinity]')", "json.loads('[NaN, Infinity, -Infinity]')"],
    ["json.loads(' \\n\\t\"\\\\u00e9\\\\n\\\\\"\\\\/\\\\ud83d\\\\ude00\\\\ud800x\" ')",
      "json.loads(' \\n\\t\"\\\\u00e9\\\\n\\\\\"\\\\/\\\\ud83d\\\\ude00\\\\ud800x\" ')"],
    ["json.loads('{\"b\": 1, \"1\": 2, \"a\": 3}')", "json.loads('{\"b\": 1, \"1\": 2, \"a\": 3}')"],
    ["json.loads('{\"a\": 1, \"a\": 2}')", "json.loads('{\"a\": 1, \"a\": 2}')"],
    ["pyGetItem(json.loads('{\"__proto__\": 5}'), '__proto__')", "json.loads('{\"__proto__\": 5}')['__proto__']"],
    ["json.loads('[]')", "json.loads('[]')"],
    ["json.loads(json.dumps({ x: [__pyF(2), 2n ** 80n, 'é'] }))", "json.loads(json.dumps({'x': [2.0, 2 ** 80, 'é']}))"],
    ["json.loads(new Uint8Array([91, 49, 93]))", "json.loads(b'[1]')"],
    ...[
      "", "  ", "[1,]", "[1", "[1 2]", "{", "{\"a\" 1}", "{\"a\": 1 \"b\": 2}", "{\"a\": 1,}", "{1: 2}", "{\"a\": }",
      "\"abc", "\"a\\x\"", "\"a\\u12g4\"", "\"tab\there\"", "[1] x", "01", "-", "nul", "[\n1,\n]", "\"\\",
    ].map((doc) => [`json.loads(${JSON.stringify(doc)})`, `json.loads(${JSON.stringify(doc)})`]),
    ["((e) => [e.name === 'ValueError', e.msg, e.pos, e.lineno, e.colno])((() => { try { json.loads('[\\n  1,\\n  ]'); } catch (x) { return x; } })())",
      "(lambda e: [isinstance(e, ValueError), e.msg, e.pos, e.lineno, e.colno])(json.JSONDecodeError('Expecting value', '[\\n  1,\\n  ]', 9))"],
    ["json.loads(5)", "json.loads(5)"],
    { js: "json.loads('{}', { object_hook: pyDict })", py: "json.loads('{}', object_hook=dict)",
      deviation: "loads takes no keywords", expect: ["TypeError", "loads() got an unexpected keyword argument 'object_hook'"] },
  ],
});

test("json.dump and json.load need files, which the run-time does not have", () => {
  const json = globalThis.__nvJson;
  assert.throws(() => json.dump({}, null), { message: "json.dump() requires file I/O — use json.dumps() in browser" });
  assert.throws(() => json.load(null), { message: "json.load() requires file I/O — use json.loads() in browser" });
});
