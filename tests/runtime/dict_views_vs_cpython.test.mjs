// Dict views over both dict forms (a plain object for string keys, PyDict
// otherwise), row by row against CPython 3.11. Each row builds its dicts
// afresh, changes them after taking the view, then reads the view.
import { differential } from "./lib/harness.mjs";

differential("dict views are live and set-like", {
  jsSetup: `
    const t = pyTuple;
    const grown = (view) => {
      const d = { a: 1, b: 2 };
      const v = view(d);
      d.c = 3;
      delete d.a;
      return v;
    };
    const grownMap = (view) => {
      const d = new PyDict([[1, "x"], [t(2, 3), "y"]]);
      const v = view(d);
      d.set(true, "z");
      d.set(4, "w");
      return v;
    };
    return { t, grown, grownMap };`,
  pySetup: `
def grown(view):
    d = {"a": 1, "b": 2}
    v = view(d)
    d["c"] = 3
    del d["a"]
    return v

def grownMap(view):
    d = {1: "x", (2, 3): "y"}
    v = view(d)
    d[True] = "z"
    d[4] = "w"
    return v

pyDictKeysView = dict.keys
pyDictValuesView = dict.values
pyDictItemsView = dict.items
`,
  rows: [
    ["grown(pyDictKeysView)", "grown(pyDictKeysView)"],
    ["grown(pyDictValuesView)", "grown(pyDictValuesView)"],
    ["grown(pyDictItemsView)", "grown(pyDictItemsView)"],
    ["grownMap(pyDictKeysView)", "grownMap(pyDictKeysView)"],
    ["grownMap(pyDictValuesView)", "grownMap(pyDictValuesView)"],
    ["grownMap(pyDictItemsView)", "grownMap(pyDictItemsView)"],
    ["pyLen(grownMap(pyDictItemsView))", "len(grownMap(pyDictItemsView))"],
    ["pyContains(grownMap(pyDictKeysView), t(2, 3))", "(2, 3) in grownMap(pyDictKeysView)"],
    ["pyContains(grownMap(pyDictKeysView), 1.0)", "1.0 in grownMap(pyDictKeysView)"],
    ["pyContains(grownMap(pyDictKeysView), [1])", "[1] in grownMap(pyDictKeysView)"],
    ["pyContains(grownMap(pyDictItemsView), t(1, 'z'))", "(1, 'z') in grownMap(pyDictItemsView)"],
    ["pyContains(grown(pyDictItemsView), t('c', 3))", "('c', 3) in grown(pyDictItemsView)"],
    ["pyContains(grown(pyDictItemsView), ['c', 3])", "['c', 3] in grown(pyDictItemsView)"],
    ["pyContains(grown(pyDictValuesView), 2)", "2 in grown(pyDictValuesView)"],
    ["pySorted(pyBitAnd(grown(pyDictKeysView), pySetOf(['b', 'z'])))", "sorted(grown(pyDictKeysView) & {'b', 'z'})"],
    ["pySorted(pyBitOr(pySetOf(['z']), grown(pyDictKeysView)))", "sorted({'z'} | grown(pyDictKeysView))"],
    ["pySorted(pySub(grown(pyDictKeysView), ['b']))", "sorted(grown(pyDictKeysView) - ['b'])"],
    ["pySorted(pySub(['b', 'q'], grown(pyDictKeysView)))", "sorted(['b', 'q'] - grown(pyDictKeysView))"],
    ["pySorted(pyBitXor(grown(pyDictItemsView), pySetOf([t('b', 2), t('q', 0)])))", "sorted(grown(pyDictItemsView) ^ {('b', 2), ('q', 0)})"],
    ["pyBitAnd(grown(pyDictKeysView), 5)", "grown(pyDictKeysView) & 5"],
    ["pyEq(grown(pyDictKeysView), pySetOf(['b', 'c']))", "grown(pyDictKeysView) == {'b', 'c'}"],
    ["pyEq(pySetOf(['b', 'c']), grown(pyDictKeysView))", "{'b', 'c'} == grown(pyDictKeysView)"],
    ["pyEq(grown(pyDictKeysView), ['b', 'c'])", "grown(pyDictKeysView) == ['b', 'c']"],
    ["pyEq(grown(pyDictKeysView), grown(pyDictKeysView))", "grown(pyDictKeysView) == grown(pyDictKeysView)"],
    ["pyEq(grown(pyDictItemsView), pySetOf([t('b', 2), t('c', 3)]))", "grown(pyDictItemsView) == {('b', 2), ('c', 3)}"],
    ["pyEq(grown(pyDictValuesView), grown(pyDictValuesView))", "grown(pyDictValuesView) == grown(pyDictValuesView)"],
    ["pyLe(grown(pyDictKeysView), pySetOf(['b', 'c', 'd']))", "grown(pyDictKeysView) <= {'b', 'c', 'd'}"],
    ["pyLt(grown(pyDictKeysView), grown(pyDictKeysView))", "grown(pyDictKeysView) < grown(pyDictKeysView)"],
    ["pyGt(grown(pyDictKeysView), pySetOf(['b']))", "grown(pyDictKeysView) > {'b'}"],
    ["pyLe(grown(pyDictKeysView), ['b'])", "grown(pyDictKeysView) <= ['b']"],
    ["pyBool(pyDictKeysView({}))", "bool({}.keys())"],
    ["pyListOf(pyReversed(grownMap(pyDictItemsView)))", "list(reversed(grownMap(pyDictItemsView)))"],
    ["pyType(grown(pyDictValuesView))", "type(grown(pyDictValuesView))"],
    ["pyDictKeysView(null)", "None.keys()"],
    ["pyDictItemsView([])", "[].items()"],
    ["pyBoundMethod({ a: 1 }, 'values')()", "{'a': 1}.values()"],
    ["__pyTypeDict.keys(new PyDict([[1, 2]]))", "dict.keys({1: 2})"],
  ],
});
