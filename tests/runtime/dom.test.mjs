// The DOM helpers in jsdom's DOM, and set_html against markup built to run
// script: no script-capable node may survive, while benign markup does.
import test from "node:test";
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { fileURLToPath } from "node:url";
import { JSDOM } from "jsdom";
import { importPkg } from "./lib/harness.mjs";

const { window } = new JSDOM("<!doctype html><body><p id='a' class='x'>one</p><p class='x'>two</p></body>");
globalThis.document = window.document;
const dom = await importPkg("src/dom.js");

test("queries and element creation", () => {
  assert.equal(dom.query("p.x").id, "a");
  const all = dom.query_all("p.x");
  assert.ok(Array.isArray(all));
  assert.deepEqual(all.map((p) => p.textContent), ["one", "two"]);
  assert.equal(dom.get_element_by_id("a").textContent, "one");
  assert.equal(dom.get_element_by_id("zzz"), null);
  assert.throws(() => dom.query("p[["), { name: "SyntaxError" });

  const clicks = [];
  const f = (ev) => clicks.push(ev.type);
  const span = document.createElement("span");
  const button = dom.create_element("button", {
    class_name: "b", style: { color: "red" }, on_click: f, on_mouse_over: f, data_id: "7", title: "t",
  }, ["Go", span]);
  assert.equal(button.outerHTML, '<button class="b" style="color: red;" data_id="7" title="t">Go<span></span></button>');
  button.dispatchEvent(new window.MouseEvent("click"));
  button.dispatchEvent(new window.MouseEvent("mouseover"));
  assert.deepEqual(clicks, ["click", "mouseover"]);
  assert.equal(dom.create_element("i", new Map([["className", "c"], ["data-n", 1]])).outerHTML, '<i class="c" data-n="1"></i>');
  assert.equal(dom.create_element("br").outerHTML, "<br>");
});

test("listeners, text, attributes and classes", () => {
  const el = document.createElement("div");
  const seen = [];
  const handler = () => seen.push("h");
  const remove = dom.add_event_listener(el, "ping", handler);
  el.dispatchEvent(new window.Event("ping"));
  remove();
  el.dispatchEvent(new window.Event("ping"));
  dom.add_event_listener(el, "ping", handler);
  dom.remove_event_listener(el, "ping", handler);
  el.dispatchEvent(new window.Event("ping"));
  assert.deepEqual(seen, ["h"]);

  dom.set_text(el, "<b>not markup</b>");
  assert.equal(dom.get_text(el), "<b>not markup</b>");
  assert.equal(dom.get_html(el), "&lt;b&gt;not markup&lt;/b&gt;");
  dom.dangerously_set_html(el, "<b>raw</b><img src=x onerror=alert(1)>");
  assert.equal(dom.get_html(el), '<b>raw</b><img src="x" onerror="alert(1)">', "the raw setter stays raw");

  dom.set_attribute(el, "data-k", "v");
  assert.equal(dom.get_attribute(el, "data-k"), "v");
  dom.remove_attribute(el, "data-k");
  assert.equal(dom.get_attribute(el, "data-k"), null);

  dom.add_class(el, "a", "b", "c");
  dom.remove_class(el, "b", "c");
  assert.equal(el.className, "a");
  assert.deepEqual([dom.toggle_class(el, "t"), dom.has_class(el, "t"), dom.toggle_class(el, "t"), dom.has_class(el, "t")],
    [true, true, false, false]);
});

