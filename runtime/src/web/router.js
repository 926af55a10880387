// Client-side routing over the History API: URL patterns with `:id` or
// `<id>` parameters, dispatched in registration order.

// A route path is text: every other character matches only itself. Groups
// are positional and named from a list, so any word (even one starting
// with a digit, or repeated) is a valid parameter name.
function compilePattern(path) {
  const names = [];
  const source = String(path)
    .replace(/[.*+?^${}()|[\]\\\/-]/g, "\\$&")
    .replace(/:(\w+)|<(\w+)>/g, (whole, colon, angle) => {
      names.push(colon ?? angle);
      return "([^/]+)";
    });
  return { regex: new RegExp("^" + source + "$"), names };
}

function matchPattern(pattern, path) {
  const m = pattern.regex.exec(path);
  if (m === null) return null;
  return Object.fromEntries(pattern.names.map((name, i) => [name, m[i + 1]]));
}

function firstMatch(routes, path) {
  for (const r of routes) {
    const params = matchPattern(r.pattern, path);
    if (params !== null) return { handler: r.handler, params };
  }
  return null;
}

const routes = [];
let notFoundHandler = null;
let navigateCallback = null;

export function route(path, handler) {
  routes.push({ path, handler, pattern: compilePattern(path) });
}

export function not_found(handler) {
  notFoundHandler = handler;
}

export function on_navigate(callback) {
  navigateCallback = callback;
}

function dispatch(path) {
  const found = firstMatch(routes, path);
  if (found !== null) {
    if (navigateCallback !== null) navigateCallback(path, found.params);
    found.handler(found.params);
  } else if (notFoundHandler !== null) {
    if (navigateCallback !== null) navigateCallback(path, {});
    notFoundHandler();
  }
}

// Routes match path names: a query or fragment of the target stays in the
// history entry but takes no part in choosing the route.
function pathName(path) {
  const text = String(path);
  const end = text.search(/[?#]/);
  return end < 0 ? text : text.slice(0, end);
}

export function navigate(path, kw) {
  const { replace = false } = kw ?? {};
  if (replace) history.replaceState(null, "", path);
  else history.pushState(null, "", path);
  dispatch(pathName(path));
}

export function current_path() {
  return location.pathname;
}

export function query_params() {
  return Object.fromEntries(new URLSearchParams(location.search));
}

export function start() {
  window.addEventListener("popstate", () => dispatch(location.pathname));
  document.addEventListener("click", (event) => {
    const target = event.target;
    const anchor = target !== null && typeof target.closest === "function" ? target.closest("a") : null;
    if (anchor === null || typeof anchor.href !== "string" || anchor.hasAttribute("data-external")) return;
    const url = new URL(anchor.href, location.href);
    if (url.origin !== location.origin) return;
    event.preventDefault();
    navigate(url.pathname + url.search + url.hash);
  });
  dispatch(location.pathname);
}

export class Router {
  constructor() {
    this.routes = [];
    this.notFoundHandler = null;
  }

  route(path, handler) {
    this.routes.push({ path, handler, pattern: compilePattern(path) });
    return this;
  }

  not_found(handler) {
    this.notFoundHandler = handler;
    return this;
  }

  match(path) {
    const found = firstMatch(this.routes, String(path));
    if (found !== null) return found;
    if (this.notFoundHandler !== null) return { handler: this.notFoundHandler, params: {} };
    return null;
  }
}

//# sourceMappingURL=router.js.map
