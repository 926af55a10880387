// snake_case wrappers over the browser DOM. Each calls the DOM operation of
// the same meaning; platform errors (a bad selector, a missing element)
// propagate unchanged.

export function query(selector) {
  return document.querySelector(selector);
}

export function query_all(selector) {
  return Array.from(document.querySelectorAll(selector));
}

export function get_element_by_id(id) {
  return document.getElementById(id);
}

// A Python dict arrives as a plain object, or as a Map when its keys are not
// all strings (a Map iterates its keys only in Python's way).
function entriesOf(obj) {
  if (obj === null || obj === undefined) return [];
  if (obj instanceof Map) return Array.from(Map.prototype.entries.call(obj));
  return Object.entries(obj);
}

// class_name/className set the class, a style dict is assigned to the style,
// on_click=f listens to "click" (on_mouse_over to "mouseover"); any other
// key is an attribute. String children become text nodes.
export function create_element(tag, attrs = {}, children = []) {
  const el = document.createElement(tag);
  for (const [name, value] of entriesOf(attrs)) {
    const key = String(name);
    if (key === "class_name" || key === "className") el.className = value;
    else if (key === "style" && value !== null && typeof value === "object") Object.assign(el.style, Object.fromEntries(entriesOf(value)));
    else if (key.startsWith("on_") && typeof value === "function") el.addEventListener(key.slice(3).replaceAll("_", ""), value);
    else el.setAttribute(key, value);
  }
  for (const child of children ?? []) el.append(typeof child === "string" ? document.createTextNode(child) : child);
  return el;
}

// Returns the function that removes the listener again.
export function add_event_listener(element, event, handler) {
  element.addEventListener(event, handler);
  return () => element.removeEventListener(event, handler);
}

export function remove_event_listener(element, event, handler) {
  element.removeEventListener(event, handler);
}

export function set_text(element, text) {
  element.textContent = text;
}

export function get_text(element) {
  return element.textContent;
}

const HTML_NS = "http://www.w3.org/1999/xhtml";
const KEPT_ELEMENTS = new Set(("a abbr b blockquote br caption code col colgroup dd del div dl dt em figcaption figure " +
  "h1 h2 h3 h4 h5 h6 hr i img ins kbd li mark ol p pre q s samp small span strong sub sup table tbody td tfoot th " +
  "thead tr u ul").split(" "));
const KEPT_ATTRIBUTES = new Set("class id title lang dir alt width height colspan rowspan".split(" "));
const DROPPED_ELEMENTS = new Set("script style template iframe object embed".split(" "));
const URL_SCHEMES = new Set(["http", "https", "mailto"]);

// A URL attribute survives only with a scheme that cannot run code, or none.
// Browsers ignore control characters and white space inside a scheme
// (`jav&#x09;ascript:`), so they are removed before it is read.
function isSafeUrl(value) {
  const cleaned = value.replace(/[\u0000-\u0020\u007f-\u009f\s]/g, "");
  const m = /^([^/?#]*?):/.exec(cleaned);
  return m === null || URL_SCHEMES.has(m[1].toLowerCase());
}

// Copies the kept nodes of `source` into `target` as new nodes: elements of
// the allowlist with their allowed attributes, text; any other element is
// unwrapped, and scripts, styles, frames and SVG/MathML go with their
// content. An explicit stack, so no nesting depth can exhaust the call stack.
function copySanitised(source, target, doc) {
  const stack = [{ nodes: Array.from(source.childNodes), next: 0, into: target }];
  while (stack.length > 0) {
    const frame = stack[stack.length - 1];
    if (frame.next === frame.nodes.length) {
      stack.pop();
      continue;
    }
    const node = frame.nodes[frame.next++];
    if (node.nodeType === 3) {
      frame.into.append(doc.createTextNode(node.data));
      continue;
    }
    if (node.nodeType !== 1) continue;
    const name = node.localName;
    if (node.namespaceURI !== HTML_NS || DROPPED_ELEMENTS.has(name)) continue;
    let into = frame.into;
    if (KEPT_ELEMENTS.has(name)) {
      into = doc.createElement(name);
      for (const attr of Array.from(node.attributes)) {
        const attrName = attr.name.toLowerCase();
        const kept = KEPT_ATTRIBUTES.has(attrName) || ((attrName === "href" || attrName === "src") && isSafeUrl(attr.value));
        if (kept && attr.namespaceURI === null) into.setAttribute(attrName, attr.value);
      }
      frame.into.append(into);
    }
    stack.push({ nodes: Array.from(node.childNodes), next: 0, into });
  }
}

// Markup from users or servers: the host's sanitising setter where it has
// one, else the text parsed into an inert template and only the allowlisted
// nodes moved in. dangerously_set_html is the raw setter.
export function set_html(element, html) {
  const text = String(html);
  if (typeof element.setHTML === "function") {
    element.setHTML(text);
    return;
  }
  const doc = element.ownerDocument;
  const template = doc.createElement("template");
  try {
    template.innerHTML = text;
  } catch (err) {
    // A host parser that gives up (some overflow on very deep nesting):
    // the markup is shown as text, never run.
    if (!(err instanceof RangeError) && err?.name !== "RangeError") throw err;
    element.textContent = text;
    return;
  }
  const clean = doc.createDocumentFragment();
  copySanitised(template.content, clean, doc);
  element.replaceChildren(clean);
}

export function dangerously_set_html(element, html) {
  element.innerHTML = html;
}

export function get_html(element) {
  return element.innerHTML;
}

export function set_attribute(element, name, value) {
  element.setAttribute(name, value);
}

export function get_attribute(element, name) {
  return element.getAttribute(name);
}

export function remove_attribute(element, name) {
  element.removeAttribute(name);
}

export function add_class(element, ...classes) {
  element.classList.add(...classes);
}

export function remove_class(element, ...classes) {
  element.classList.remove(...classes);
}

// The class's new state: true when it is now present.
export function toggle_class(element, cls) {
  return element.classList.toggle(cls);
}

export function has_class(element, cls) {
  return element.classList.contains(cls);
}

//# sourceMappingURL=dom.js.map
