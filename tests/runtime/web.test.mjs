// The web modules: fetch against a loopback HTTP server through Node's own
// fetch, storage, cookies, history and links in jsdom's DOM, and the worker
// entry in a process without DOM globals or without Response.
import test, { after, before, mock } from "node:test";
import assert from "node:assert/strict";
import http from "node:http";
import { pathToFileURL } from "node:url";
import { JSDOM, VirtualConsole } from "jsdom";
import { importPkg, rt, runNode, PKG_DIR } from "./lib/harness.mjs";

const webUrl = pathToFileURL(`${PKG_DIR}/src/web.js`).href;

test("web.js: the worker entry", async (t) => {
  await t.test("loads where there is no DOM, and handler gives the worker's default-export shape", async () => {
    const probe = `const web = await import(${JSON.stringify(webUrl)});
      if (typeof document !== "undefined" || typeof window !== "undefined") throw new Error("DOM globals present");
      const f = async () => new web.Response("ok");
      const h = web.handler(f);
      const res = await h.fetch(new Request("http://127.0.0.1/"));
      console.log(JSON.stringify([Object.keys(h), h.fetch === f, web.Response === Response, await res.text()]));`;
    const r = runNode(["--input-type=module", "-e", probe]);
    assert.equal(r.status, 0, r.stderr);
    assert.deepEqual(JSON.parse(r.stdout), [["fetch"], true, true, "ok"]);
  });

  await t.test("without a global Response, loading fails with the upgrade message", () => {
    const probe = `delete globalThis.Response;
      try { await import(${JSON.stringify(webUrl)}); console.log("loaded"); }
      catch (e) { console.log(e.constructor.name + ": " + e.message); }`;
    const r = runNode(["--input-type=module", "-e", probe]);
    assert.equal(r.status, 0, r.stderr);
    assert.equal(r.stdout.trim(), "Error: norva-runtime/web: globalThis.Response is not available. " +
      "Upgrade to Node ≥ 18, Deno, or a Cloudflare Worker environment.");
  });
});

// ---------------------------------------------------------------- fetch

const fetchMod = await importPkg("src/web/fetch.js");
const received = [];
let server;
let base;
const MAX_REQUESTS = 200;

