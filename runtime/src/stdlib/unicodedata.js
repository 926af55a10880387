// The Python `unicodedata` module: normalize() through the platform; the
// character-database lookups are not available.
const FORMS = ["NFC", "NFD", "NFKC", "NFKD"];

function unsupported(name) {
  return () => {
    const e = new Error(
      "unicodedata." + name + "() is not supported by Norvaforge (requires the Unicode character database tables; " +
        "planned norvaforge-v3.x). Only unicodedata.normalize() is available.",
    );
    e.name = "NotImplementedError";
    throw e;
  };
}

export function normalize(form, s) {
  if (!FORMS.includes(form)) {
    const e = new Error("invalid normalization form");
    e.name = "ValueError";
    throw e;
  }
  return String(s).normalize(form);
}

export const name = unsupported("name");
export const lookup = unsupported("lookup");
export const category = unsupported("category");
export const decimal = unsupported("decimal");
export const digit = unsupported("digit");
export const numeric = unsupported("numeric");
export const bidirectional = unsupported("bidirectional");
export const combining = unsupported("combining");
export const east_asian_width = unsupported("east_asian_width");
export const mirrored = unsupported("mirrored");
export const decomposition = unsupported("decomposition");
export const is_normalized = unsupported("is_normalized");
export const unidata_version = "15.0.0";

//# sourceMappingURL=unicodedata.js.map
