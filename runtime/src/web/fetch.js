// HTTP requests over the platform's fetch, with the Python keyword surface:
// keywords arrive as one trailing plain object.

// A Python dict may be a Map (non-string keys, iterated by key): JSON
// writes it as an object, as Python's json does.
function jsonReplacer(key, value) {
  return value instanceof Map ? Object.fromEntries(Map.prototype.entries.call(value)) : value;
}

function entriesOf(obj) {
  if (obj instanceof Map) return Array.from(Map.prototype.entries.call(obj));
  return Object.keys(obj).map((k) => [k, obj[k]]);
}

// The query goes before any fragment, after "&" when the URL already has
// one; a list repeats its key and None leaves the key out.
function withParams(url, params) {
  if (params === null || params === undefined) return url;
  const search = new URLSearchParams();
  for (const [k, v] of entriesOf(params)) {
    if (v === null || v === undefined) continue;
    if (Array.isArray(v)) for (const item of v) search.append(k, String(item));
    else search.append(k, String(v));
  }
  const query = search.toString();
  if (query === "") return url;
  const text = String(url);
  const hash = text.indexOf("#");
  const base = hash < 0 ? text : text.slice(0, hash);
  const fragment = hash < 0 ? "" : text.slice(hash);
  const q = base.indexOf("?");
  const sep = q < 0 ? "?" : base.endsWith("?") || base.endsWith("&") ? "" : "&";
  return base + sep + query + fragment;
}

class FetchResponse {
  constructor(response) {
    this.status = response.status;
    this.status_code = response.status;
    this.ok = response.ok;
    this.headers = Object.fromEntries(response.headers.entries());
    this.url = response.url;
    this.response = response;
    this._text = null;
  }

  // The body can be read once; the first read is kept for every later one.
  text() {
    if (this._text === null) this._text = this.response.text();
    return this._text;
  }

  async json() {
    return JSON.parse(await this.text());
  }

  blob() {
    return this.response.blob();
  }

  array_buffer() {
    return this.response.arrayBuffer();
  }

  raise_for_status() {
    if (!this.ok) throw new Error(`HTTP Error ${this.status}: ${this.url}`);
  }
}

async function request(url, method, init, timeout) {
  let timer = null;
  if (timeout !== null && timeout !== undefined) {
    const controller = new AbortController();
    init.signal = controller.signal;
    timer = setTimeout(() => controller.abort(), timeout * 1000);
  }
  init.method = method;
  try {
    return new FetchResponse(await fetch(url, init));
  } finally {
    if (timer !== null) clearTimeout(timer);
  }
}

// A copy, so the caller's dict never changes; a Map is read as its pairs.
function headersOf(headers) {
  if (headers === null || headers === undefined) return new Headers();
  return new Headers(headers instanceof Map ? Array.from(Map.prototype.entries.call(headers)) : headers);
}

async function withBody(url, method, kw) {
  const { data, json, body, headers, timeout } = kw ?? {};
  const init = { headers: headersOf(headers) };
  if (json !== null && json !== undefined) {
    init.body = JSON.stringify(json, jsonReplacer);
    if (!init.headers.has("Content-Type")) init.headers.set("Content-Type", "application/json");
  } else if (data !== null && data !== undefined) {
    init.body = data;
  } else if (body !== null && body !== undefined) {
    init.body = body;
  }
  return request(url, method, init, timeout);
}

export async function get(url, kw) {
  const { headers, params, timeout } = kw ?? {};
  return request(withParams(url, params), "GET", { headers: headersOf(headers) }, timeout);
}

export async function post(url, kw) {
  return withBody(url, "POST", kw);
}

export async function put(url, kw) {
  return withBody(url, "PUT", kw);
}

export async function patch(url, kw) {
  return withBody(url, "PATCH", kw);
}

export async function delete_(url, kw) {
  const { headers, timeout } = kw ?? {};
  return request(url, "DELETE", { headers: headersOf(headers) }, timeout);
}

export async function head(url, kw) {
  const { headers, timeout } = kw ?? {};
  return request(url, "HEAD", { headers: headersOf(headers) }, timeout);
}

//# sourceMappingURL=fetch.js.map
