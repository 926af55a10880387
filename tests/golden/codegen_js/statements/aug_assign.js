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
// compile errors:
// augmented assignment `+=` to an optional (`?.`) target is not supported — JavaScript cannot assign through optional chaining; test the object first