// Every node left by set_html: no element outside the allowlist, no event
// handler or style attribute, no URL attribute with a scheme that runs code.
function assertInert(root, source) {
  const walker = root.ownerDocument.createTreeWalker(root, window.NodeFilter.SHOW_ALL);
  for (let node = walker.nextNode(); node !== null; node = walker.nextNode()) {
    assert.ok(node.nodeType === 1 || node.nodeType === 3, `${source}: node type ${node.nodeType}`);
    if (node.nodeType !== 1) continue;
    assert.equal(node.namespaceURI, "http://www.w3.org/1999/xhtml", source);
    assert.doesNotMatch(node.localName, /^(script|style|template|iframe|object|embed|svg|math|form|input|base|meta|link)$/, source);
    for (const attr of node.attributes) {
      assert.doesNotMatch(attr.name, /^on|^style$|^srcdoc$/i, `${source}: ${attr.name}`);
      if (attr.name === "href" || attr.name === "src") {
        assert.match(attr.value.replace(/[\u0000-\u0020\s]/g, ""), /^(https?:|mailto:|[^:]*$|[^:]*[/?#])/i, `${source}: ${attr.value}`);
      }
    }
  }
}

test("set_html keeps benign markup and drops everything that can run script", () => {
  const rows = [
    ['<p class="lead" title="t">Hi <b>there</b> <a href="https://example.org/x?q=1">link</a></p>',
      '<p class="lead" title="t">Hi <b>there</b> <a href="https://example.org/x?q=1">link</a></p>'],
    ['<table><tbody><tr><td colspan="2">c</td></tr></tbody></table>', '<table><tbody><tr><td colspan="2">c</td></tr></tbody></table>'],
    ['<a href="/rel/path">r</a><a href="mailto:a@b.c">m</a><img src="pic.png" alt="p" width="3">',
      '<a href="/rel/path">r</a><a href="mailto:a@b.c">m</a><img src="pic.png" alt="p" width="3">'],
    ["<script>alert(1)</script>ok", "ok"],
    ["<img src=x onerror=alert(1)>", '<img src="x">'],
    ['<a href="jav&#x09;ascript:alert(1)">x</a>', "<a>x</a>"],
    ['<a href=" JaVaScRiPt:alert(1)">x</a>', "<a>x</a>"],
    ['<a href="java\nscript:alert(1)">x</a>', "<a>x</a>"],
    ['<a href="data:text/html,<script>alert(1)</script>">x</a>', "<a>x</a>"],
    ['<img src="data:image/svg+xml,<svg onload=alert(1)>">', "<img>"],
    ['<a href="vbscript:msgbox">x</a>', "<a>x</a>"],
    ['<div ONCLICK="alert(1)" STYLE="x" Class="k">d</div>', '<div class="k">d</div>'],
    ["<svg onload=alert(1)><a href='javascript:x'>in svg</a></svg>after", "after"],
    ["<math><mi xlink:href='javascript:x'>m</mi></math>after", "after"],
    ["<iframe srcdoc='<script>alert(1)</script>'></iframe>x", "x"],
    ["<object data='x.swf'></object><embed src='x.swf'>x", "x"],
    ["<template><script>alert(1)</script></template><template><template><img src=x onerror=alert(1)></template></template>t", "t"],
    ["<style>*{background:url(javascript:x)}</style>s", "s"],
    ["<form action='javascript:x'><input autofocus onfocus=alert(1) value='v'><button>b</button></form>", "b"],
    ["<custom-el onclick=alert(1)><span id='s'>kept</span></custom-el>", '<span id="s">kept</span>'],
    ["<!-- comment --><p>p</p>", "<p>p</p>"],
    ["<noscript><img src=x onerror=alert(1)></noscript>", "&lt;img src=x onerror=alert(1)&gt;"],
    ["<p>unclosed <b>bold <i>both", "<p>unclosed <b>bold <i>both</i></b></p>"],
    ["a < b and c > d <", "a &lt; b and c &gt; d &lt;"],
    ["<base href='javascript:x'><meta http-equiv=refresh content='0;url=javascript:x'><link rel=import href=x>z", "z"],
  ];
  for (const [source, expected] of rows) {
    const el = document.createElement("div");
    dom.set_html(el, source);
    assert.equal(el.innerHTML, expected, source);
    assertInert(el, source);
  }
});

test("set_html moves new nodes in and survives deep or broken markup", () => {
  const el = document.createElement("div");
  el.append(document.createElement("hr"));
  dom.set_html(el, "<p>new</p>");
  assert.equal(el.innerHTML, "<p>new</p>", "old children replaced");

  // Deep but parseable: the structure is kept, the handlers dropped.
  const depth = 1000;
  const host = document.createElement("div");
  dom.set_html(host, "<div><span onclick=x>".repeat(depth / 2) + "core<script>alert(1)</script>");
  let levels = 0;
  for (let node = host.firstChild; node !== null && node.nodeType === 1; node = node.firstChild) {
    assert.equal(node.attributes.length, 0);
    levels++;
  }
  assert.equal(levels, depth);
  assert.equal(host.textContent, "core");
  assert.equal(host.getElementsByTagName("script").length, 0);

  // Nesting beyond what the host's parser takes (a child with a small stack
  // reaches that depth quickly): no throw, and nothing that runs.
  const child = spawnSync(process.execPath,
    ["--stack-size=120", fileURLToPath(new URL("./lib/dom_overflow_child.mjs", import.meta.url))],
    { encoding: "utf8", env: process.env, timeout: 120_000 });
  assert.equal(child.status, 0, child.stderr);
  const verdict = JSON.parse(child.stdout);
  assert.equal(verdict.parserOverflows, true, "the markup must be deeper than the parser takes");
  assert.deepEqual([verdict.threw, verdict.scripts, verdict.handlers, verdict.elements], [null, 0, 0, 0]);
});

test("set_html hands the text to the host's own sanitising setter where there is one", () => {
  const calls = [];
  const proto = window.Element.prototype;
  proto.setHTML = function (html) {
    calls.push([this.id, html]);
  };
  try {
    const el = document.createElement("div");
    el.id = "target";
    dom.set_html(el, "<b>x</b>");
    assert.deepEqual(calls, [["target", "<b>x</b>"]]);
    assert.equal(el.innerHTML, "");
  } finally {
    delete proto.setHTML;
  }
});
