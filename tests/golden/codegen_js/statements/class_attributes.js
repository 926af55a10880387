export let limit = 100;
export class Grid extends PyObject {
}
__pyClass(Grid, []);
Grid.__name__ = "Grid";
Grid.__module__ = "__main__";
__pyClassAttr(Grid, "size", 4);
__pyClassAttr(Grid, "cells", pyMul(Grid.size, Grid.size));
__pyClassAttr(Grid, "rows", Grid.size);
__pyClassAttr(Grid, "cols", pyAdd(Grid.size, 1));
__pyClassAttr(Grid, "total", pyAdd(Grid.cells, limit));
__pyClassAttr(Grid, "pick", __pyFnMeta(({"<lambda>": (self) => size})["<lambda>"], ["self"], false, false));
__pyClassAttr(Grid, "limit", 10);
__pyClassAttr(Grid, "capped", (__nt0 = Grid.total, __nt1 = Grid.limit, typeof __nt0 === "number" && typeof __nt1 === "number" ? (__nt1 < __nt0 ? __nt1 : __nt0) : pyMin(__nt0, __nt1)));
__cls0 = __pyClassMark(Grid);
export class Registry extends PyObject {
}
__pyClass(Registry, []);
Registry.__name__ = "Registry";
Registry.__module__ = "__main__";
__pyClassAttr(Registry, "entries", new PyDict([]));
__pyClassAttr(Registry, "count", 0);
{
    let count = Registry.count;
    let key = __UNBOUND;
    for (let __fk0 = 0, __fa0 = (__tup2 ??= pyTuple("a", "b")); __fk0 < __fa0.length; __fk0++) {
        key = __fa0[__fk0];
        pySetItem(Registry.entries, __pyChkLocal(key, "key"), count);
        count = pyIAdd(count, 1);
    }
    __pyClassAttr(Registry, "count", count);
    if (key !== __UNBOUND) __pyClassAttr(Registry, "key", key);
}
{
    let plural = __UNBOUND;
    if (pyGt(Registry.count, 1)) {
        plural = true;
    }
    if (plural !== __UNBOUND) __pyClassAttr(Registry, "plural", plural);
}
{
    let key = Object.prototype.hasOwnProperty.call(Registry, "key") ? Registry.key : __UNBOUND;
    __pyChkGlobal(key, "key");
    key = __UNBOUND;
    if (key === __UNBOUND || key === undefined) delete Registry.key; else __pyClassAttr(Registry, "key", key);
}
__cls1 = __pyClassMark(Registry);
var __nt0, __nt1;
var __cls0, __cls1, __tup2;
