function pyOrd(s) {
  if (typeof s !== "string") throw new TypeError_("ord() expected string of length 1");
  let n = s.length;
  if (n !== 1) {
    n = 0;
    for (const _ of s) n++;
  }
  if (n !== 1) throw new TypeError_("ord() expected a character, but string of length " + n + " found");
  return s.codePointAt(0);
}
pyOrd.__name__ = "ord";
pyOrd.__module__ = "builtins";
