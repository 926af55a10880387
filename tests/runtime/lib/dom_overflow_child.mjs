// Child of dom.test.mjs: set_html on markup nested deeper than the host's
// parser can take. The parent starts it with a small stack so the parser
// gives up after a few hundred levels instead of a few thousand (jsdom's
// parse time grows with the square of the depth). Prints one JSON verdict.
import { JSDOM } from "jsdom";
import { importPkg } from "./harness.mjs";

const { window } = new JSDOM("<!doctype html><body></body>");
globalThis.document = window.document;
const dom = await importPkg("src/dom.js");

const deep = "<div><img src=x onerror=alert(1)>".repeat(2_000) + "<script>alert(1)</script>";
const probe = document.createElement("template");
let parserOverflows = false;
try {
  probe.innerHTML = deep;
} catch (e) {
  parserOverflows = e instanceof RangeError;
}
const big = document.createElement("div");
let threw = null;
try {
  dom.set_html(big, deep);
} catch (e) {
  threw = String(e);
}
console.log(JSON.stringify({
  parserOverflows,
  threw,
  scripts: big.getElementsByTagName("script").length,
  handlers: big.querySelectorAll("[onerror]").length,
  elements: big.getElementsByTagName("*").length,
}));
