function pyOrd(s) {
  if (typeof s !== "string") throw Object.assign(new Error("ord() expected string of length 1"), { name: "TypeError" });
  let n = s.length;
  if (n !== 1) {
    n = 0;
    for (const _ of s) n++;
  }
  if (n !== 1) throw Object.assign(new Error("ord() expected a character, but string of length " + n + " found"), { name: "TypeError" });
  return s.codePointAt(0);
}
