// Web Storage and cookies with Python-style access: values are kept as JSON
// text, and cookie fields are checked before anything is written.

// A Python dict may be a Map (non-string keys, iterated by key): JSON
// writes it as an object, as Python's json does.
function jsonReplacer(key, value) {
  return value instanceof Map ? Object.fromEntries(Map.prototype.entries.call(value)) : value;
}

class PyStorage {
  constructor(store) {
    this.store = store;
  }

  // Text that is not JSON (written by other code) comes back unchanged.
  get(key, default_value = null) {
    const text = this.store.getItem(key);
    if (text === null) return default_value;
    try {
      return JSON.parse(text);
    } catch {
      return text;
    }
  }

  set(key, value) {
    this.store.setItem(key, JSON.stringify(value === undefined ? null : value, jsonReplacer));
  }

  delete(key) {
    this.store.removeItem(key);
  }

  has(key) {
    return this.store.getItem(key) !== null;
  }

  clear() {
    this.store.clear();
  }

  keys() {
    const out = [];
    for (let i = 0; i < this.store.length; i++) out.push(this.store.key(i));
    return out;
  }

  values() {
    return this.keys().map((k) => this.get(k));
  }

  items() {
    return this.keys().map((k) => [k, this.get(k)]);
  }

  get length() {
    return this.store.length;
  }

  [Symbol.iterator]() {
    return this.items()[Symbol.iterator]();
  }
}

// Reading the property itself throws where storage is denied (opaque
// origins, sandboxed frames): that host has no storage.
function platformStorage(name) {
  try {
    const store = globalThis[name];
    return store === null || store === undefined ? null : new PyStorage(store);
  } catch {
    return null;
  }
}

export const local = platformStorage("localStorage");
export const session = platformStorage("sessionStorage");

const TOKEN = /^[A-Za-z0-9!#$%&'*+\-.^_`|~]+$/;
const CONTROL_OR_SEMICOLON = /[\u0000-\u001f\u007f;]/;
const SAME_SITE = { strict: "Strict", lax: "Lax", none: "None" };

function valueError(message) {
  const err = new Error(message);
  err.name = "ValueError";
  return err;
}

function quoted(value) {
  return JSON.stringify(String(value));
}

function checkName(name) {
  if (typeof name !== "string" || !TOKEN.test(name)) {
    throw valueError(`invalid cookie name ${quoted(name)}: must be a non-empty RFC 6265 token (no separators, spaces, or control characters)`);
  }
}

function checkPath(path) {
  if (typeof path !== "string" || CONTROL_OR_SEMICOLON.test(path)) {
    throw valueError(`invalid cookie path ${quoted(path)}: must be a string containing no ';' or control characters`);
  }
}

function canonicalSameSite(sameSite) {
  const key = typeof sameSite === "string" ? sameSite.toLowerCase() : "";
  if (!Object.hasOwn(SAME_SITE, key)) {
    throw valueError(`invalid cookie same_site ${quoted(sameSite)}: expected one of Strict, Lax, None`);
  }
  return SAME_SITE[key];
}

// The raw value of the first cookie of that name, or undefined.
function findCookie(name) {
  const text = "; " + document.cookie;
  const at = text.indexOf("; " + name + "=");
  if (at < 0) return undefined;
  const start = at + name.length + 3;
  const end = text.indexOf(";", start);
  return text.slice(start, end < 0 ? text.length : end);
}

export const cookies = {
  // A value some other writer left malformed is returned as it is stored.
  get(name, default_value = null) {
    const raw = findCookie(String(name));
    if (raw === undefined) return default_value;
    try {
      return decodeURIComponent(raw);
    } catch {
      return raw;
    }
  },

  set(name, value, kw) {
    const { days = null, path = null, secure = false, same_site = null } = kw ?? {};
    const cookiePath = path ?? "/";
    checkName(name);
    checkPath(cookiePath);
    const sameSite = canonicalSameSite(same_site ?? "Lax");
    if (days !== null && (typeof days !== "number" || !Number.isFinite(days))) {
      throw valueError(`invalid cookie days ${quoted(days)}: expected a finite number`);
    }
    const parts = [`${name}=${encodeURIComponent(String(value))}`, `path=${cookiePath}`, `SameSite=${sameSite}`];
    if (days !== null && days !== 0) parts.push(`expires=${new Date(Date.now() + days * 86400000).toUTCString()}`);
    if (secure) parts.push("Secure");
    document.cookie = parts.join("; ");
  },

  delete(name, kw) {
    const { path = null } = kw ?? {};
    const cookiePath = path ?? "/";
    checkName(name);
    checkPath(cookiePath);
    document.cookie = [`${name}=`, `path=${cookiePath}`, "expires=Thu, 01 Jan 1970 00:00:00 GMT"].join("; ");
  },

  has(name) {
    return findCookie(String(name)) !== undefined;
  },
};

//# sourceMappingURL=storage.js.map