before(async () => {
  server = http.createServer((req, res) => {
    if (received.length >= MAX_REQUESTS) {
      res.writeHead(503).end();
      return;
    }
    const chunks = [];
    req.on("data", (c) => chunks.push(c));
    req.on("end", () => {
      const body = Buffer.concat(chunks).toString("utf8");
      received.push({ method: req.method, url: req.url, contentType: req.headers["content-type"] ?? null,
        token: req.headers["x-token"] ?? null, body });
      if (req.url.startsWith("/stall")) return; // never answers: only an abort ends it
      if (req.url.startsWith("/missing")) return res.writeHead(404, { "content-type": "text/plain" }).end("gone");
      if (req.url.startsWith("/plain")) return res.writeHead(200, { "content-type": "text/plain" }).end("not json {");
      res.writeHead(200, { "content-type": "application/json", "x-served-by": "loopback" });
      res.end(JSON.stringify({ method: req.method, url: req.url }));
    });
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  base = `http://127.0.0.1:${server.address().port}`;
});

after(() => {
  server.closeAllConnections();
  server.close();
});

// The last request the server saw, after the call that made it.
async function seen(call) {
  const before = received.length;
  const res = await call();
  assert.equal(received.length, before + 1, "exactly one request");
  return { req: received[received.length - 1], res };
}

const timers = () => process.getActiveResourcesInfo().filter((r) => r === "Timeout").length;

test("fetch: requests as the server receives them", async (t) => {
  const { get, post, put, patch, delete_, head } = fetchMod;
  const rows = [
    ["params encoded with + for spaces", () => get(`${base}/echo`, { params: { q: "a b", n: 3 } }),
      { method: "GET", url: "/echo?q=a+b&n=3" }],
    ["params join a query already there", () => get(`${base}/echo?a=1`, { params: { q: "x" } }),
      { method: "GET", url: "/echo?a=1&q=x" }],
    ["params go before a fragment", () => get(`${base}/echo#top`, { params: { q: "x&y=z" } }),
      { method: "GET", url: "/echo?q=x%26y%3Dz" }],
    ["a list repeats its key, None is left out, a dict may be a Map",
      () => get(`${base}/echo`, { params: new rt.PyDict([["tag", [1, 2]], ["skip", null]]) }),
      { method: "GET", url: "/echo?tag=1&tag=2" }],
    ["empty params add nothing", () => get(`${base}/echo`, { params: {} }), { method: "GET", url: "/echo" }],
    ["json body with its content type", () => post(`${base}/p`, { json: { a: 1, b: [true, null] } }),
      { method: "POST", body: '{"a":1,"b":[true,null]}', contentType: "application/json" }],
    ["the caller's content type is kept, whatever its case",
      () => post(`${base}/p`, { json: { a: 1 }, headers: { "content-TYPE": "text/plain" } }),
      { method: "POST", body: '{"a":1}', contentType: "text/plain" }],
    ["a dict with int keys is written as JSON does", () => put(`${base}/p`, { json: rt.pyDict(new Map([[1, "x"]])) }),
      { method: "PUT", body: '{"1":"x"}', contentType: "application/json" }],
    ["data is sent unchanged", () => patch(`${base}/p`, { data: "k=v" }), { method: "PATCH", body: "k=v" }],
    ["body is sent unchanged", () => post(`${base}/p`, { body: new Uint8Array([104, 105]) }),
      { method: "POST", body: "hi", contentType: null }],
    ["delete_ with headers", () => delete_(`${base}/d`, { headers: { "X-Token": "t1" } }),
      { method: "DELETE", url: "/d", token: "t1" }],
    ["head with headers from a Map-backed dict", () => head(`${base}/h`, { headers: new rt.PyDict([["x-token", "t2"]]) }),
      { method: "HEAD", url: "/h", token: "t2" }],
  ];
  for (const [name, call, expect] of rows) {
    await t.test(name, async () => {
      const { req } = await seen(call);
      for (const [k, v] of Object.entries(expect)) assert.deepEqual(req[k], v, k);
    });
  }
  await t.test("the caller's headers object is not changed", async () => {
    const headers = { "X-Token": "t" };
    await post(`${base}/p`, { json: [1], headers });
    assert.deepEqual(headers, { "X-Token": "t" });
  });
});

test("fetch: the response wrapper", async (t) => {
  await t.test("fields, text read once, json from the kept text", async () => {
    const r = await fetchMod.get(`${base}/echo`);
    assert.deepEqual([r.status, r.status_code, r.ok, r.url], [200, 200, true, `${base}/echo`]);
    assert.equal(r.headers["x-served-by"], "loopback");
    assert.equal(r.headers["content-type"], "application/json");
    const text = await r.text();
    assert.equal(await r.text(), text);
    assert.deepEqual(await r.json(), { method: "GET", url: "/echo" });
    assert.equal(r.response.bodyUsed, true);
    r.raise_for_status();
  });

  await t.test("blob and array_buffer reach the platform body", async () => {
    const a = await fetchMod.get(`${base}/plain`);
    assert.equal(new TextDecoder().decode(await a.array_buffer()), "not json {");
    const b = await fetchMod.get(`${base}/plain`);
    assert.equal(await (await b.blob()).text(), "not json {");
  });

  await t.test("raise_for_status on 404 names the status and the URL", async () => {
    const r = await fetchMod.get(`${base}/missing`);
    assert.deepEqual([r.status, r.ok], [404, false]);
    assert.throws(() => r.raise_for_status(), (e) => e.message === `HTTP Error 404: ${base}/missing`);
    assert.equal(await r.text(), "gone");
  });

  await t.test("a body that is not JSON makes json() reject", async () => {
    const r = await fetchMod.get(`${base}/plain`);
    await assert.rejects(r.json(), SyntaxError);
  });
});

test("fetch: timeout aborts a stalled response and no timer outlives a request", async (t) => {
  const start = timers();
  await t.test("a stalled response is aborted with the platform's error", async () => {
    await assert.rejects(fetchMod.get(`${base}/stall`, { timeout: 0.05 }), { name: "AbortError" });
    await assert.rejects(fetchMod.post(`${base}/stall`, { json: {}, timeout: 0.05 }), { name: "AbortError" });
    assert.equal(timers(), start);
  });
  await t.test("an answered request clears its timer", async () => {
    const r = await fetchMod.get(`${base}/echo`, { timeout: 600 });
    assert.equal(r.status, 200);
    assert.equal(timers(), start);
  });
  await t.test("a refused connection rejects with the platform's error and clears its timer", async () => {
    const closed = http.createServer();
    await new Promise((resolve) => closed.listen(0, "127.0.0.1", resolve));
    const port = closed.address().port;
    await new Promise((resolve) => closed.close(resolve));
    await assert.rejects(fetchMod.get(`http://127.0.0.1:${port}/`, { timeout: 600 }), TypeError);
    assert.equal(timers(), start);
  });
});

test("fetch: a process with a pending timeout exits as soon as its request is done", () => {
  // A timer left armed would keep Node alive for the whole timeout.
  const script = `const { get } = await import(${JSON.stringify(pathToFileURL(`${PKG_DIR}/src/web/fetch.js`).href)});
    const r = await get(${JSON.stringify(`${base}/echo`)}, { timeout: 3600 });
    console.log(r.status, process.getActiveResourcesInfo().includes("Timeout"));`;
  return new Promise((resolve, reject) => {
    // Asynchronous: the server answering the child lives in this process.
    import("node:child_process").then(({ execFile }) => {
      execFile(process.execPath, ["--input-type=module", "-e", script], { timeout: 60_000 }, (err, stdout) => {
        if (err) return reject(err);
        try {
          assert.equal(stdout.trim(), "200 false");
          resolve();
        } catch (e) {
          reject(e);
        }
      });
    }, reject);
  });
});

// ---------------------------------------------------------------- DOM

const virtualConsole = new VirtualConsole();
const jsdomErrors = [];
virtualConsole.on("jsdomError", (e) => jsdomErrors.push(e.message));
const dom = new JSDOM("<!doctype html><body></body>", { url: "http://127.0.0.1/start", virtualConsole });
const { window } = dom;
Object.assign(globalThis, {
  window, document: window.document, location: window.location, history: window.history,
  localStorage: window.localStorage, sessionStorage: window.sessionStorage,
});
const storage = await importPkg("src/web/storage.js");
const router = await importPkg("src/web/router.js");

test("storage: JSON values in local and session storage", async (t) => {
  const { local, session } = storage;
  await t.test("round trips and missing keys", () => {
    local.clear();
    local.set("list", [1, 2]);
    local.set("obj", { a: "x", n: null });
    local.set("dict", rt.pyDict(new Map([[1, "one"]])));
    local.set("text", "7");
    localStorage.setItem("raw", "not json");
    assert.deepEqual(local.get("list"), [1, 2]);
    assert.deepEqual(local.get("obj"), { a: "x", n: null });
    assert.deepEqual(local.get("dict"), { 1: "one" });
    assert.equal(local.get("text"), "7", "a stored str stays a str");
    assert.equal(localStorage.getItem("text"), '"7"');
    assert.equal(local.get("raw"), "not json");
    assert.equal(local.get("nope"), null);
    assert.equal(local.get("nope", "dflt"), "dflt");
    assert.deepEqual([local.has("list"), local.has("nope")], [true, false]);
  });
  await t.test("keys, values, items, length, iteration, delete and clear", () => {
    local.clear();
    local.set("a", 1);
    local.set("b", [2]);
    assert.deepEqual(local.keys().sort(), ["a", "b"]);
    assert.deepEqual(local.items().sort(), [["a", 1], ["b", [2]]]);
    assert.deepEqual(local.values().length, 2);
    assert.deepEqual([...local].sort(), [["a", 1], ["b", [2]]]);
    assert.equal(local.length, 2);
    assert.equal(rt.pyLen(local), 2);
    local.delete("a");
    assert.deepEqual(local.keys(), ["b"]);
    local.clear();
    assert.equal(local.length, 0);
  });
  await t.test("session storage is its own store", () => {
    local.clear();
    session.set("s", { x: 1 });
    assert.deepEqual([session.get("s"), local.get("s")], [{ x: 1 }, null]);
  });
  await t.test("a host without storage gives None", () => {
    const probe = `const s = await import(${JSON.stringify(pathToFileURL(`${PKG_DIR}/src/web/storage.js`).href)});
      console.log(s.local === null, s.session === null);`;
    const r = runNode(["--input-type=module", "-e", probe]);
    assert.equal(r.status, 0, r.stderr);
    assert.equal(r.stdout.trim(), "true true");
  });
});

// Every text written to document.cookie, still handed on to jsdom's own
// cookie jar.
const written = [];
let cookieProto = Object.getPrototypeOf(document);
while (!Object.hasOwn(cookieProto, "cookie")) cookieProto = Object.getPrototypeOf(cookieProto);
const cookieProp = Object.getOwnPropertyDescriptor(cookieProto, "cookie");
Object.defineProperty(document, "cookie", {
  configurable: true,
  get: () => cookieProp.get.call(document),
  set: (v) => {
    written.push(v);
    cookieProp.set.call(document, v);
  },
});

test("cookies: written text, browser parsing and validation", async (t) => {
  const { cookies } = storage;
  await t.test("set, get, has and delete through the document's cookie jar", () => {
    written.length = 0;
    cookies.set("a", "x y");
    assert.equal(written.at(-1), "a=x%20y; path=/; SameSite=Lax");
    assert.equal(cookies.get("a"), "x y");
    cookies.set("ab", "2;3=4", { same_site: "strict" });
    assert.equal(written.at(-1), "ab=2%3B3%3D4; path=/; SameSite=Strict");
    assert.deepEqual([cookies.get("a"), cookies.get("ab"), cookies.get("b"), cookies.get("b", "d")],
      ["x y", "2;3=4", null, "d"]);
    assert.deepEqual([cookies.has("a"), cookies.has("b")], [true, false]);
    cookies.set("scoped", "1", { path: "/elsewhere" });
    assert.equal(cookies.has("scoped"), false, "a cookie for another path is not sent here");
    cookies.delete("a");
    assert.equal(written.at(-1), "a=; path=/; expires=Thu, 01 Jan 1970 00:00:00 GMT");
    assert.deepEqual([cookies.has("a"), cookies.get("ab")], [false, "2;3=4"]);
    cookies.delete("ab", { path: "/" });
  });

  await t.test("expiry, Secure and the same_site spellings", () => {
    written.length = 0;
    mock.timers.enable({ apis: ["Date"], now: Date.UTC(2024, 0, 31, 12, 0, 0) });
    try {
      cookies.set("e", "1", { days: 2, same_site: "nOnE", secure: true });
      cookies.set("z", "1", { days: 0, same_site: "LAX" });
      cookies.set("h", "1", { days: 0.5, path: "/p" });
    } finally {
      mock.timers.reset();
    }
    assert.deepEqual(written, [
      "e=1; path=/; SameSite=None; expires=Fri, 02 Feb 2024 12:00:00 GMT; Secure",
      "z=1; path=/; SameSite=Lax",
      "h=1; path=/p; SameSite=Lax; expires=Thu, 01 Feb 2024 00:00:00 GMT",
    ]);
    cookies.set("past", "1", { days: -1 });
    assert.equal(cookies.has("past"), false, "a past expiry removes the cookie");
    assert.equal(cookies.has("e"), false, "a Secure cookie is not set over http");
  });

  await t.test("a value another writer left malformed is read as stored", () => {
    document.cookie = "bad=%E0%A4%A";
    assert.equal(cookies.get("bad"), "%E0%A4%A");
    assert.equal(cookies.get("ba"), null, "names match whole");
  });

  await t.test("invalid fields are refused before anything is written", () => {
    const token = "must be a non-empty RFC 6265 token (no separators, spaces, or control characters)";
    const pathMsg = "must be a string containing no ';' or control characters";
    const rows = [
      [() => cookies.set("a;b", "v"), `invalid cookie name "a;b": ${token}`],
      [() => cookies.set("", "v"), `invalid cookie name "": ${token}`],
      [() => cookies.set("a b", "v"), `invalid cookie name "a b": ${token}`],
      [() => cookies.set("é", "v"), `invalid cookie name "é": ${token}`],
      [() => cookies.set("a=b", "v"), `invalid cookie name "a=b": ${token}`],
      [() => cookies.delete("a\u0000"), `invalid cookie name "a\\u0000": ${token}`],
      [() => cookies.set("a", "v", { path: "/x;Domain=evil" }), `invalid cookie path "/x;Domain=evil": ${pathMsg}`],
      [() => cookies.set("a", "v", { path: "/x\ny" }), `invalid cookie path "/x\\ny": ${pathMsg}`],
      [() => cookies.set("a", "v", { path: "/x\u007f" }), `invalid cookie path "/x\u007f": ${pathMsg}`],
      [() => cookies.delete("a", { path: "/;" }), `invalid cookie path "/;": ${pathMsg}`],
      [() => cookies.set("a", "v", { same_site: "Lax; Domain=evil" }),
        'invalid cookie same_site "Lax; Domain=evil": expected one of Strict, Lax, None'],
      [() => cookies.set("a", "v", { same_site: "constructor" }),
        'invalid cookie same_site "constructor": expected one of Strict, Lax, None'],
      [() => cookies.set("a", "v", { days: Infinity }), 'invalid cookie days "Infinity": expected a finite number'],
      [() => cookies.set("a", "v", { days: NaN }), 'invalid cookie days "NaN": expected a finite number'],
      [() => cookies.set("a", "v", { days: "3" }), 'invalid cookie days "3": expected a finite number'],
    ];
    written.length = 0;
    for (const [call, message] of rows) {
      assert.throws(call, (e) => e.name === "ValueError" && e.message === message, message);
    }
    assert.deepEqual(written, []);
  });
});

test("router: patterns, dispatch, history and links", async (t) => {
  const calls = [];
  const record = (name) => (...args) => calls.push([name, ...args]);
  router.route("/users/:id", record("user"));
  router.route("/teams/<team>/members/<id>", record("member"));
  router.route("/files/a.b", record("file"));
  router.route("/r/(x)+[y]*.$^|{2}\\d", record("regex-text"));
  router.route("/search", record("search"));
  router.route("/users/:id", record("shadowed"));
  router.not_found(record("missing"));
  router.on_navigate(record("nav"));

  const go = (path, kw) => {
    calls.length = 0;
    router.navigate(path, kw);
    return calls.slice();
  };

  await t.test("dispatch in registration order, after the navigation callback", () => {
    const rows = [
      ["/users/7", [["nav", "/users/7", { id: "7" }], ["user", { id: "7" }]]],
      ["/teams/red/members/9", [["nav", "/teams/red/members/9", { team: "red", id: "9" }],
        ["member", { team: "red", id: "9" }]]],
      ["/files/a.b", [["nav", "/files/a.b", {}], ["file", {}]]],
      ["/files/aXb", [["nav", "/files/aXb", {}], ["missing"]]],
      ["/r/(x)+[y]*.$^|{2}\\d", [["nav", "/r/(x)+[y]*.$^|{2}\\d", {}], ["regex-text", {}]]],
      ["/r/xx[y]X{2}d", [["nav", "/r/xx[y]X{2}d", {}], ["missing"]]],
      ["/users/7/extra", [["nav", "/users/7/extra", {}], ["missing"]]],
      ["/users/", [["nav", "/users/", {}], ["missing"]]],
      ["/nope", [["nav", "/nope", {}], ["missing"]]],
    ];
    for (const [path, expect] of rows) assert.deepEqual(go(path), expect, path);
  });

  await t.test("navigate pushes or replaces a history entry; the query takes no part in routing", () => {
    const length = history.length;
    go("/users/1");
    assert.equal(history.length, length + 1);
    go("/users/2", { replace: true });
    assert.equal(history.length, length + 1);
    assert.equal(router.current_path(), "/users/2");
    assert.deepEqual(go("/search?q=a+b&page=2#top"), [["nav", "/search", {}], ["search", {}]]);
    assert.equal(router.current_path(), "/search");
    assert.deepEqual(router.query_params(), { q: "a b", page: "2" });
    assert.equal(location.hash, "#top");
  });

  await t.test("start dispatches the current path, then follows back and same-origin links", async () => {
    calls.length = 0;
    router.navigate("/users/3");
    calls.length = 0;
    router.start();
    assert.deepEqual(calls, [["nav", "/users/3", { id: "3" }], ["user", { id: "3" }]]);

    document.body.innerHTML = `<a id="inner" href="/users/9?tab=2"><span id="label">nine</span></a>
      <a id="ext" href="/users/10" data-external>ten</a>
      <a id="foreign" href="http://127.0.0.2/users/11">eleven</a>
      <p id="plain">not a link</p>`;
    // Whether the router cancelled the click, read after it ran; then the
    // click is cancelled here, since jsdom cannot leave the page.
    let cancelled = null;
    window.addEventListener("click", (ev) => {
      cancelled = ev.defaultPrevented;
      ev.preventDefault();
    });
    const click = (id) => {
      calls.length = 0;
      document.getElementById(id).dispatchEvent(new window.MouseEvent("click", { bubbles: true, cancelable: true }));
      return [cancelled, calls.slice()];
    };
    assert.deepEqual(click("label"), [true, [["nav", "/users/9", { id: "9" }], ["user", { id: "9" }]]]);
    assert.equal(location.href, "http://127.0.0.1/users/9?tab=2");
    assert.deepEqual(click("ext"), [false, []]);
    assert.deepEqual(click("foreign"), [false, []]);
    assert.deepEqual(click("plain"), [false, []]);
    assert.equal(location.pathname, "/users/9");

    calls.length = 0;
    const popped = new Promise((resolve) => window.addEventListener("popstate", resolve, { once: true }));
    history.back();
    await popped;
    assert.deepEqual(calls, [["nav", "/users/3", { id: "3" }], ["user", { id: "3" }]]);
  });

  await t.test("Router matches without dispatching or touching history", () => {
    const f = () => "f";
    const g = () => "g";
    const length = history.length;
    assert.equal(new router.Router().route("/a", f).match("/b"), null);
    const r = new router.Router().route("/a", f).route("/p/:slug/<n>", g);
    assert.deepEqual(r.match("/a"), { handler: f, params: {} });
    assert.deepEqual(r.match("/p/x-y/3"), { handler: g, params: { slug: "x-y", n: "3" } });
    assert.equal(r.not_found(f), r);
    assert.deepEqual(r.match("/zzz"), { handler: f, params: {} });
    const odd = new router.Router().route("/:1/:__proto__/:1", g).match("/a/b/c");
    assert.deepEqual(Object.entries(odd.params), [["1", "c"], ["__proto__", "b"]]);
    assert.equal(history.length, length);
  });

  // jsdom reports navigations it cannot perform: none may have happened.
  assert.deepEqual(jsdomErrors, []);
});
