function pyDictMerge(...parts) {
  let anyMap = false;
  for (const p of parts) if (p instanceof Map) anyMap = true;
  if (anyMap) {
    const out = new PyDict();
    for (const p of parts) {
      if (p === null || p === undefined) continue;
      if (p instanceof Map) for (const [k, v] of p.entries()) out.set(k, v);
      else for (const k of __pyOwnKeys(p)) out.set(k, p[k]);
    }
    return out;
  }
  const out = {};
  for (const p of parts) {
    if (p === null || p === undefined) continue;
    for (const k of __pyOwnKeys(p)) __pyDictWrite(out, k, p[k]);
  }
  return out;
}
