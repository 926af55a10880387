export let total = 0;
total = pyIAdd(total, 4);
total = pyIFloorDiv(total, 2);
export let counts = new PyDict([]);
{ const __aug_o0 = counts; const __aug_k0 = "a"; pySetItem(__aug_o0, __aug_k0, pyIAdd(pyGetItem(__aug_o0, __aug_k0), 1)); }
{ const __aug_o1 = counts; const __aug_k1 = "a"; pySetItem(__aug_o1, __aug_k1, pyIAdd(pyGetItem(__aug_o1, __aug_k1), 1)); }
{ const __aug_o2 = box; pySetattr(__aug_o2, "size", pyIMul(pyBoundMethod(__aug_o2, "size"), 3)); }
{ const __aug_o3 = box; __aug_o3.__len = pyISub(__aug_o3.__len, 1); }
{ const __aug_o4 = seq; const __aug_l4 = 1; const __aug_u4 = 3; pySetSlice(__aug_o4, __aug_l4, __aug_u4, null, pyIAdd(pySlice(__aug_o4, __aug_l4, __aug_u4, null), [9])); }
{ const __aug_o5 = seq; pySetSlice(__aug_o5, null, null, null, pyIMul(pySlice(__aug_o5, null, null, null), 2)); }
export let x = 5;
throw new Error("Norvaforge: augmented assignment `+=` to an optional (`?.`) target is not supported — JavaScript cannot assign through optional chaining; test the object first");
export function tally(grid, cells, keys) {
    if (keys === undefined) __pyMissingArgs("tally", ["grid", "cells", "keys"], grid === undefined ? 0 : cells === undefined ? 1 : 2);
    const __fa6 = cells, __fi6 = __pyLoopIter(__fa6, 1);
    let __fs6 = 0;
    try { for (let __fk6 = 0, __fv6; __fi6 === null ? __fk6 < __fa6.length : (__fs6 = 1, !(__fv6 = __fi6.next()).done && !(__fs6 = 0)); ) {
        const cell = __fi6 === null ? __fa6[__fk6++] : __fv6.value;
        { const __aug_o7 = grid; const __aug_k7 = cell; if (Array.isArray(__aug_o7) || !__pyItemAdd(__aug_o7, __aug_k7, 1)) { const __aug_v8 = (__nt0 = (Array.isArray(__aug_o7) && __aug_o7.__getitem__ === undefined && typeof __aug_k7 === "number" && (__aug_k7 >>> 0) === __aug_k7 && __aug_k7 < __aug_o7.length ? __aug_o7[__aug_k7] : pyGetItem(__aug_o7, __aug_k7)), typeof __nt0 === "number" && (!Number.isInteger(__nt0 + 1) || Number.isSafeInteger(__nt0 + 1) && Number.isSafeInteger(__nt0)) ? __nt0 + 1 : pyIAdd(__nt0, 1)); if (Array.isArray(__aug_o7) && __aug_o7.__pytuple__ !== true && __aug_o7.__setitem__ === undefined && typeof __aug_k7 === "number" && (__aug_k7 >>> 0) === __aug_k7 && __aug_k7 < __aug_o7.length) __aug_o7[__aug_k7] = __aug_v8; else pySetItem(__aug_o7, __aug_k7, __aug_v8); } }
        { const __aug_o9 = keys; const __aug_k9 = (Number.isSafeInteger(cell) ? (cell < 0 ? (cell % 4 + 4) % 4 : cell % 4) : pyMod(cell, 4)); if (Array.isArray(__aug_o9) || !__pyItemAdd(__aug_o9, __aug_k9, (-1))) { const __aug_v10 = (__nt0 = (Array.isArray(__aug_o9) && __aug_o9.__getitem__ === undefined && typeof __aug_k9 === "number" && (__aug_k9 >>> 0) === __aug_k9 && __aug_k9 < __aug_o9.length ? __aug_o9[__aug_k9] : pyGetItem(__aug_o9, __aug_k9)), __nt1 = (-1), typeof __nt0 === "number" && typeof __nt1 === "number" && (!Number.isInteger(__nt0 + __nt1) || Number.isSafeInteger(__nt0 + __nt1) && Number.isSafeInteger(__nt0) && Number.isSafeInteger(__nt1)) ? __nt0 + __nt1 : pyIAdd(__nt0, __nt1)); if (Array.isArray(__aug_o9) && __aug_o9.__pytuple__ !== true && __aug_o9.__setitem__ === undefined && typeof __aug_k9 === "number" && (__aug_k9 >>> 0) === __aug_k9 && __aug_k9 < __aug_o9.length) __aug_o9[__aug_k9] = __aug_v10; else pySetItem(__aug_o9, __aug_k9, __aug_v10); } }
        { const __aug_o11 = grid; const __aug_k11 = cell; const __aug_v12 = (__nt0 = (Array.isArray(__aug_o11) && __aug_o11.__getitem__ === undefined && typeof __aug_k11 === "number" && (__aug_k11 >>> 0) === __aug_k11 && __aug_k11 < __aug_o11.length ? __aug_o11[__aug_k11] : pyGetItem(__aug_o11, __aug_k11)), typeof __nt0 === "number" && (!Number.isInteger(__nt0 - 1) || Number.isSafeInteger(__nt0 - 1) && Number.isSafeInteger(__nt0)) ? __nt0 - 1 : pyISub(__nt0, 1)); if (Array.isArray(__aug_o11) && __aug_o11.__pytuple__ !== true && __aug_o11.__setitem__ === undefined && typeof __aug_k11 === "number" && (__aug_k11 >>> 0) === __aug_k11 && __aug_k11 < __aug_o11.length) __aug_o11[__aug_k11] = __aug_v12; else pySetItem(__aug_o11, __aug_k11, __aug_v12); }
    } } catch (__fe6) { __fs6 ||= 2; throw __fe6; } finally { __pyLoopClose(__fi6, __fs6); }
    return grid;
    var __nt0, __nt1;
}
tally.__pyparams__ = ["grid", "cells", "keys"];
// compile errors:
// augmented assignment `+=` to an optional (`?.`) target is not supported — JavaScript cannot assign through optional chaining; test the object first
