// The name a line declares when it starts a top-level declaration the way the
// compiler's inline mode cuts them: at column 0, after an optional "export "
// and "async ", function*, function, class, const or let followed by an
// identifier; null otherwise.
const KEYWORDS = ["function*", "function", "class", "const", "let"];

export function declarationName(line) {
  if (line.startsWith("import ") || line.startsWith("export {")) return null;
  let rest = line;
  if (rest.startsWith("export ")) rest = rest.slice(7);
  if (rest.startsWith("async ")) rest = rest.slice(6);
  const kw = KEYWORDS.find((k) => rest.startsWith(k));
  if (!kw) return null;
  const m = /^[A-Za-z0-9_$]+/.exec(rest.slice(kw.length).replace(/^\s+/u, ""));
  return m ? m[0] : null;
}
