export let a = 1;
export let b = 1;
const __chain_0 = make();
export let c = __chain_0;
export let d = __chain_0;
export let x;
export let y;
{ const __pair1 = 1, __pair2 = 2.5; x = __pair1; y = __pair2; }
export let first;
export let rest;
const __unpack3 = __pyUnpackStar(items, 1, 0);
first = __unpack3[0];
rest = __unpack3.slice(1, __unpack3.length - 0);
export let head;
export let mid;
export let tail;
const __unpack4 = __pyUnpackStar(items, 1, 1);
head = __unpack4[0];
mid = __unpack4.slice(1, __unpack4.length - 1);
tail = __unpack4[__unpack4.length - 1];
obj.attr = 3;
pySetattr(obj, "__proto__", new PyDict([]));
pySetItem(grid, 0, 1);
pySetSlice(grid, 1, 3, null, [7, 8]);
pySetSlice(grid, null, null, 2, [0]);
const __unpack5 = __tupOf(2, z, 5);
pySetItem(pair, 0, pyGetItem(__unpack5, 0));
export let z = pyGetItem(__unpack5, 1);
export default ({"k": 1});
export function f() {
    let n = 1;
    n = (typeof n === "number" && (!Number.isInteger(n + 1) || Number.isSafeInteger(n + 1) && Number.isSafeInteger(n)) ? n + 1 : pyAdd(n, 1));
    return n;
}
f.__pyparams__ = [];
export class Point extends PyObject {
}
__pyClass(Point, []);
Point.__name__ = "Point";
Point.__module__ = "__main__";
__cls0 = __pyClassMark(Point);
__pyClassAttr(Point, "origin", 0);
export function tally(counts, word, other) {
    if (other === undefined) __pyMissingArgs("tally", ["counts", "word", "other"], counts === undefined ? 0 : word === undefined ? 1 : 2);
    if (!__pyDictBump(counts, word, 0, 1)) {
        { const __item6 = (__nt0 = pyDictGet(counts, word, 0), typeof __nt0 === "number" && (!Number.isInteger(__nt0 + 1) || Number.isSafeInteger(__nt0 + 1) && Number.isSafeInteger(__nt0)) ? __nt0 + 1 : pyAdd(__nt0, 1)); if (Array.isArray(counts) && counts.__pytuple__ !== true && counts.__setitem__ === undefined && typeof word === "number" && (word >>> 0) === word && word < counts.length) counts[word] = __item6; else pySetItem(counts, word, __item6); }
    }
    { const __item7 = (__nt0 = pyDictGet(counts, other, 0), typeof __nt0 === "number" && (!Number.isInteger(__nt0 + 1) || Number.isSafeInteger(__nt0 + 1) && Number.isSafeInteger(__nt0)) ? __nt0 + 1 : pyAdd(__nt0, 1)); if (Array.isArray(counts) && counts.__pytuple__ !== true && counts.__setitem__ === undefined && typeof word === "number" && (word >>> 0) === word && word < counts.length) counts[word] = __item7; else pySetItem(counts, word, __item7); }
    { const __item8 = (__nt0 = pyDictGet(counts, word, 0), __nt1 = pyPow(2, 60), typeof __nt0 === "number" && typeof __nt1 === "number" && (!Number.isInteger(__nt0 + __nt1) || Number.isSafeInteger(__nt0 + __nt1) && Number.isSafeInteger(__nt0) && Number.isSafeInteger(__nt1)) ? __nt0 + __nt1 : pyAdd(__nt0, __nt1)); if (Array.isArray(counts) && counts.__pytuple__ !== true && counts.__setitem__ === undefined && typeof word === "number" && (word >>> 0) === word && word < counts.length) counts[word] = __item8; else pySetItem(counts, word, __item8); }
    { const __item9 = (__nt0 = pyDictGet(counts, word), typeof __nt0 === "number" && (!Number.isInteger(__nt0 + 1) || Number.isSafeInteger(__nt0 + 1) && Number.isSafeInteger(__nt0)) ? __nt0 + 1 : pyAdd(__nt0, 1)); if (Array.isArray(counts) && counts.__pytuple__ !== true && counts.__setitem__ === undefined && typeof word === "number" && (word >>> 0) === word && word < counts.length) counts[word] = __item9; else pySetItem(counts, word, __item9); }
    var __nt0, __nt1;
}
tally.__pyparams__ = ["counts", "word", "other"];
export function flip(perm, k, other) {
    if (other === undefined) __pyMissingArgs("flip", ["perm", "k", "other"], perm === undefined ? 0 : k === undefined ? 1 : 2);
    if (!__pyReversePrefix(perm, k)) {
        pySetSlice(perm, null, (typeof k === "number" && (!Number.isInteger(k + 1) || Number.isSafeInteger(k + 1) && Number.isSafeInteger(k)) ? k + 1 : pyAdd(k, 1)), null, pySlice(perm, k, null, (-1)));
    }
    pySetSlice(perm, null, (typeof k === "number" && (!Number.isInteger(k + 1) || Number.isSafeInteger(k + 1) && Number.isSafeInteger(k)) ? k + 1 : pyAdd(k, 1)), null, pySlice(other, k, null, (-1)));
    pySetSlice(perm, null, (typeof k === "number" && (!Number.isInteger(k + 2) || Number.isSafeInteger(k + 2) && Number.isSafeInteger(k)) ? k + 2 : pyAdd(k, 2)), null, pySlice(perm, k, null, (-1)));
}
flip.__pyparams__ = ["perm", "k", "other"];
export function display_targets(points, box) {
    if (box === undefined) __pyMissingArgs("display_targets", ["points", "box"], points === undefined ? 0 : 1);
    let name;
    let rest;
    { const __pair6 = "p", __pair7 = (Array.isArray(points) && points.__getitem__ === undefined && points.length > 0 ? points[0] : pyGetItem(points, 0)), __pair8 = 2; name = __pair6; rest = [__pair7, __pair8]; }
    let x0;
    let y0;
    let x1;
    let y1;
    { const __pair9 = (Array.isArray(points) && points.__getitem__ === undefined && points.length > 0 ? points[0] : pyGetItem(points, 0)), __pair10 = (Array.isArray(points) && points.__getitem__ === undefined && points.length >= 1 ? points[points.length - 1] : pyGetItem(points, (-1))); const __unpack11 = __pyUnpack(__pair9, 2); x0 = __unpack11[0]; y0 = __unpack11[1];  const __unpack12 = __pyUnpack(__pair10, 2); x1 = __unpack12[0]; y1 = __unpack12[1];  }
    { const __pair13 = 1, __pair14 = 2, __pair15 = 3; box.head = __pair13; box.rest = [__pair14, __pair15]; }
    return __tupOf(6, name, rest, x0, y0, x1, y1);
}
display_targets.__pyparams__ = ["points", "box"];
var __cls0;
