#!/usr/bin/env node
// Prints the import map a web page needs to load norva-runtime from a web
// server: one entry per subpath of the package's "exports", so compiled
// modules and bundles that import "norva-runtime" or
// "norva-runtime/stdlib/math" load in a browser as they do under Node.
//
// usage: node tools/import_map.mjs PACKAGE_DIR URL_PREFIX
//   PACKAGE_DIR  the package folder (e.g. node_modules/norva-runtime)
//   URL_PREFIX   the URL the server gives that folder, e.g.
//                /node_modules/norva-runtime/ (a trailing "/" is added)
// The output goes into <script type="importmap"> before the page's modules.
import { readFileSync } from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";

// The conditions a browser loading ES modules satisfies, in the order a
// bundler for the browser would try them.
const CONDITIONS = ["browser", "import", "default"];

function resolveTarget(key, target) {
  if (typeof target === "string") return target;
  if (target !== null && typeof target === "object" && !Array.isArray(target)) {
    for (const condition of CONDITIONS) {
      if (condition in target) return resolveTarget(key, target[condition]);
    }
  }
  throw new Error(`exports entry ${JSON.stringify(key)} has no target a browser can load`);
}

// The import map of a package.json object whose files are served at prefix.
export function importMap(pkg, prefix) {
  if (typeof pkg.name !== "string" || pkg.name === "") throw new Error("package.json has no name");
  const exports = pkg.exports;
  if (exports === null || typeof exports !== "object" || Array.isArray(exports)) {
    throw new Error("package.json has no \"exports\" map");
  }
  const base = prefix.endsWith("/") ? prefix : prefix + "/";
  const imports = {};
  for (const [key, value] of Object.entries(exports)) {
    if (key !== "." && !key.startsWith("./")) throw new Error(`exports key ${JSON.stringify(key)} is not a subpath`);
    if (key.includes("*")) throw new Error(`exports key ${JSON.stringify(key)}: subpath patterns are not supported`);
    const target = resolveTarget(key, value);
    if (!target.startsWith("./") || target.split("/").includes("..")) {
      throw new Error(`exports target ${JSON.stringify(target)} is not inside the package`);
    }
    imports[key === "." ? pkg.name : pkg.name + key.slice(1)] = base + target.slice(2);
  }
  return { imports };
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const [dir, prefix] = process.argv.slice(2);
  if (dir === undefined || prefix === undefined) {
    process.stderr.write("usage: node import_map.mjs PACKAGE_DIR URL_PREFIX\n");
    process.exit(2);
  }
  try {
    const pkg = JSON.parse(readFileSync(path.join(dir, "package.json"), "utf8"));
    process.stdout.write(JSON.stringify(importMap(pkg, prefix), null, 2) + "\n");
  } catch (e) {
    process.stderr.write(`import_map: ${e.message}\n`);
    process.exit(1);
  }
}
