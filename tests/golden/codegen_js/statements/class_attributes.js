export let limit = 100;
export class Grid extends PyObject {
}
__pyClass(Grid, []);
Grid.__name__ = "Grid";
__pyClassAttr(Grid, "size", 4);
__pyClassAttr(Grid, "cells", pyMul(Grid.size, Grid.size));
__pyClassAttr(Grid, "rows", Grid.size);
__pyClassAttr(Grid, "cols", pyAdd(Grid.size, 1));
__pyClassAttr(Grid, "total", pyAdd(Grid.cells, limit));
__pyClassAttr(Grid, "pick", (self) => size);
__pyClassAttr(Grid, "limit", 10);
__pyClassAttr(Grid, "capped", pyMin(Grid.total, Grid.limit));
