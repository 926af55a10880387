export class Point extends __pyCallKw(__pyNamedTuple, ["Point", ["x", "y"]], {defaults: [0]}) {
    norm() {
        return (__nt0 = (__nt1 = pyBoundMethod(this, "x"), typeof __nt1 === "number" ? Math.abs(__nt1) : pyAbs(__nt1)), __nt1 = (__nt2 = pyBoundMethod(this, "y"), typeof __nt2 === "number" ? Math.abs(__nt2) : pyAbs(__nt2)), typeof __nt0 === "number" && typeof __nt1 === "number" && (!Number.isInteger(__nt0 + __nt1) || Number.isSafeInteger(__nt0 + __nt1) && Number.isSafeInteger(__nt0) && Number.isSafeInteger(__nt1)) ? __nt0 + __nt1 : pyAdd(__nt0, __nt1));
        var __nt0, __nt1, __nt2;
    }
}
Point.__name__ = "Point";
Point.__module__ = "__main__";
Point.__doc__ = "A point.";
__pyClassAttr(Point, "unit", 1);
Point.prototype.norm.__pyparams__ = [];
export class Pair extends __pyCallKw(__pyNamedTuple, ["Pair", ["left", "right"]], {defaults: ["r"]}) {
}
Pair.__name__ = "Pair";
Pair.__module__ = "__main__";
export class Unordered extends __pyCallKw(__pyNamedTuple, ["Unordered", ["a", "b"]], {defaults: [1]}) {
}
Unordered.__name__ = "Unordered";
Unordered.__module__ = "__main__";
// hoisted: import { namedtuple as __pyNamedTuple } from "norva-runtime/stdlib/collections";
// compile errors:
// Non-default namedtuple field b cannot follow default field a
